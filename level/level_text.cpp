#include "level/level_text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "host/core/text.h"

namespace level {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

bool AllDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The byte order mark some editors put before the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void TextFaults::Add(int line, std::string_view check, std::string text) {
  if (list.size() >= kMaxFaults) {
    if (leftOut < INT_MAX) ++leftOut;
    return;
  }
  list.push_back({line, std::string(check), std::move(text)});
}

TextError::TextError(const TextFault& fault)
    : std::runtime_error("line " + std::to_string(fault.line) + ": " + fault.text), fault_(fault) {}

void ThrowFirstFault(const TextFaults& faults) {
  if (!faults.list.empty()) throw TextError(faults.list.front());
}

TextReader::TextReader(std::string_view text, TextSyntax syntax, TextFaults& faults)
    : text_(text), syntax_(syntax), faults_(faults) {
  Advance();
}

void TextReader::Advance() {
  while (at_ < text_.size()) {
    size_t end = text_.find('\n', at_);
    lineEnded_ = end != std::string_view::npos;
    const size_t next = lineEnded_ ? end + 1 : text_.size();
    if (end == std::string_view::npos) end = text_.size();
    lineStart_ = at_;
    lineSize_ = end - at_;
    if (lineSize_ > 0 && text_[end - 1] == '\r') --lineSize_;
    at_ = next;
    if (line_ < INT_MAX) ++line_;
    Split(Text());
    if (!words_.empty()) return;
  }
  words_.clear();
  wordsStartLine_ = false;
  if (!atEnd_ && inComment_)
    faults_.Add(commentLine_, kCheckParse, "a comment \"/*\" without its end \"*/\"");
  atEnd_ = true;
}

void TextReader::Split(std::string_view line) {
  words_.clear();
  wordsStartLine_ = false;
  const bool hash = syntax_.comments == Comments::kHash;
  const bool block = syntax_.comments == Comments::kBlock;
  auto opensComment = [&](size_t i) {
    return block && line[i] == '/' && i + 1 < line.size() && line[i + 1] == '*';
  };
  auto separates = [&](size_t i) {
    return IsBlank(line[i]) || (syntax_.colonSeparates && line[i] == ':') ||
           (hash && line[i] == '#') || opensComment(i);
  };
  size_t i = 0;
  while (i < line.size()) {
    if (inComment_) {
      const size_t close = line.find("*/", i);
      if (close == std::string_view::npos) return;
      inComment_ = false;
      i = close + 2;
      continue;
    }
    if (hash && line[i] == '#') return;
    if (opensComment(i)) {
      inComment_ = true;
      commentLine_ = Line();
      i += 2;
      continue;
    }
    if (separates(i)) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < line.size() && !separates(i)) ++i;
    if (start == 0) wordsStartLine_ = true;
    words_.push_back(line.substr(start, i - start));
  }
}

std::string TextReader::Rest(size_t from) const {
  std::string out;
  for (size_t i = from; i < words_.size(); ++i) {
    if (i > from) out += ' ';
    out += words_[i];
  }
  return out;
}

template <typename T>
std::optional<T> TextReader::Number(size_t i, std::string_view what, std::string_view kind,
                                    std::optional<T> (*parse)(std::string_view)) {
  const std::string expected = "expected " + std::string(kind) + " after " + std::string(what);
  if (i >= words_.size()) {
    Fault(kCheckParse, expected + ", found nothing");
    return std::nullopt;
  }
  std::optional<T> v = parse(words_[i]);
  if (!v) Fault(kCheckNumber, expected + ", found " + Quoted(words_[i]));
  return v;
}

std::optional<int32_t> TextReader::Integer(size_t i, std::string_view what) {
  return Number<int32_t>(i, what, "a whole number", ParseInteger);
}

std::optional<double> TextReader::Decimal(size_t i, std::string_view what) {
  return Number<double>(i, what, "a number", ParseDecimal);
}

std::optional<int32_t> TextReader::Count(size_t i, std::string_view what) {
  std::optional<int32_t> n = Integer(i, what);
  if (n && *n < 0) {
    Fault(kCheckNumber,
          "expected a count from 0 after " + std::string(what) + ", found " + Quoted(words_[i]));
    return std::nullopt;
  }
  return n;
}

std::string LineText(int line) {
  return "line " + std::to_string(line);
}

bool FirstOnce(TextReader& in, int& line, std::string_view keyword, std::string_view where) {
  if (line != 0) {
    in.Fault(kCheckParse, "a second " + std::string(keyword) + std::string(where) +
                              " (the first is on " + LineText(line) + ")");
    return false;
  }
  line = in.Line();
  return true;
}

void TextBlock::Open(TextReader& in, int* blockLine, int recordLine) {
  const std::string block = std::string(k_.open) + " block";
  if (blockLine == nullptr) {
    in.Fault(kCheckParse, "a " + block + " before the first " + std::string(k_.firstRecord));
  } else if (*blockLine != 0) {
    in.Fault(kCheckParse, "a second " + block + " for the " + std::string(k_.record) + " on " +
                              LineText(recordLine) + " (the first is on " + LineText(*blockLine) +
                              ")");
  } else {
    *blockLine = in.Line();
  }
  line_ = in.Line();
}

void TextBlock::CloseWithout(TextReader& in) {
  in.Faults().Add(line_, kCheckParse,
                  "the " + std::string(k_.open) + " block has no " + std::string(k_.close) +
                      " before " +
                      (in.AtEnd() ? std::string("the end of the file") : LineText(in.Line())));
  line_ = 0;
}

void TextBlock::OpenInside(TextReader& in) const {
  in.Fault(kCheckParse, "a " + std::string(k_.open) + " inside the " + std::string(k_.open) +
                            " block of " + LineText(line_));
}

void TextBlock::Outside(TextReader& in) const {
  in.Fault(kCheckParse, std::string(in.Word(0)) + " outside a " + std::string(k_.open) + " block");
}

bool SameKeyword(std::string_view word, std::string_view keyword) {
  return kKeywordsIgnoreCase ? host::EqualIgnoringCase(word, keyword) : word == keyword;
}

std::string KeywordUpper(std::string_view word) {
  return kKeywordsIgnoreCase ? host::UpperAscii(word) : std::string(word);
}

std::string KeywordLower(std::string_view word) {
  return kKeywordsIgnoreCase ? host::LowerAscii(word) : std::string(word);
}

std::string_view TextReader::OneWord(std::string_view what) {
  if (words_.size() != 2)
    Fault(kCheckParse, "expected one word after " + std::string(what) + ", found " +
                           (words_.size() < 2 ? std::string("nothing") : Quoted(Rest(1))));
  return Word(1);
}

std::optional<int32_t> ParseInteger(std::string_view word) {
  const size_t digits = !word.empty() && word[0] == '-' ? 1 : 0;
  if (digits == word.size() || !AllDigits(word.substr(digits))) return std::nullopt;
  int32_t v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return v;
}

std::optional<double> ParseDecimal(std::string_view word) {
  std::string_view body = !word.empty() && word[0] == '-' ? word.substr(1) : word;
  const size_t point = body.find('.');
  const std::string_view whole = body.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
  if (whole.size() + fraction.size() == 0 || !AllDigits(whole) || !AllDigits(fraction))
    return std::nullopt;
  double v = 0;
  auto [end, ec] =
      std::from_chars(word.data(), word.data() + word.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

bool ReadMagic(TextReader& in, std::string_view name, std::string_view version) {
  const std::string magic = std::string(name) + " " + std::string(version);
  const std::string quoted = "\"" + magic + "\"";
  if (in.AtEnd()) {
    in.Fault(kCheckMagic, "expected " + quoted + " as the first line, found an empty file");
    return false;
  }
  std::string_view first = in.Word(0);
  const bool mark = first.starts_with(kByteOrderMark);
  if (mark) first.remove_prefix(kByteOrderMark.size());
  if (!SameKeyword(first, name)) {
    in.Fault(kCheckMagic, "not a " + std::string(name) + " file: expected " + quoted +
                              " as the first line, found " + Quoted(in.Word(0)));
    return false;
  }
  if (mark) {
    in.Fault(kCheckMagic, "a byte order mark before " + quoted +
                              ": the game refuses a file with anything before it");
  } else if (in.Line() > 1) {
    in.Fault(kCheckMagic, quoted + " stands on line " + std::to_string(in.Line()) +
                              ": the game refuses a file with anything before it, empty "
                              "lines included");
  } else if (!in.AtStartOfText()) {
    in.Fault(kCheckMagic, "something before " + quoted +
                              " on the first line: the game refuses a file "
                              "with anything before it, blanks included");
  }
  std::string_view line = in.Text();
  if (mark) line.remove_prefix(kByteOrderMark.size());
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  if (in.Word(1) != version) {
    in.Fault(kCheckMagic,
             "expected " + std::string(name) + " version " + std::string(version) + ", found " +
                 (in.Words().size() < 2 ? std::string("nothing") : Quoted(in.Word(1))));
  } else if (line != magic) {
    in.Fault(kCheckMagic,
             "expected the first line to be exactly " + quoted + ", found " + Quoted(in.Text()));
  }
  in.Advance();
  return true;
}

std::string Quoted(std::string_view word) {
  constexpr size_t kShown = 40;
  std::string out = "\"";
  for (size_t i = 0; i < word.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      continue;
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
  }
  if (word.size() > kShown) out += "...";
  return out + "\"";
}

void CheckCount(TextFaults& faults, int countLine, std::string_view keyword,
                std::optional<int32_t> given, size_t found, std::string_view entries) {
  if (!given || static_cast<size_t>(*given) == found) return;
  faults.Add(countLine, kCheckCount,
             std::string(keyword) + " gives " + std::to_string(*given) + ", but " +
                 std::to_string(found) + " " + std::string(entries) + (found == 1 ? "" : "s") +
                 (found == 1 ? " follows" : " follow"));
}

void CheckRecordCount(TextReader& in, int countLine, std::string_view keyword,
                      std::optional<int32_t> given, size_t found, int firstRecordLine,
                      std::string_view record) {
  const std::string k(keyword), r(record);
  if (countLine == 0 && found == 0) {
    in.Faults().Add(in.Line(), kCheckParse,
                    "expected " + k + " and the " + r + "s, found the end of the file");
    return;
  }
  if (found > 0 && (countLine == 0 || countLine > firstRecordLine))
    in.Faults().Add(firstRecordLine, kCheckParse,
                    "the first " + r + " stands before " + k + ", which must come first");
  CheckCount(in.Faults(), countLine, keyword, given, found, record);
}

void AppendLine(std::string& out, std::string_view line) {
  out += line;
  out += kLineEnd;
}

namespace {

// The first byte of text that a word of the syntax cannot hold, or npos.
size_t Unwritable(std::string_view text, TextSyntax syntax) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsBlank(c) || c == '\n' || (syntax.colonSeparates && c == ':') ||
        (syntax.comments == Comments::kHash && c == '#') ||
        (syntax.comments == Comments::kBlock && c == '/' && i + 1 < text.size() &&
         text[i + 1] == '*'))
      return i;
  }
  return std::string_view::npos;
}

[[noreturn]] void Unwritable(std::string_view what, const std::string& text) {
  throw std::invalid_argument(std::string(what) + " " + Quoted(text) +
                              " would not read back as written");
}

}  // namespace

const std::string& RequireWord(const std::string& word, TextSyntax syntax, std::string_view what) {
  if (word.empty() || Unwritable(word, syntax) != std::string_view::npos) Unwritable(what, word);
  return word;
}

const std::string& RequireValue(const std::string& value, TextSyntax syntax,
                                std::string_view what) {
  if (value.empty()) Unwritable(what, value);
  size_t start = 0;
  while (start < value.size()) {
    const size_t end = std::min(value.find(' ', start), value.size());
    const std::string_view word = std::string_view(value).substr(start, end - start);
    if (word.empty() || Unwritable(word, syntax) != std::string_view::npos ||
        end == value.size() - 1)
      Unwritable(what, value);
    start = end + 1;
  }
  return value;
}

std::string Padded(std::string_view text, size_t width) {
  std::string out(text);
  out.append(text.size() < width ? width - text.size() : 1, ' ');
  return out;
}

std::string FormatDecimal(double v, int decimals) {
  if (!std::isfinite(v)) throw std::invalid_argument("a level file holds only finite numbers");
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  char buffer[400];
  // Below 2^53 the scaled value is exact enough to round in integers; a half goes away
  // from zero, as the LEV writer rounds its distances.
  if (std::fabs(v) * scale < 9e15) {
    const long long scaled = std::llround(v * scale);
    const long long size = scaled < 0 ? -scaled : scaled;
    const long long unit = static_cast<long long>(scale);
    std::string out = scaled < 0 ? "-" : "";
    out += std::to_string(size / unit);
    if (decimals > 0) {
      std::string fraction = std::to_string(size % unit);
      out += '.' + std::string(static_cast<size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return out;
  }
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

std::string FormatNumber(double v) {
  if (!std::isfinite(v)) throw std::invalid_argument("a level file holds only finite numbers");
  if (v == 0) return "0";
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

}  // namespace level
