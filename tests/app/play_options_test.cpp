// The desktop command's options and input scripts: what is refused (with the reason), what paths become,
// and where a script's touches land on the window.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/start/play_options.h"
#include "platform/input/input.h"
#include "platform/input/text_input.h"
#include "support/headless.h"

namespace {

// Feeds text to two parsers and reads back the results: arguments become option values or an
// error, and script lines become events ordered by frame. The helper puts a program name in front
// of the arguments, because Parse takes the argc and argv that main would get. The refusal tables
// pair an input with a fragment of the message, so the wording around it may change. The last
// fixture injects a parsed script into a headless host, one frame at a time, and reads the touches
// and text that arrive.
bool ParseArgs(std::vector<const char*> args, App::PlayOptions* o, std::string* error) {
  args.insert(args.begin(), "unkai_run");
  return o->Parse(static_cast<int>(args.size()), args.data(), error);
}

// One refused command line. The first argument also labels a failure, so a row needs at least one.
struct Refused {
  std::vector<const char*> args;
  const char* reason;  // a part of the message
};

// Size rows tell two refusals apart: 100x-1 lacks the form and is malformed, while 16385x100 and
// 100x0 have the form but miss the range of 1 to 16384 a side. One rule spans two options: with
// 100 frames, a screenshot at 101 would never be taken.
TEST(PlayOptionsTest, MalformedValuesAreRefusedWithTheirReason) {
  const Refused cases[] = {
      {{"--frames", "abc"}, "--frames"},
      {{"--frames", "12x"}, "--frames"},
      {{"--frames", "-5"}, "--frames"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", ""}, "--frames"},
      {{"--frames", "99999999999999999999999"}, "--frames"},
      {{"--frames"}, "needs a value"},
      {{"--screenshot"}, "needs a value"},
      {{"--screenshot", ""}, "file name"},
      {{"--size", "100"}, "--size"},
      {{"--size", "0x100"}, "--size"},
      {{"--size", "100x-1"}, "--size"},
      {{"--size", "100x-1"}, "not WIDTHxHEIGHT"},
      // Well-formed sizes no window can have are out of range, not malformed.
      {{"--size", "20000x20000"}, "out of range"},
      {{"--size", "16385x100"}, "out of range"},
      {{"--size", "100x0"}, "out of range"},
      // A second value would silently win over the first.
      {{"--frames", "5", "--frames", "6"}, "--frames is given twice"},
      {{"--size", "640x360", "--size", "800x600"}, "--size is given twice"},
      {{"--hidden", "--hidden"}, "--hidden is given twice"},
      {{"--screenshot", "a.png", "--frames", "3", "--screenshot", "b.png"}, "--screenshot is given twice"},
      {{"-h", "--help"}, "--help is given twice"},
      {{"--screenshot-at", "10,,20"}, "--screenshot-at"},
      {{"--screenshot-at", "0"}, "--screenshot-at"},
      {{"--screenshot-at", "5,a"}, "--screenshot-at"},
      {{"--frames", "100", "--screenshot-at", "50,101"}, "after the last frame"},
      {{"--input", ""}, "file name"},
      {{"--bogus"}, "unknown option"},
      {{"frames"}, "unknown option"},
  };
  for (const Refused& c : cases) {
    // Fresh for each row, so an error left by one row cannot satisfy the next.
    App::PlayOptions o;
    std::string error;
    EXPECT_FALSE(ParseArgs(c.args, &o, &error)) << c.args.front();
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.args.front() << ": " << error;
  }
}

TEST(PlayOptionsTest, ValuesAreReadAndPathsMadeAbsolute) {
  App::PlayOptions o;
  std::string error;
  ASSERT_TRUE(ParseArgs({"--frames", "600", "--screenshot", "out/title.png", "--screenshot-at", "300,120,300",
                         "--input", "walk.txt", "--fixed-step", "--size", "960x540", "--hidden"},
                        &o, &error))
      << error;
  EXPECT_EQ(o.frames, 600);
  // Relative paths are resolved against the working directory, so the expected paths are built
  // from it instead of being written out.
  const std::filesystem::path cwd = std::filesystem::current_path();
  EXPECT_EQ(o.screenshot, (cwd / "out/title.png").string());
  EXPECT_EQ(o.input, (cwd / "walk.txt").string());
  EXPECT_EQ(o.screenshot_at, (std::vector<long>{120, 300}));  // sorted, once each
  EXPECT_TRUE(o.fixed_step);
  EXPECT_TRUE(o.hidden);
  EXPECT_EQ(o.width, 960);
  EXPECT_EQ(o.height, 540);
  EXPECT_FALSE(o.help);
  // The frame number is padded to six digits and goes between the stem and the extension:
  // title.png at frame 120 becomes title-000120.png.
  EXPECT_EQ(o.NumberedScreenshot(120), (cwd / "out/title-000120.png").string());

  // The largest sides still fit.
  App::PlayOptions edge;
  ASSERT_TRUE(ParseArgs({"--size", "16384x1"}, &edge, &error)) << error;
  EXPECT_EQ(edge.width, 16384);
  EXPECT_EQ(edge.height, 1);

  App::PlayOptions help;
  // Asking for help counts as a successful parse; the flag alone tells the caller about it.
  ASSERT_TRUE(ParseArgs({"--help"}, &help, &error));
  EXPECT_TRUE(help.help);
  App::PlayOptions plain;
  ASSERT_TRUE(ParseArgs({}, &plain, &error));
  // Without --screenshot the numbered name falls back to the stem "screenshot" in the working
  // directory.
  EXPECT_EQ(plain.NumberedScreenshot(7), (cwd / "screenshot-000007.png").string());
}

TEST(PlayOptionsTest, UsageNamesEveryOption) {
  const std::string usage = App::PlayUsage("unkai_run");
  // The space after --screenshot matters: without it, --screenshot-at alone would satisfy the
  // search.
  for (const char* option : {"--frames", "--screenshot ", "--screenshot-at", "--input", "--fixed-step", "--size",
                             "--hidden", "--help"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
#if QV_DEVELOP
  EXPECT_NE(usage.find("--run"), std::string::npos);
#else
  // Release builds have no development options, and the usage says none.
  EXPECT_EQ(usage.find("--run"), std::string::npos);
  EXPECT_EQ(usage.find("--debug-menu"), std::string::npos);
  App::PlayOptions o;
  std::string error;
  // The parser refuses the development options as well, so leaving them out of the usage does not
  // hide something that still works.
  EXPECT_FALSE(ParseArgs({"--debug-menu"}, &o, &error));
  EXPECT_FALSE(ParseArgs({"--run", "101"}, &o, &error));
#endif
}

TEST(InputScriptTest, ReadsEveryKindInFrameOrder) {
  App::InputScript script;
  std::string error;
  // Nine lines give seven events, since the comment and the empty line make none. Leading spaces
  // and a carriage return before the newline are also accepted, so files with either kind of line
  // ending can be read.
  ASSERT_TRUE(script.Parse("# a tap, a drag and the back key\n"
                           "10 down 0 960 540\n"
                           "\n"
                           "  12 up 0 960.5 540\r\n"
                           "20 down 1 0 1080\n"
                           "21 move 1 1920 0\n"
                           "40 back\n"
                           "41 text 雲海 たろう\n"
                           "41 enter\n",
                           &error))
      << error;
  const auto& e = script.Events();
  ASSERT_EQ(e.size(), 7u);
  EXPECT_EQ(e[0].frame, 10);
  EXPECT_EQ(e[0].kind, App::InputEvent::Kind::DOWN);
  EXPECT_EQ(e[1].kind, App::InputEvent::Kind::UP);
  EXPECT_FLOAT_EQ(e[1].x, 960.5f);
  EXPECT_EQ(e[2].finger, 1);
  EXPECT_EQ(e[3].kind, App::InputEvent::Kind::MOVE);
  EXPECT_EQ(e[4].kind, App::InputEvent::Kind::BACK);
  // The text is the rest of the line, so the space between its words is kept.
  EXPECT_EQ(e[5].text, "雲海 たろう");
  EXPECT_EQ(e[6].kind, App::InputEvent::Kind::ENTER);
  // Two events may share a frame, and they keep the order of their lines: at 41 the text comes
  // before enter.
  EXPECT_EQ(script.LastFrame(), 41);
}

TEST(InputScriptTest, BadLinesAreRefusedWithTheirNumber) {
  struct Bad {
    const char* text;
    const char* reason;
  };
  const Bad cases[] = {
      {"10 down 0 960\n", "line 1: x and y"},
      {"10 down 0 960 540 7\n", "line 1: more than"},
      {"10 down 10 960 540\n", "line 1: the finger"},
      {"10 down 0 -1 540\n", "line 1: x and y"},
      {"10 down 0 960 1081\n", "line 1: x and y"},
      {"10 down 0 nan 5\n", "line 1: x and y"},
      {"#\n0 back\n", "line 2: the frame"},
      {"x back\n", "line 1: the frame"},
      {"10 back\n9 back\n", "line 2: frames must not go back"},
      {"10 press 0 1 1\n", "line 1: the kind"},
      {"10 back now\n", "line 1: nothing may follow"},
      {"10 text   \n", "line 1: text needs"},
  };
  for (const Bad& c : cases) {
    App::InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
  }
  App::InputScript missing;
  std::string error;
  EXPECT_FALSE(missing.Load("/nonexistent/script.txt", &error));
  // No line was read, so the message names the path instead of a line number.
  EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

class InputScriptInjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    // Closed and opened again so that the test starts without touches left by an earlier one.
    Platform::Input::Shutdown();
    Platform::Input::Init();
    Platform::TextInput::Shutdown();
  }
  void TearDown() override {
    Platform::Input::Shutdown();
    Platform::TextInput::Shutdown();
    QvTest::ResetWorld();
  }
};

// Screen units run from the top left of a 1920 by 1080 picture; the touch list is in physical pixels
// from the bottom left, so on a 960 by 540 window (1920, 0) is (960, 540).
TEST_F(InputScriptInjectTest, TouchesLandWhereTheScriptSaysInTheirFrame) {
  App::InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("2 down 3 1920 0\n3 move 3 480 810\n4 up 3 480 810\n4 text abc\n", &error)) << error;
  Platform::TextInput::Start();  // as a focused field does
  std::vector<Platform::TouchPoint> seen;
  for (long frame = 1; frame <= 5; ++frame) {
    // Injected before the frame runs, so a touch shows up in the list of the very frame its line
    // names.
    script.Inject(frame, 960, 540);
    QvTest::RunFrames(1);
    const auto touches = Platform::Input::Touches();
    if (frame == 1) {
      EXPECT_TRUE(touches.empty());
    }
    // Only frames 2, 3 and 4 hold a touch. The ended touch is still listed on frame 4 and gone on
    // frame 5, so the count of three also shows that it does not linger.
    if (!touches.empty()) seen.push_back(touches[0]);
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].phase, Platform::TouchPhase::BEGAN);
  EXPECT_FLOAT_EQ(seen[0].x, 960.0f);
  EXPECT_FLOAT_EQ(seen[0].y, 540.0f);
  EXPECT_EQ(seen[1].phase, Platform::TouchPhase::MOVED);
  EXPECT_FLOAT_EQ(seen[1].x, 240.0f);
  // The window is half the script's size and y is turned over: x is 480 / 2 = 240, and y is (1080
  // - 810) / 2 = 135.
  EXPECT_FLOAT_EQ(seen[1].y, 135.0f);
  EXPECT_EQ(seen[2].phase, Platform::TouchPhase::ENDED);
  Platform::TextEdit edit;
  // The text came in on frame 4 and nothing in the loop polls for it, so it is still waiting here.
  ASSERT_TRUE(Platform::TextInput::Poll(edit));
  EXPECT_EQ(edit.kind, Platform::TextEdit::Kind::COMMIT);
  EXPECT_EQ(edit.text, "abc");
}

}  // namespace
