// The text reading shared by the DF level files (LEV, O, INF, GOL) and the level list
// JEDI.LVL: lines, words, numbers, comments and the magic first line, every piece with
// its line number, and the faults of a text collected so that reading can go on.
//
// Lines end in LF or CR LF; the last line may end without one. Words are separated by
// runs of blanks (space, tab, CR, form feed, vertical tab) and, where the syntax says
// so, colons: "X:131", "X: 131" and "X :131" are then the same two words. A comment
// stands for a blank: '#' to the end of the line, or "/*" to the next "*/", across lines
// if need be (kLevSyntax, kObjectSyntax, ... give each format's). A line that holds no word is
// skipped.
//
// What counts as a number:
//   integer  an optional '-' and the digits 0-9, within 32 bits signed: "12", "-3", "007"
//   decimal  an optional '-' and digits with at most one '.' among them, at least one
//            digit in all: "131.00", "-0.13", "12", ".5", "7."
// A '+', an exponent, hexadecimal, blanks inside, "nan" and "inf" are not numbers.
//
// The magic first line (`O 1.1`, `INF 1.0`, `GOL 1.0`, `LEV 2.1`) must be the very first
// bytes of the file: the game refuses a file with a blank, an empty line or anything
// else before it. Blanks after it are taken.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace level {

// The fixed names of the faults of a text, as the level checks report them.
inline constexpr std::string_view kCheckMagic = "text.magic";    // the first line
inline constexpr std::string_view kCheckParse = "text.parse";    // a line of no known form
inline constexpr std::string_view kCheckNumber = "text.number";  // a word where a number belongs
inline constexpr std::string_view kCheckCount = "text.count";    // a count and what follows it

struct TextFault {
  int line = 0;  // 1 for the first
  std::string check;
  std::string text;
};

// The faults of one text in the order found. Past kMaxFaults only their number is kept,
// so that a binary file of a million lines costs no more than its text.
struct TextFaults {
  static constexpr size_t kMaxFaults = 1000;
  std::vector<TextFault> list;
  int leftOut = 0;

  void Add(int line, std::string_view check, std::string text);
  bool Empty() const { return list.empty(); }
};

// The first fault of a text read in the strict form: "line N: text".
class TextError : public std::runtime_error {
 public:
  explicit TextError(const TextFault& fault);
  const TextFault& fault() const { return fault_; }

 private:
  TextFault fault_;
};

void ThrowFirstFault(const TextFaults& faults);

// The strict form of any reader, for programs that only read: every fault is an error.
//   level::ObjectFile objects = level::Strict(level::ReadObjectFile(text));
template <typename File>
File Strict(File file) {
  ThrowFirstFault(file.faults);
  return file;
}

enum class Comments { kNone, kHash, kBlock };

struct TextSyntax {
  Comments comments = Comments::kNone;
  bool colonSeparates = false;
};

// Each format's comments. LEV ('#') and O ("/* */") are known; that INF and GOL take
// "/* */" as O does is a guess; the level list takes none.
inline constexpr TextSyntax kLevSyntax{Comments::kHash, true};
inline constexpr TextSyntax kObjectSyntax{Comments::kBlock, true};
inline constexpr TextSyntax kInfSyntax{Comments::kBlock, true};
inline constexpr TextSyntax kGoalSyntax{Comments::kBlock, true};
inline constexpr TextSyntax kLevelListSyntax{Comments::kNone, false};

// A line of a key and the words after it, kept as read: "HEIGHT: 8" gives key "HEIGHT"
// and value "8". Several words of a value are kept with one blank between them.
struct TextValue {
  std::string key;
  std::string value;
  int line = 0;
};

// The text's lines that hold a word, one at a time, split into words.
class TextReader {
 public:
  // Reads up to the first line with a word. Faults of the text itself (a comment
  // without its end) go to faults.
  TextReader(std::string_view text, TextSyntax syntax, TextFaults& faults);

  // Moves to the next line with a word; AtEnd() after the last one.
  void Advance();
  bool AtEnd() const { return atEnd_; }
  // The current line's number; at the end, that of the last line (1 for an empty text).
  int Line() const { return line_ < 1 ? 1 : line_; }
  const std::vector<std::string_view>& Words() const { return words_; }
  // The word at index i, or "" past the end of the line.
  std::string_view Word(size_t i) const { return i < words_.size() ? words_[i] : ""; }
  // The current line as written, without its line end, comments included.
  std::string_view Text() const { return text_.substr(lineStart_, lineSize_); }
  // The words from index from on, joined by single blanks.
  std::string Rest(size_t from) const;
  // Lines of the text read so far; the last line's number once AtEnd().
  int LinesRead() const { return line_; }
  // The current line when it is the text's last and ends without a line end (what a file
  // cut short ends in), else 0.
  int UnendedLine() const { return !atEnd_ && at_ == text_.size() && !lineEnded_ ? line_ : 0; }
  // True when the current line is the text's first and starts at its first byte.
  bool AtStartOfText() const { return lineStart_ == 0 && wordsStartLine_; }
  TextFaults& Faults() { return faults_; }

  // The word at index i as a number; a fault naming `what` (e.g. "DATA") when it is not
  // one or is missing.
  std::optional<int32_t> Integer(size_t i, std::string_view what);
  std::optional<double> Decimal(size_t i, std::string_view what);
  // A count of entries: an integer from 0.
  std::optional<int32_t> Count(size_t i, std::string_view what);
  // The one word after the line's keyword (`what`); a fault when there is none or more.
  std::string_view OneWord(std::string_view what);
  // A fault of the current line.
  void Fault(std::string_view check, std::string text) {
    faults_.Add(Line(), check, std::move(text));
  }

 private:
  void Split(std::string_view line);
  template <typename T>
  std::optional<T> Number(size_t i, std::string_view what, std::string_view kind,
                          std::optional<T> (*parse)(std::string_view));

  std::string_view text_;
  TextSyntax syntax_;
  TextFaults& faults_;
  size_t at_ = 0;  // where the next line starts
  size_t lineStart_ = 0, lineSize_ = 0;
  int line_ = 0;
  bool atEnd_ = false;
  bool wordsStartLine_ = false;  // the first word is the line's first byte
  bool lineEnded_ = false;       // the current line ends in LF
  bool inComment_ = false;
  int commentLine_ = 0;
  std::vector<std::string_view> words_;
};

// Keywords (CLASS:, item:, seq, hold, ...) are read without regard to case, and the
// kinds the readers keep (classes, logics, item kinds) are folded to the case the format
// spells them in. A guess: the game's own files spell each keyword one way only.
inline constexpr bool kKeywordsIgnoreCase = true;
bool SameKeyword(std::string_view word, std::string_view keyword);
std::string KeywordUpper(std::string_view word);
std::string KeywordLower(std::string_view word);

// "line N", for messages.
std::string LineText(int line);

// A keyword that a file or a block holds once (LEVELNAME, OBJECTS, speed:, ...): the
// current line becomes its line, or, for a second one, a fault naming `where` and false.
bool FirstOnce(TextReader& in, int& line, std::string_view keyword, std::string_view where = "");

// The keywords of a block that belongs to the record before it: SEQ ... SEQEND after an
// object, seq ... seqend after an INF item. `record` names the record in messages
// ("object"), `firstRecord` the line that starts one ("CLASS line").
struct BlockKeywords {
  std::string_view open, close, record, firstRecord;
};

// Whether a block is open, with the faults of blocks out of place; its lines are read by
// the format's reader.
class TextBlock {
 public:
  explicit TextBlock(BlockKeywords keywords) : k_(keywords) {}
  bool IsOpen() const { return line_ != 0; }
  // At the opening keyword. blockLine is the record's block line (nullptr when no record
  // came before), recordLine that of the record; a block without a record or a second
  // one is a fault, and its lines are read all the same.
  void Open(TextReader& in, int* blockLine, int recordLine);
  // At the closing keyword.
  void Close() { line_ = 0; }
  // A record or the end of the text before the closing keyword: a fault of the block.
  void CloseWithout(TextReader& in);
  // The opening keyword inside the block: a fault.
  void OpenInside(TextReader& in) const;
  // A keyword that belongs in a block, outside one: a fault.
  void Outside(TextReader& in) const;
  // Every line to its end, each to `inside` in a block or to `outside` elsewhere.
  template <typename Outside, typename Inside>
  void ReadLines(TextReader& in, Outside outside, Inside inside) {
    for (; !in.AtEnd(); in.Advance()) IsOpen() ? inside() : outside();
    if (IsOpen()) CloseWithout(in);
  }

 private:
  BlockKeywords k_;
  int line_ = 0;
};

std::optional<int32_t> ParseInteger(std::string_view word);
std::optional<double> ParseDecimal(std::string_view word);

// Reads the magic first line "NAME VERSION" and moves past it. Anything before it, any
// other spelling and another version are faults, and reading goes on; a first word other
// than NAME means the text is of another format: false, and the read ends.
bool ReadMagic(TextReader& in, std::string_view name, std::string_view version);

// A word in quotes for a message, cut when long; bytes outside printable ASCII are shown
// as \xHH so that binary data gives a readable message.
std::string Quoted(std::string_view word);

// A fault of the count line when the two differ: "SPRS gives 3, but 2 files follow".
void CheckCount(TextFaults& faults, int countLine, std::string_view keyword,
                std::optional<int32_t> given, size_t found, std::string_view entries);

// The count line of a file's records (OBJECTS, items) against the records: a fault when
// the count differs, when the line is missing, and when records come before it.
void CheckRecordCount(TextReader& in, int countLine, std::string_view keyword,
                      std::optional<int32_t> given, size_t found, int firstRecordLine,
                      std::string_view record);

// ---- writing ----

// Level text files end every line with CR LF.
inline constexpr std::string_view kLineEnd = "\r\n";

void AppendLine(std::string& out, std::string_view line);
// Writers refuse text that would not read back as written: a word is not empty and holds
// no blank, line end, separating colon or comment opener of the syntax; a value is such
// words with single blanks between them. Both return their text and throw
// std::invalid_argument naming `what` otherwise.
const std::string& RequireWord(const std::string& word, TextSyntax syntax, std::string_view what);
const std::string& RequireValue(const std::string& value, TextSyntax syntax, std::string_view what);
// text followed by blanks up to width columns, and at least one blank.
std::string Padded(std::string_view text, size_t width);
// v with exactly `decimals` (0 to 9) decimals, a half rounded away from zero, never "-0.00".
// Throws std::invalid_argument for a value that is not finite.
std::string FormatDecimal(double v, int decimals);
// v in the fewest digits that read back as v, without an exponent: "1", "-16", "2.125".
std::string FormatNumber(double v);

}  // namespace level
