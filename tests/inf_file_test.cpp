// The scripts file: the layout the writer gives, every kind of line through a round
// trip, the spellings the reader takes, its faults with their lines while it reads on,
// files cut anywhere, and what the writer refuses.
#include "level/inf_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/level_text_cases.h"

namespace {

using level::InfClass;
using level::InfFile;
using level::InfItem;
using level::InfStopAction;
using level::ReadInfFile;
using level::WriteInfFile;
using testing_support::Crlf;
using testing_support::ExpectEachFault;
using testing_support::FaultList;
using testing_support::ReplaceEvery;
using testing_support::ReplaceOnce;

// The elevator that ends the level, and the switch that moves it.
InfFile Example() {
  InfFile f;
  f.levelName = "SECBASE";
  InfItem& complete = f.items.emplace_back();
  complete.kind = level::kInfSector;
  complete.name = "complete";
  InfClass& elevator = complete.classes.emplace_back();
  elevator.kind = "elevator";
  elevator.type = "move_floor";
  elevator.stops = {{.value = 1}, {.value = 2, .action = InfStopAction::kComplete}};
  InfItem& exit = f.items.emplace_back();
  exit.kind = level::kInfLine;
  exit.name = "exitroom";
  exit.num = 3;
  InfClass& trigger = exit.classes.emplace_back();
  trigger.kind = "trigger";
  trigger.type = "switch1";
  trigger.clients = {{{"complete"}}};
  return f;
}

const std::string kExampleText = Crlf(
    "INF 1.0\n"
    "LEVELNAME SECBASE\n"
    "items 2\n"
    "item: sector  name: complete\n"
    "  seq\n"
    "    class: elevator move_floor\n"
    "    stop: 1 hold\n"
    "    stop: 2 complete\n"
    "  seqend\n"
    "item: line  name: exitroom  num: 3\n"
    "  seq\n"
    "    class: trigger switch1\n"
    "    client: complete\n"
    "  seqend\n");

TEST(InfFile, WritesTheGameLayoutAndReadsItBackWithLines) {
  EXPECT_EQ(WriteInfFile(Example()), kExampleText);
  const InfFile f = ReadInfFile(kExampleText);
  EXPECT_TRUE(f.faults.Empty()) << FaultList(f.faults);
  EXPECT_EQ(WriteInfFile(f), kExampleText);
  EXPECT_EQ(f.levelName, "SECBASE");
  EXPECT_EQ(f.itemsLine, 3);
  ASSERT_EQ(f.items.size(), 2u);
  const InfItem& exit = f.items[1];
  EXPECT_EQ(exit.line, 10);
  EXPECT_EQ(exit.seqLine, 11);
  EXPECT_EQ(exit.kind, "line");
  EXPECT_EQ(exit.num, 3);
  ASSERT_EQ(exit.classes.size(), 1u);
  EXPECT_EQ(exit.classes[0].line, 12);
  EXPECT_EQ(exit.classes[0].clients[0].line, 13);
  EXPECT_EQ(exit.classes[0].clients[0].target.sector, "complete");
  const InfClass& elevator = f.items[0].classes[0];
  ASSERT_EQ(elevator.stops.size(), 2u);
  EXPECT_EQ(elevator.stops[1].line, 8);
  EXPECT_EQ(elevator.stops[1].value, 2.0);
  EXPECT_EQ(elevator.stops[1].action, InfStopAction::kComplete);
}

TEST(InfFile, KeepsEveryKindOfLineThroughARoundTrip) {
  const std::string text = Crlf(
      "INF 1.0\n"
      "items 2\n"
      "item: sector  name: lift\n"
      "  seq\n"
      "    master: off\n"
      "    class: elevator move_floor\n"
      "    event_mask: 3\n"
      "    key: red\n"
      "    speed: 12.5\n"
      "    stop: -16 4.5\n"
      "    stop: @0.25 terminate\n"
      "    message: 1 door(2) m_trigger\n"
      "    message: complete complete 0\n"
      "    message: door next_stop 3 x\n"
      "    client: gate(7)\n"
      "    sound: 1 lift.voc\n"
      "    class: trigger\n"
      "  seqend\n"
      "item: level  name: mission\n"
      "  seq\n"
      "  seqend\n");
  const InfFile f = ReadInfFile(text);
  EXPECT_TRUE(f.faults.Empty()) << FaultList(f.faults);
  EXPECT_EQ(WriteInfFile(f), text);
  ASSERT_EQ(f.items.size(), 2u);
  const InfItem& lift = f.items[0];
  ASSERT_EQ(lift.values.size(), 1u);
  EXPECT_EQ(lift.values[0].key, "master");
  ASSERT_EQ(lift.classes.size(), 2u);
  const InfClass& c = lift.classes[0];
  EXPECT_EQ(c.eventMask, 3);
  EXPECT_EQ(c.key, "red");
  EXPECT_EQ(c.speed, 12.5);
  ASSERT_EQ(c.stops.size(), 2u);
  EXPECT_EQ(c.stops[0].value, -16.0);
  EXPECT_EQ(c.stops[0].action, InfStopAction::kSeconds);
  EXPECT_EQ(c.stops[0].seconds, 4.5);
  EXPECT_TRUE(c.stops[1].relative);
  EXPECT_EQ(c.stops[1].value, 0.25);
  EXPECT_EQ(c.stops[1].action, InfStopAction::kTerminate);
  ASSERT_EQ(c.messages.size(), 3u);
  EXPECT_EQ(c.messages[0].stop, 1);
  EXPECT_EQ(c.messages[0].target.sector, "door");
  EXPECT_EQ(c.messages[0].target.wall, 2);
  EXPECT_EQ(c.messages[0].message, "m_trigger");
  EXPECT_EQ(c.messages[1].stop, -1);
  EXPECT_EQ(c.messages[1].target.sector, "complete");
  EXPECT_EQ(c.messages[1].goal, 0);
  EXPECT_TRUE(c.messages[1].params.empty());
  EXPECT_EQ(c.messages[2].goal, std::nullopt);
  EXPECT_EQ(c.messages[2].params, (std::vector<std::string>{"3", "x"}));
  EXPECT_EQ(c.clients[0].target.wall, 7);
  ASSERT_EQ(c.values.size(), 1u);
  EXPECT_EQ(c.values[0].value, "1 lift.voc");
  EXPECT_EQ(lift.classes[1].kind, "trigger");
  EXPECT_EQ(lift.classes[1].type, "");
  EXPECT_EQ(f.items[1].kind, "level");
}

TEST(InfFile, TakesAnySpacingCaseAndComments) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"LF line ends", ReplaceEvery(kExampleText, "\r\n", "\n")},
      {"no blank after colons", ReplaceEvery(kExampleText, ": ", ":")},
      {"tabs and no indentation",
       "INF 1.0" + ReplaceEvery(ReplaceEvery(kExampleText.substr(7), "\r\n ", "\r\n"), " ", "\t")},
      {"capitals",
       "INF 1.0" + ReplaceEvery(ReplaceEvery(ReplaceEvery(kExampleText.substr(7), "item", "ITEM"),
                                             "seq", "Seq"),
                                "stop: 2 complete", "STOP: 2 COMPLETE")},
      {"comments", ReplaceOnce(ReplaceEvery(kExampleText, "  seq\r\n", "  seq /* begins */\r\n"),
                               "items 2", "/* how\r\n many */ items 2")},
      {"no last line end", kExampleText.substr(0, kExampleText.size() - 2)},
      {"empty lines", ReplaceEvery(kExampleText, "\r\n", "\r\n\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InfFile f = ReadInfFile(c.text);
    EXPECT_TRUE(f.faults.Empty()) << FaultList(f.faults);
    EXPECT_EQ(WriteInfFile(f), kExampleText);
  }
}

// Lines of kExampleText: 3 items, 4 item: sector, 5 seq, 6 class, 7 and 8 stops,
// 9 seqend, 10 item: line, 11 seq, 12 class, 13 client, 14 seqend.
TEST(InfFile, CollectsEachFaultWithItsLineAndReadsOn) {
  ExpectEachFault(
      {
          {"more items counted",
           ReplaceOnce(kExampleText, "items 2", "items 3"),
           {3, level::kCheckCount, "items gives 3, but 2 items follow"},
           2},
          {"a count of two billion",
           ReplaceOnce(kExampleText, "items 2", "items 2000000000"),
           {3, level::kCheckCount, "items gives 2000000000, but 2 items follow"},
           2},
          {"a word for the count",
           ReplaceOnce(kExampleText, "items 2", "items two"),
           {3, level::kCheckNumber, "a whole number after items, found \"two\""},
           2},
          {"a word for a stop",
           ReplaceOnce(kExampleText, "stop: 1 hold", "stop: one hold"),
           {7, level::kCheckNumber, "a number after stop:, found \"one\""},
           2},
          {"an unknown stop",
           ReplaceOnce(kExampleText, "stop: 1 hold", "stop: 1 wait"),
           {7, level::kCheckParse, "hold, terminate, complete or a number of seconds"},
           2},
          {"a stop without its action",
           ReplaceOnce(kExampleText, "stop: 1 hold", "stop: 1"),
           {7, level::kCheckParse, "expected a value and hold"},
           2},
          {"more after a stop",
           ReplaceOnce(kExampleText, "stop: 1 hold", "stop: 1 hold 2"),
           {7, level::kCheckParse, "nothing after the stop's hold, found \"2\""},
           2},
          {"a stop before the class",
           ReplaceOnce(kExampleText, "    class: elevator",
                       "    stop: 0 hold\r\n    class: elevator"),
           {6, level::kCheckParse, "stop: before the first class: line"},
           2},
          {"a seq without seqend",
           ReplaceOnce(kExampleText, "complete\r\n  seqend\r\n", "complete\r\n"),
           {5, level::kCheckParse, "the seq block has no seqend before line 9"},
           2},
          {"the last seq without seqend",
           kExampleText.substr(0, kExampleText.size() - 10),
           {11, level::kCheckParse, "no seqend before the end of the file"},
           2},
          {"an item without seq",
           ReplaceOnce(kExampleText, "items 2", "items 3") + "item: level  name: x\r\n",
           {15, level::kCheckParse, "the item has no seq block"},
           3},
          {"a seqend alone",
           ReplaceOnce(kExampleText, "item: line", "seqend\r\nitem: line"),
           {10, level::kCheckParse, "seqend outside a seq block"},
           2},
          {"a seq inside a seq",
           ReplaceOnce(kExampleText, "    client: complete", "    seq"),
           {13, level::kCheckParse, "a seq inside the seq block of line 11"},
           2},
          {"a second seq",
           ReplaceOnce(kExampleText, "  seqend\r\nitem", "  seqend\r\n  seq\r\n  seqend\r\nitem"),
           {10, level::kCheckParse,
            "a second seq block for the item on line 4 (the first is on line 5)"},
           2},
          {"a line item without num",
           ReplaceOnce(kExampleText, "  num: 3", ""),
           {10, level::kCheckParse, "a line item addresses a wall"},
           2},
          {"a negative num",
           ReplaceOnce(kExampleText, "num: 3", "num: -3"),
           {10, level::kCheckNumber, "a wall number from 0 after num:, found \"-3\""},
           2},
          {"a word for num",
           ReplaceOnce(kExampleText, "num: 3", "num: three"),
           {10, level::kCheckNumber, "a whole number after num:, found \"three\""},
           2},
          {"an unknown item kind",
           ReplaceOnce(kExampleText, "item: sector", "item: wall"),
           {4, level::kCheckParse, "expected sector, line or level after item:, found \"wall\""},
           2},
          {"an unknown item key",
           ReplaceOnce(kExampleText, "name: complete", "name: complete size: 2"),
           {4, level::kCheckParse, "name: or num: on an item: line, found \"size\""},
           2},
          {"an item without a name",
           ReplaceOnce(kExampleText, "  name: complete", ""),
           {4, level::kCheckParse, "the item has no name:"},
           2},
          {"two clients on a line",
           ReplaceOnce(kExampleText, "client: complete", "client: a b"),
           {13, level::kCheckParse, "expected one word after client:, found \"a b\""},
           2},
          {"a bad wall of a target",
           ReplaceOnce(kExampleText, "client: complete", "client: door(x)"),
           {13, level::kCheckParse, "a sector name or NAME(WALL), found \"door(x)\""},
           2},
          {"a word for a goal",
           ReplaceOnce(kExampleText, "client: complete", "message: complete complete zero"),
           {13, level::kCheckNumber, "the number of a goal after complete, found \"zero\""},
           2},
          {"a negative stop of a message",
           ReplaceOnce(kExampleText, "client: complete", "message: -1 door m_trigger"),
           {13, level::kCheckNumber, "a stop number from 0 after message:, found \"-1\""},
           2},
          {"a message without target",
           ReplaceOnce(kExampleText, "client: complete", "message:"),
           {13, level::kCheckParse, "expected a target after message:"},
           2},
          {"a word for an event mask",
           ReplaceOnce(kExampleText, "client: complete", "event_mask: all"),
           {13, level::kCheckNumber, "a whole number after event_mask:, found \"all\""},
           2},
          {"a second speed",
           ReplaceOnce(kExampleText, "client: complete", "speed: 1\r\n    speed: 2"),
           {14, level::kCheckParse, "a second speed: in the class (the first is on line 13)"},
           2},
          {"a line outside the items",
           ReplaceOnce(kExampleText, "items 2", "MUSIC x\r\nitems 2"),
           {3, level::kCheckParse,
            "expected item: or a keyword of the scripts file, found \"MUSIC\""},
           2},
          {"a blank before the first line",
           " " + kExampleText,
           {1, level::kCheckMagic, "something before \"INF 1.0\""},
           2},
          {"another version",
           ReplaceOnce(kExampleText, "INF 1.0", "INF 2.0"),
           {1, level::kCheckMagic, "expected INF version 1.0, found \"2.0\""},
           2},
          {"a comment without its end",
           kExampleText + "/* end",
           {15, level::kCheckParse, "a comment \"/*\" without its end"},
           2},
          {"another format",
           ReplaceOnce(kExampleText, "INF 1.0", "O 1.1"),
           {1, level::kCheckMagic, "not a INF file"},
           0},
          {"binary",
           std::string("\0\x01\x02\xff\n\n", 6),
           {1, level::kCheckMagic, "found \"\\x00\\x01\\x02\\xFF\""},
           0},
          {"a megabyte line",
           ReplaceOnce(kExampleText, "client: complete",
                       "client: complete" + std::string(1 << 20, ' ') + "x"),
           {13, level::kCheckParse, "expected one word after client"},
           2},
      },
      ReadInfFile, [](const auto& f) { return f.items.size(); });
}

TEST(InfFile, FindsAFaultInTheFileCutAtAnyByte) {
  for (size_t n = 0; n + 2 < kExampleText.size(); ++n) {
    if (ReadInfFile(kExampleText.substr(0, n)).faults.Empty()) {
      ADD_FAILURE() << "the first " << n << " bytes read without a fault";
      break;
    }
  }
}

TEST(InfFile, RefusesToWriteWhatWouldNotReadBack) {
  struct Case {
    const char* name;
    void (*change)(InfFile&);
  } cases[] = {
      {"an item without a name", [](InfFile& f) { f.items[0].name.clear(); }},
      {"a name with a blank", [](InfFile& f) { f.items[0].name = "exit room"; }},
      {"a class with a colon", [](InfFile& f) { f.items[0].classes[0].kind = "a:b"; }},
      {"a message without its name but a goal",
       [](InfFile& f) { f.items[1].classes[0].messages = {{.target = {"complete"}, .goal = 0}}; }},
      {"a sector named by a number without the message's stop",
       [](InfFile& f) {
         f.items[1].classes[0].messages = {{.target = {"12"}, .message = "m_trigger"}};
       }},
      {"a speed that is no number", [](InfFile& f) { f.items[0].classes[0].speed = std::nan(""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InfFile f = Example();
    c.change(f);
    EXPECT_THROW(WriteInfFile(f), std::invalid_argument);
  }
}

}  // namespace
