/*
 * Tests the path from the test settings to a scripted, displayless video. Key text is parsed into
 * tokens that a script hands out to key waits and polls, and machine overrides are parsed and laid
 * over the defaults of the emulated PC. Screens are written as numbered PNG files with a log line
 * each and read back for comparison. The last tests join these parts: settings come from a lookup
 * function, so no test touches the real environment, and a bad one ends in a host::Stop.
 */
#include "host/video/video.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "host/core/program_main.h"
#include "host/video/key_script.h"
#include "host/video/machine.h"
#include "host/video/screen_capture.h"
#include "host/video/test_settings.h"
#include "support/png_file.h"
#include "support/run_program.h"

namespace {

using testing_support::ScratchDir;

using testing_support::ReadPng;

// A parse failure is recorded here but does not end the test; the caller then gets an empty list,
// so it must assert the size before indexing.
std::vector<host::KeyToken> Tokens(std::string_view text) {
  std::string error;
  auto tokens = host::ParseKeyScript(text, error);
  EXPECT_TRUE(tokens.has_value()) << error;
  return tokens.value_or(std::vector<host::KeyToken>{});
}

// Extended keys are negative codes and plain characters their own byte value. Key names ignore
// case ("UP" is -72), while single letters keep it. The byte 0xe9 must come out as 233, not as a
// negative number that could pass for an extended key.
TEST(KeyScript, TokensNameTheBiosCodes) {
  const struct {
    const char* token;
    int code;
  } cases[] = {{"esc", 27},   {"up", -72},   {"down", -80}, {"left", -75}, {"right", -77},
               {"enter", 13}, {"space", 32}, {"tab", 9},    {"f12", -134}, {"UP", -72},
               {"a", 'a'},    {"A", 'A'},    {"+", '+'},    {"7", '7'},    {"\xe9", 0xe9}};
  for (const auto& c : cases) {
    auto tokens = Tokens(c.token);
    ASSERT_EQ(tokens.size(), 1u) << c.token;
    EXPECT_FALSE(tokens[0].noKey) << c.token;
    EXPECT_EQ(tokens[0].key, c.code) << c.token;
  }
  // A plus sign followed by digits is one token with a count, not 25 tokens; a plus sign alone, as
  // in the table above, is the key itself.
  auto wait = Tokens("+25");
  ASSERT_EQ(wait.size(), 1u);
  EXPECT_TRUE(wait[0].noKey);
  EXPECT_EQ(wait[0].count, 25);
}

// Empty items are refused at the start, in the middle and at the end, and only digits may follow a
// plus sign. A refusal must also fill in the error text.
TEST(KeyScript, RefusesWhatItCannotRead) {
  for (const char* text : {"escape", "up,,down", "up,", "+x", "+-3", "+3x", "f13", ",up"}) {
    std::string error;
    EXPECT_FALSE(host::ParseKeyScript(text, error).has_value()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// A blocking wait has no use for "no key" answers, so it passes over +3 whole, whatever its count.
// Escape repeats once the script is used up, so a program that leaves on Escape cannot hang on a
// short script.
TEST(KeyScript, WaitsSkipNoKeyTokensAndTheEndAnswersEscape) {
  host::KeyScript script(Tokens("up,+3,down,+0,x"));
  EXPECT_EQ(script.NextForWait(), host::kKeyUp);
  EXPECT_EQ(script.NextForWait(), host::kKeyDown);
  EXPECT_EQ(script.NextForWait(), 'x');
  EXPECT_EQ(script.NextForWait(), host::kKeyEscape);
  EXPECT_EQ(script.NextForWait(), host::kKeyEscape);
}

// Traced: +2 gives two empty answers, then the space; +0 gives none and falls through to +1, which
// gives one, then 'a'. The two polls after the end get Escape (27), not "no key".
TEST(KeyScript, PollsAnswerNoKeyNTimes) {
  host::KeyScript script(Tokens("+2,space,+0,+1,a"));
  std::vector<std::optional<int>> answers;
  for (int i = 0; i < 7; ++i) answers.push_back(script.NextForPoll());
  const std::vector<std::optional<int>> expected = {std::nullopt, std::nullopt, ' ', std::nullopt,
                                                    'a',          27,           27};
  EXPECT_EQ(answers, expected);
}

TEST(Machine, OverridesParse) {
  std::string error;
  auto m = host::ParseMachineOverrides("cpu=286,card=-1,XMS=32767", error);
  ASSERT_TRUE(m.has_value()) << error;
  EXPECT_EQ(m->cpu, 286);
  EXPECT_EQ(m->card, -1);
  EXPECT_EQ(m->xms, 32767);
  // A name that was not given stays unset, which is distinct from a given 0 or -1, so that the
  // default can apply.
  EXPECT_FALSE(m->mouse.has_value());
  // Values must fit a signed 16-bit integer: 32767 passes above, while 32768 and -32769 are
  // refused, as are fractions, unknown names and a trailing comma.
  for (const char* bad : {"cpu", "cpu=", "cpu=3.5", "ram=4", "xms=32768", "video=-32769", "cpu=1,"})
    EXPECT_FALSE(host::ParseMachineOverrides(bad, error).has_value()) << bad;
}

// The emulated PC without DFKIT_MACHINE, with a display and without one.
TEST(Machine, DefaultsFollowTheDisplay) {
  std::string out;
  for (bool display : {true, false}) {
    const host::MachineInfo m = host::QueryMachine(display, {});
    char line[80];
    // The XMS size and the mouse version are printed only as 1 or 0 for being in range, so their
    // exact values are not fixed by this test.
    std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d\n", m.cpuClass, m.mouseButtons,
                  m.cardRaw, m.videoKb, m.xmsHandles, m.xmsKb > 0 && m.xmsKb <= 32767,
                  m.mouseMajor > 0);
    out += line;
  }
  // Only the card and its memory depend on the display: 16 and 1024 with one, 0 and 0 without.
  EXPECT_EQ(out, "586 3 16 1024 32 1 1\n586 3 0 0 32 1 1\n");
}

TEST(Machine, AnUnknownCardHasNoVideoMemoryAndNoXmsNoHandles) {
  std::string error;
  // The given video=2048 and handles=9 must both lose: the card number is passed on as it is but
  // brings no memory, and no XMS memory means no handles.
  const auto o = host::ParseMachineOverrides("card=21,video=2048,xms=0,handles=9,mouse=0", error);
  ASSERT_TRUE(o.has_value()) << error;
  const host::MachineInfo m = host::QueryMachine(true, *o);
  EXPECT_EQ(m.cardRaw, 21);
  EXPECT_EQ(m.videoKb, 0);
  EXPECT_EQ(m.xmsKb, 0);
  EXPECT_EQ(m.xmsHandles, 0);
  EXPECT_EQ(m.mouseMajor, 0);
}

TEST(Capture, IndexedPngWithTheDacExpanded) {
  ScratchDir dir;
  auto s = std::make_unique<host::Screen>();
  // Each channel gets its own ramp of 6-bit levels, so swapped channels would show. Entry 70, for
  // example, has red 6, green 57 and blue 17.
  for (int i = 0; i < 256; ++i) {
    s->dac[i * 3] = static_cast<uint8_t>(i & 63);
    s->dac[i * 3 + 1] = static_cast<uint8_t>(63 - (i & 63));
    s->dac[i * 3 + 2] = static_cast<uint8_t>(i >> 2);
  }
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) s->pixels[y * 320 + x] = static_cast<uint8_t>(x ^ y);
  ASSERT_TRUE(host::WriteScreenPng(*s, dir / "shot.png"));
  const auto png = ReadPng(dir / "shot.png");
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, 320u);
  EXPECT_EQ(png.height, 200u);
  EXPECT_EQ(png.bitDepth, 8);
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(png.palette.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(png.palette[i][0], host::ExpandLevel(s->dac[i * 3])) << i;
    EXPECT_EQ(png.palette[i][1], host::ExpandLevel(s->dac[i * 3 + 1])) << i;
    EXPECT_EQ(png.palette[i][2], host::ExpandLevel(s->dac[i * 3 + 2])) << i;
  }
  // The fixed point that ExpandLevel alone cannot vouch for: the highest level, 63, must become
  // full 255.
  EXPECT_EQ(png.palette[63][0], 255);
  EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), s->pixels.begin()));
}

TEST(Capture, NumberedFilesAndALogLinePerCapture) {
  ScratchDir dir;
  // The old log line must be gone afterwards: a new capture starts its log afresh instead of
  // appending.
  testing_support::WriteText(dir / "log.txt", "left from an earlier run\n");
  host::ScreenCapture capture(dir.path());
  auto s = std::make_unique<host::Screen>();
  capture.Take(*s, 0, 0);
  s->pixels[0] = 200;
  capture.Take(*s, 12, 34000);
  EXPECT_EQ(testing_support::ReadText(dir / "log.txt"),
            "000001 retraces=0 idle=0\n000002 retraces=12 idle=34000\n");
  EXPECT_EQ(ReadPng(dir / "000001.png").pixels[0], 0);
  EXPECT_EQ(ReadPng(dir / "000002.png").pixels[0], 200);
}

TEST(Capture, MakesItsDirectoryAndStopsWhenItCannotWrite) {
  ScratchDir dir;
  host::ScreenCapture made(dir / "new");
  auto s = std::make_unique<host::Screen>();
  made.Take(*s, 0, 0);
  EXPECT_TRUE(testing_support::FileExistsOnHost(dir / "new/000001.png"));
  EXPECT_FALSE(host::WriteScreenPng(*s, dir / "missing/dir/x.png"));
  // Here the parent is missing too, and only the last level of a path is created. The constructor
  // stands outside the try block, so the failure has to surface in Take.
  host::ScreenCapture capture(dir / "missing/dir");
  try {
    capture.Take(*s, 0, 0);
    ADD_FAILURE() << "the capture went on";
  } catch (const host::Stop& stop) {
    EXPECT_EQ(stop.status, 1);
    EXPECT_NE(stop.text.find("DFKIT_CAPTURE"), std::string::npos) << stop.text;
  }
}

// A headless display made from the settings given as NAME=value texts.
std::unique_ptr<host::Video> HeadlessVideo(const std::map<std::string, std::string>& env) {
  // The lookup hands out pointers into env, and callers pass temporary maps, so nothing may hold
  // on to them after this function returns.
  return host::OpenVideo(host::ReadTestSettings([&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  }));
}

// The headless display as a program sees it: scripted keys, captures at key waits,
// retraces and idle iterations counted without taking time.
TEST(Headless, KeyWaitsCaptureAndCountTime) {
  ScratchDir dir;
  auto video = HeadlessVideo(
      {{"DFKIT_VIDEO", "headless"}, {"DFKIT_KEYS", "up,+2,x"}, {"DFKIT_CAPTURE", dir.path()}});
  host::Video& v = *video;
  EXPECT_TRUE(v.DisplayAvailable());
  v.SetGraphicsMode();
  // Takes "up" and writes capture 000001 while both counters are still 0.
  std::vector<int> keys = {v.WaitKey()};
  v.WaitRetraces(5);
  // Zero and negative counts add nothing, here and for IdleLoop below, so the log shows 5 and
  // 100000000.
  v.WaitRetraces(0);
  v.WaitRetraces(-3);
  v.IdleLoop(100000000);  // would be well over an hour in real time
  v.IdleLoop(-1);
  // Discarding must not eat scripted keys: the polls below still get both empty answers of +2
  // (stored as 0), then 'x' (120), then Escape.
  v.DiscardKeys(34);
  for (int i = 0; i < 4; ++i) keys.push_back(v.PollKey().value_or(0));
  host::PlotPixel(v.screen(), 0, 0, 1);
  // This is 000002, since the four polls captured nothing; it shows the pixel just plotted. The
  // wait after it writes 000003.
  v.Capture();
  keys.push_back(v.WaitKey());
  EXPECT_EQ(keys, (std::vector<int>{-72, 0, 0, 120, 27, 27}));
  EXPECT_EQ(testing_support::ReadText(dir / "log.txt"),
            "000001 retraces=0 idle=0\n"
            "000002 retraces=5 idle=100000000\n"
            "000003 retraces=5 idle=100000000\n");
  EXPECT_EQ(ReadPng(dir / "000002.png").pixels[0], 1);
}

TEST(Headless, WithoutAScriptEveryReadIsEscape) {
  auto video = HeadlessVideo({{"DFKIT_VIDEO", "headless"}});
  EXPECT_EQ(video->WaitKey(), 27);
  EXPECT_EQ(video->PollKey(), 27);
  EXPECT_EQ(video->PollKey(), 27);
}

TEST(Settings, AWrongSettingStopsWithItsName) {
  const struct {
    const char* setting;
    const char* name;
  } cases[] = {{"DFKIT_VIDEO=vga", "DFKIT_VIDEO"},
               {"DFKIT_KEYS=up,jump", "DFKIT_KEYS"},
               {"DFKIT_MACHINE=cpu=fast", "DFKIT_MACHINE"}};
  for (const auto& c : cases) {
    const std::string setting = c.setting;
    // Split at the first equals sign only, so that "DFKIT_MACHINE=cpu=fast" leaves the value
    // "cpu=fast".
    const std::string name = setting.substr(0, setting.find('='));
    const std::string value = setting.substr(setting.find('=') + 1);
    try {
      host::ReadTestSettings([&](const char* asked) -> const char* {
        return asked == name ? value.c_str() : nullptr;
      });
      ADD_FAILURE() << c.setting << " was taken";
    } catch (const host::Stop& stop) {
      // Wrong settings stop with status 2, unlike a failed capture, which stops with 1.
      EXPECT_EQ(stop.status, 2) << c.setting;
      EXPECT_NE(stop.text.find(c.name), std::string::npos) << stop.text;
    }
  }
}

// Each setting from its own name only; the machine reads what DFKIT_MACHINE says.
TEST(Settings, EachIsReadFromItsName) {
  const std::map<std::string, std::string> env = {{"DFKIT_VIDEO", "Headless"},
                                                  {"DFKIT_KEYS", "up,+3"},
                                                  {"DFKIT_CAPTURE", "/tmp/shots"},
                                                  {"DFKIT_MACHINE", "mouse=0,cpu=286"}};
  const host::TestSettings s = host::ReadTestSettings([&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
  EXPECT_TRUE(s.headless);
  ASSERT_TRUE(s.keys.has_value());
  // "+3" counts as one token beside "up".
  EXPECT_EQ(s.keys->size(), 2u);
  EXPECT_EQ(s.captureDir, "/tmp/shots");
  const host::MachineInfo m = host::QueryMachine(true, s.machine);
  EXPECT_EQ(m.cpuClass, 286);
  // Turning the mouse off also takes its buttons away, while the card, not overridden, keeps its
  // default 16.
  EXPECT_EQ(m.mouseButtons, 0);
  EXPECT_EQ(m.cardRaw, 16);
  // With nothing set, the keys are absent rather than an empty list.
  const host::TestSettings none = host::ReadTestSettings([](const char*) { return nullptr; });
  EXPECT_FALSE(none.headless);
  EXPECT_FALSE(none.keys.has_value());
  EXPECT_TRUE(none.captureDir.empty());
}

}  // namespace
