// The objects file: the layout the writer gives, the spellings the reader takes, its
// faults with their lines while it reads on, files cut anywhere, and the names the writer
// refuses.
#include "level/o_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/level_text_cases.h"

namespace {

using level::LevelObject;
using level::ObjectFile;
using level::ReadObjectFile;
using level::WriteObjectFile;
using testing_support::Crlf;
using testing_support::ExpectEachFault;
using testing_support::ReplaceEvery;
using testing_support::ReplaceOnce;

// A player start, its restart point and a trooper, with two sprites and a frame.
ObjectFile Example() {
  ObjectFile f;
  f.levelName = "SECBASE";
  f.tables[level::kSpriteTable].files = {{"STORMFIN.WAX"}, {"IARMOR.WAX"}};
  f.tables[level::kFrameTable].files = {{"IENERGY.FME"}};
  LevelObject player;
  player.className = "SPIRIT";
  player.x = 131;
  player.z = 210;
  player.yaw = 176.34;
  player.logics = {{"PLAYER"}};
  player.eye = true;
  LevelObject safe = player;
  safe.className = "SAFE";
  safe.logics.clear();
  safe.eye = false;
  LevelObject trooper;
  trooper.className = "SPRITE";
  trooper.x = 320.62;
  trooper.y = 20;
  trooper.z = 275.64;
  trooper.yaw = 270;
  trooper.logics = {{"STORM1"}};
  f.objects = {player, safe, trooper};
  return f;
}

const std::string kExampleText = Crlf(
    "O 1.1\n"
    "LEVELNAME SECBASE\n"
    "PODS 0\n"
    "SPRS 2\n"
    " SPR: STORMFIN.WAX\n"
    " SPR: IARMOR.WAX\n"
    "FMES 1\n"
    " FME: IENERGY.FME\n"
    "SOUNDS 0\n"
    "OBJECTS 3\n"
    "CLASS: SPIRIT  DATA: 0 X: 131.00 Y: 0.00 Z: 210.00 PCH: 0.00 YAW: 176.34 ROL: 0.00 DIFF: 1\n"
    " SEQ\n"
    "  LOGIC: PLAYER\n"
    "  EYE:   TRUE\n"
    " SEQEND\n"
    "CLASS: SAFE    DATA: 0 X: 131.00 Y: 0.00 Z: 210.00 PCH: 0.00 YAW: 176.34 ROL: 0.00 DIFF: 1\n"
    "CLASS: SPRITE  DATA: 0 X: 320.62 Y: 20.00 Z: 275.64 PCH: 0.00 YAW: 270.00 ROL: 0.00 DIFF: 1\n"
    " SEQ\n"
    "  LOGIC: STORM1\n"
    " SEQEND\n");

TEST(ObjectFile, WritesTheGameLayoutAndReadsItBackWithLines) {
  const std::string text = WriteObjectFile(Example());
  EXPECT_EQ(text, kExampleText);
  const ObjectFile f = ReadObjectFile(text);
  EXPECT_TRUE(f.faults.Empty()) << f.faults.list[0].text;
  EXPECT_EQ(WriteObjectFile(f), text);
  EXPECT_EQ(f.levelNameLine, 2);
  EXPECT_EQ(f.tables[level::kPodTable].line, 3);
  EXPECT_EQ(f.tables[level::kSpriteTable].line, 4);
  EXPECT_EQ(f.tables[level::kSpriteTable].files[1].line, 6);
  EXPECT_EQ(f.tables[level::kSoundTable].line, 9);
  EXPECT_EQ(f.objectsLine, 10);
  ASSERT_EQ(f.objects.size(), 3u);
  const LevelObject& p = f.objects[0];
  EXPECT_EQ(p.line, 11);
  EXPECT_EQ(p.seqLine, 12);
  EXPECT_EQ(p.logics[0].line, 13);
  EXPECT_EQ(p.eyeLine, 14);
  EXPECT_TRUE(p.eye);
  EXPECT_EQ(p.yaw, 176.34);
  EXPECT_EQ(f.objects[2].line, 17);
  EXPECT_EQ(f.objects[2].x, 320.62);
  EXPECT_EQ(f.objects[2].y, 20.0);
}

TEST(ObjectFile, KeepsOtherKeysAndEveryFieldThroughARoundTrip) {
  ObjectFile f = Example();
  f.others = {{"MUSIC", "X.GMD"}};
  f.tables[level::kPodTable].files = {{"CRATE.3DO"}};
  f.tables[level::kSoundTable].files = {{"HUM.VOC"}};
  LevelObject& o = f.objects[2];
  o.data = 1;
  o.pitch = -12.5;
  o.roll = 0.25;
  o.diff = -3;
  o.logics.push_back({"ITEM SHIELD"});
  o.values = {{"HEIGHT", "8.5"}, {"VUE", "STORM.VUE ROUTE 1"}, {"PAUSE", ""}};
  const std::string text = WriteObjectFile(f);
  EXPECT_NE(text.find("\r\n  LOGIC: ITEM SHIELD\r\n  HEIGHT: 8.5\r\n  VUE:   STORM.VUE ROUTE "
                      "1\r\n  PAUSE:\r\n SEQEND\r\n"),
            std::string::npos)
      << text;
  const ObjectFile back = ReadObjectFile(text);
  // A keyword of its own outside the objects is a fault, and is kept.
  ASSERT_EQ(back.faults.list.size(), 1u);
  EXPECT_EQ(back.faults.list[0].line, 3);
  EXPECT_EQ(back.faults.list[0].text, "expected a keyword of the objects file, found \"MUSIC\"");
  EXPECT_EQ(WriteObjectFile(back), text);
  EXPECT_EQ(back.objects[2].values[1].value, "STORM.VUE ROUTE 1");
  EXPECT_EQ(back.objects[2].diff, -3);
  EXPECT_EQ(back.objects[2].pitch, -12.5);
}

// The same objects in other spellings read as the same objects, without a fault.
TEST(ObjectFile, TakesAnySpacingCaseCommentsAndFieldOrder) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"LF line ends", ReplaceEvery(kExampleText, "\r\n", "\n")},
      {"no blank after colons", ReplaceEvery(ReplaceEvery(kExampleText, ": ", ":"), ":  ", ":")},
      {"tabs and no indentation",
       "O 1.1" + ReplaceEvery(ReplaceEvery(kExampleText.substr(5), "\r\n ", "\r\n"), " ", "\t")},
      {"TYPE for LOGIC", ReplaceEvery(kExampleText, "LOGIC:", "TYPE:")},
      {"small letters", ReplaceEvery(ReplaceEvery(ReplaceEvery(kExampleText, "SEQ", "seq"),
                                                  "CLASS: SPRITE", "class: sprite"),
                                     "LOGIC: STORM1", "logic: storm1")},
      {"comments",
       ReplaceEvery(ReplaceOnce(kExampleText, "\r\nPODS", "\r\n/* the\r\n files */PODS"), " DIFF",
                    " /* d */ DIFF")},
      {"fields in another order",
       ReplaceOnce(kExampleText, "DATA: 0 X: 320.62 Y: 20.00", "Y: 20.00 X: 320.62 DATA: 0")},
      {"no last line end", kExampleText.substr(0, kExampleText.size() - 2)},
      {"empty lines", ReplaceEvery(kExampleText, "\r\n", "\r\n \r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObjectFile f = ReadObjectFile(c.text);
    EXPECT_TRUE(f.faults.Empty()) << f.faults.list[0].text;
    EXPECT_EQ(WriteObjectFile(f), kExampleText);
  }
}

// Lines of kExampleText: 4 SPRS 2, 7 FMES 1, 10 OBJECTS 3, 11 the player, 12 SEQ,
// 16 the safe, 17 the trooper, 18 SEQ, 20 SEQEND.
TEST(ObjectFile, CollectsEachFaultWithItsLineAndReadsOn) {
  ExpectEachFault(
      {
          {"fewer files than counted",
           ReplaceOnce(kExampleText, "SPRS 2", "SPRS 3"),
           {4, level::kCheckCount, "SPRS gives 3, but 2 files follow"},
           3},
          {"more objects than counted",
           ReplaceOnce(kExampleText, "OBJECTS 3", "OBJECTS 2"),
           {10, level::kCheckCount, "OBJECTS gives 2, but 3 objects follow"},
           3},
          {"a count of two billion",
           ReplaceOnce(kExampleText, "OBJECTS 3", "OBJECTS 2000000000"),
           {10, level::kCheckCount, "gives 2000000000, but 3 objects follow"},
           3},
          {"a count past 32 bits",
           ReplaceOnce(kExampleText, "FMES 1", "FMES 99999999999"),
           {7, level::kCheckNumber, "a whole number after FMES, found \"99999999999\""},
           3},
          {"a negative count",
           ReplaceOnce(kExampleText, "OBJECTS 3", "OBJECTS -3"),
           {10, level::kCheckNumber, "a count from 0 after OBJECTS"},
           3},
          {"a word for a number",
           ReplaceOnce(kExampleText, "X: 320.62", "X: far"),
           {17, level::kCheckNumber, "a number after X:, found \"far\""},
           3},
          {"a fraction for DATA",
           ReplaceOnce(kExampleText, "SAFE    DATA: 0", "SAFE DATA: 0.5"),
           {16, level::kCheckNumber, "a whole number after DATA:, found \"0.5\""},
           3},
          {"an unknown field",
           ReplaceOnce(kExampleText, "YAW: 176.34", "YAW: 176.34 SPIN: 2"),
           {11, level::kCheckParse, "a field of an object (DATA:"},
           3},
          {"missing fields",
           ReplaceOnce(kExampleText, "PCH: 0.00 YAW: 270.00 ", ""),
           {17, level::kCheckParse, "every field of its object; missing PCH:, YAW:"},
           3},
          {"a field without its value",
           ReplaceOnce(kExampleText, "ROL: 0.00 DIFF: 1\r\n SEQ\r\n  LOGIC: STORM1",
                       "ROL: 0.00 DIFF:\r\n SEQ\r\n  LOGIC: STORM1"),
           {17, level::kCheckParse, "a whole number after DIFF:, found nothing"},
           3},
          {"no class",
           ReplaceOnce(
               kExampleText,
               "CLASS: SAFE    DATA: 0 X: 131.00 Y: 0.00 Z: 210.00 PCH: 0.00 YAW: 176.34 ROL: 0.00 "
               "DIFF: 1",
               "CLASS:"),
           {16, level::kCheckParse, "expected a class after CLASS:"},
           3},
          {"a SEQ without SEQEND",
           ReplaceOnce(kExampleText, "  EYE:   TRUE\r\n SEQEND\r\n", "  EYE:   TRUE\r\n"),
           {12, level::kCheckParse, "the SEQ block has no SEQEND before line 15"},
           3},
          {"the last SEQ without SEQEND",
           kExampleText.substr(0, kExampleText.size() - 9),
           {18, level::kCheckParse, "no SEQEND before the end of the file"},
           3},
          {"a SEQEND alone",
           ReplaceOnce(kExampleText, "CLASS: SAFE", " SEQEND\r\nCLASS: SAFE"),
           {16, level::kCheckParse, "SEQEND outside a SEQ block"},
           3},
          {"a SEQ inside a SEQ",
           ReplaceOnce(kExampleText, "  LOGIC: STORM1", "  SEQ"),
           {19, level::kCheckParse, "a SEQ inside the SEQ block of line 18"},
           3},
          {"a logic outside SEQ",
           ReplaceOnce(kExampleText, "CLASS: SAFE", "LOGIC: X\r\nCLASS: SAFE"),
           {16, level::kCheckParse, "LOGIC outside a SEQ block"},
           3},
          {"a logic without a value",
           ReplaceOnce(kExampleText, "LOGIC: STORM1", "LOGIC:"),
           {19, level::kCheckParse, "expected a logic after LOGIC:"},
           3},
          {"an eye neither true nor false",
           ReplaceOnce(kExampleText, "EYE:   TRUE", "EYE: YES"),
           {14, level::kCheckParse, "TRUE or FALSE after EYE:, found \"YES\""},
           3},
          {"an entry outside its table",
           ReplaceOnce(ReplaceOnce(kExampleText, "SPRS 2", "SPRS 3"), "FME: IENERGY.FME",
                       "FME: I.FME\r\nSPR: X"),
           {9, level::kCheckParse, "SPR: outside the SPRS table (on line 4)"},
           3},
          {"a second OBJECTS",
           ReplaceOnce(kExampleText, "CLASS: SAFE", "OBJECTS 3\r\nCLASS: SAFE"),
           {16, level::kCheckParse, "a second OBJECTS (the first is on line 10)"},
           3},
          {"the first object stands before OBJECTS",
           ReplaceOnce(kExampleText, "OBJECTS 3\r\n", ""),
           {10, level::kCheckParse, "the first object stands before OBJECTS"},
           3},
          {"two file names",
           ReplaceOnce(kExampleText, "SPR: IARMOR.WAX", "SPR: IARMOR.WAX X.WAX"),
           {6, level::kCheckParse, "expected one word after SPR:, found \"IARMOR.WAX X.WAX\""},
           3},
          {"a blank before the first line",
           " " + kExampleText,
           {1, level::kCheckMagic, "something before \"O 1.1\""},
           3},
          {"a comment without its end",
           kExampleText + "/* end",
           {21, level::kCheckParse, "a comment \"/*\" without its end"},
           3},
          {"another format",
           ReplaceOnce(kExampleText, "O 1.1", "INF 1.0"),
           {1, level::kCheckMagic, "not a O file"},
           0},
          {"binary",
           std::string("\x7f"
                       "ELF\x02\x01\x01\0\0\0\n\xff\xfe",
                       14),
           {1, level::kCheckMagic, "found \"\\x7FELF\\x02\\x01\\x01\\x00\\x00\\x00\""},
           0},
          {"a megabyte line",
           ReplaceOnce(kExampleText, "CLASS: SAFE    DATA: 0",
                       "CLASS: SAFE    DATA: 0" + std::string(1 << 20, ' ') + "Q: 1"),
           {16, level::kCheckParse, "found \"Q\""},
           3},
      },
      ReadObjectFile, [](const auto& f) { return f.objects.size(); });
}

// A file cut anywhere reads without a crash, and with a fault unless the cut falls
// where the text is whole: after the last field of an object with no SEQ block.
TEST(ObjectFile, FindsAFaultInTheFileCutAtAnyByte) {
  for (size_t n = 0; n + 2 < kExampleText.size(); ++n) {
    std::string cut = kExampleText.substr(0, n);
    const ObjectFile f = ReadObjectFile(cut);
    while (cut.ends_with(' ')) cut.pop_back();
    if (f.faults.Empty() && !cut.ends_with("DIFF: 1") && !cut.ends_with("DIFF: 1\r") &&
        !cut.ends_with("DIFF: 1\r\n"))
      ADD_FAILURE() << "the first " << n << " bytes read without a fault";
  }
}

TEST(ObjectFile, RefusesToWriteWhatWouldNotReadBack) {
  struct Case {
    const char* name;
    void (*change)(ObjectFile&);
  } cases[] = {
      {"an empty class", [](ObjectFile& f) { f.objects[0].className.clear(); }},
      {"a class of two words", [](ObjectFile& f) { f.objects[0].className = "A B"; }},
      {"a file name with a colon", [](ObjectFile& f) { f.tables[0].files = {{"C:X.3DO"}}; }},
      {"a file name with a line end", [](ObjectFile& f) { f.tables[1].files[0].name += "\n"; }},
      {"an empty logic", [](ObjectFile& f) { f.objects[0].logics[0].value.clear(); }},
      {"a value opening a comment",
       [](ObjectFile& f) {
         f.objects[0].values = {{"K", "a /*"}};
       }},
      {"a value with two blanks",
       [](ObjectFile& f) {
         f.objects[0].values = {{"K", "a  b"}};
       }},
      {"a level name with a blank", [](ObjectFile& f) { f.levelName = "SEC BASE"; }},
      {"a position that is no number", [](ObjectFile& f) { f.objects[1].x = NAN; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectFile f = Example();
    c.change(f);
    EXPECT_THROW(WriteObjectFile(f), std::invalid_argument);
  }
}

}  // namespace
