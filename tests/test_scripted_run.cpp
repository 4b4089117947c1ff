/*******************************************************************************
 * test_scripted_run.cpp - the script reader (every event form, comments,
 * order, the line number of the first bad line, and a long script held in
 * 40 bytes a line with its capture paths apart; a recording's steps read
 * back exactly, the names it writes read back), the command-line
 * options (each value checked whole), and the scripted cursor's client
 * pixels in a window and in full screen.
 ******************************************************************************/
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "TREngine.h"
#include "shell/ScriptedRun.h"

namespace {

// Holds one parse and frees its script at the end of the scope. Pass it by pointer, as Parse does:
// a copy would hold the same pointers and free them a second time.
struct Parsed {
  bool ok = false;
  // Starts empty, so the destructor has a valid script to free even when the parse failed and left
  // it untouched.
  Script script = {nullptr, 0, 0, nullptr};
  std::string error;
  ~Parsed() { FreeScript(&script); }
};

// Hands over the length with the text, so a zero byte inside it reaches the reader instead of
// ending the script early.
void Parse(Parsed *out, const std::string &text) {
  char error[SCRIPT_ERROR_SIZE] = "";
  out->ok = ParseScript(text.data(), text.size(), &out->script, error, sizeof error);
  out->error = error;
}

/* The bytes the process holds from the C allocator now (glibc). */
size_t HeapInUse() { return mallinfo2().uordblks; }

TEST(ScriptReader, ALongScriptTakesFortyBytesALineAndKeepsEveryCapturePath) {
  /* 500,000 lines, one in a thousand a capture with a path of 500 bytes:
     the events take 40 bytes a line (a path apart only where there is one),
     so the whole script holds some 20 MB, not the 280 MB that a path's room
     in every event took */
  static_assert(sizeof(ScriptEvent) <= 40, "an event in 40 bytes");
  std::string text;
  const int lines = 500000;
  text.reserve((size_t)lines * 24);
  std::vector<std::string> paths;
  for (int i = 1; i <= lines; ++i) {
    // Four lines share a frame: i = 4 to 7 give frame 2. The numbers never fall, so sorting by
    // frame keeps the file's order and the captures come back in the order of paths.
    const int frame = i / 4 + 1;
    if (i % 1000 == 0) {
      // 5 + 490 + 1 to 3 digits + 4 makes 500 to 502 characters. The number makes each path
      // different, so a path handed to the wrong event is noticed.
      paths.push_back("/tmp/" + std::string(490, 'a' + (char)(paths.size() % 26)) +
                      std::to_string(paths.size()) + ".png");
      text += std::to_string(frame) + " capture " + paths.back() + "\n";
    } else if (i % 3 == 0) {
      text += std::to_string(frame) + " mouse " + std::to_string(i % 1280) + " 360\n";
    } else {
      text += std::to_string(frame) + " key D " + (i % 2 ? "down" : "up") + "\n";
    }
  }
  // Taken after the text and the expected paths are built, so that the test's own strings are not
  // counted as the script's.
  const size_t before = HeapInUse();
  Parsed p;
  Parse(&p, text);
  ASSERT_TRUE(p.ok) << p.error;
  const size_t held = HeapInUse() - before;
  ASSERT_EQ(p.script.count, lines);
  // 500,000 * 40 * 2 is 40 MB, the factor of 2 leaving room for an array that grows by doubling.
  // 500 paths at 600 bytes add 0.3 MB, and 1 MB is slack.
  EXPECT_LT(held, (size_t)lines * 40 * 2 + paths.size() * 600 + (1u << 20)) << held;
  size_t found = 0;
  for (int i = 0; i < p.script.count; ++i) {
    const ScriptEvent &e = p.script.events[i];
    if (e.kind != SCRIPT_CAPTURE) {
      EXPECT_EQ(e.path, nullptr);
      continue;
    }
    // Fatal, because one capture too many would read past the end of paths on the next line.
    ASSERT_LT(found, paths.size());
    EXPECT_STREQ(e.path, paths[found].c_str()) << "line " << e.line;
    EXPECT_EQ(e.line, (int)(found + 1) * 1000);
    found += 1;
  }
  // The loop above cannot notice a capture that is missing at the end; this count does.
  EXPECT_EQ(found, paths.size());
}

// The text mixes the frames on purpose and carries a comment, a blank line, a leading tab, a
// carriage return and a last line without a break. Events are ordered by frame, and those of one
// frame keep their order in the file, so a key's down and up cannot change places.
TEST(ScriptReader, ReadsEveryEventFormInFrameOrder) {
  Parsed p;
  Parse(&p,
        "# a walk\n"
        "\n"
        "5 key D down   # right\n"
        "\t2 mouse 1279 -3\r\n"
        "5 key LSHIFT up\n"
        "2 button left down\n"
        "9 button right up\n"
        "3 capture /tmp/frame3.png\n"
        "1 key 7 down\n"
        "1 key ENTER down\n"
        "1 key ESCAPE up\n"
        "1 key SPACE down\n"
        "1 key UP down\n"
        "1 key DOWN down\n"
        "1 key LEFT down\n"
        "1 key RIGHT down\n"
        "1 key Z up"); /* no line break at the end */
  ASSERT_TRUE(p.ok) << p.error;
  // Seventeen lines less the comment and the blank one.
  ASSERT_EQ(p.script.count, 15);
  const ScriptEvent *e = p.script.events;
  /* Frame 1 in file order: 7, ENTER, ESCAPE, SPACE, UP, DOWN, LEFT, RIGHT, Z. */
  const int frameOne[] = {'7',         TR_KEY_RETURN, TR_KEY_ESCAPE, TR_KEY_SPACE, TR_KEY_UP,
                          TR_KEY_DOWN, TR_KEY_LEFT,   TR_KEY_RIGHT,  'Z'};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(e[i].frame, 1);
    EXPECT_EQ(e[i].kind, SCRIPT_KEY);
    EXPECT_EQ(e[i].code, frameOne[i]) << i;
  }
  // The two neighbours ESCAPE up and SPACE down show that the direction is read for each line and
  // not carried over.
  EXPECT_FALSE(e[2].down);
  EXPECT_TRUE(e[3].down);
  // Frame 2 holds the mouse line and then the button line, as in the file, though a line of frame
  // 5 stands between them.
  EXPECT_EQ(e[9].frame, 2);
  EXPECT_EQ(e[9].kind, SCRIPT_MOUSE);
  EXPECT_EQ(e[9].x, 1279);
  // A position may be negative, which puts the cursor outside the window.
  EXPECT_EQ(e[9].y, -3);
  EXPECT_EQ(e[10].kind, SCRIPT_BUTTON);
  EXPECT_EQ(e[10].code, TR_KEY_LBUTTON);
  EXPECT_TRUE(e[10].down);
  EXPECT_EQ(e[11].kind, SCRIPT_CAPTURE);
  EXPECT_STREQ(e[11].path, "/tmp/frame3.png");
  // Lines are counted in the file from 1, with comments and blank lines included, and not by the
  // event's place after sorting.
  EXPECT_EQ(e[11].line, 8);
  // The two events of frame 5 keep their order: D first, then LSHIFT.
  EXPECT_EQ(e[12].code, 'D');
  EXPECT_TRUE(e[12].down);
  EXPECT_EQ(e[13].code, TR_KEY_LSHIFT);
  EXPECT_FALSE(e[13].down);
  EXPECT_EQ(e[14].code, TR_KEY_RBUTTON);
  EXPECT_EQ(e[14].frame, 9);
}

TEST(ScriptReader, AWaitHoldsItsMillisecondsAtItsFrame) {
  Parsed p;
  Parse(&p, "7 wait 60000\n3 wait 1 # a moment\n");
  ASSERT_TRUE(p.ok) << p.error;
  ASSERT_EQ(p.script.count, 2);
  EXPECT_EQ(p.script.events[0].kind, SCRIPT_WAIT);
  EXPECT_EQ(p.script.events[0].frame, 3);
  EXPECT_EQ(p.script.events[0].waitMs, 1);
  EXPECT_EQ(p.script.events[1].frame, 7);
  // 1 and 60000 are the two ends of the range that is accepted; 0 and 60001 are among the bad
  // lines further down.
  EXPECT_EQ(p.script.events[1].waitMs, SCRIPT_WAIT_MAX_MS);
}

/* A recording's lines: a frame's step reads back as the very double that
   was written (17 digits, an exponent, a whole number), and a focus loss. */
TEST(ScriptReader, AStepReadsBackExactlyAndAFocusLossIsItsFrames) {
  Parsed p;
  Parse(&p,
        "4 step 0.016712345678901234\n2 step 1.5e-05 # short\n3 focus lost\n5 step 3600\n"
        "6 step 0\n");
  ASSERT_TRUE(p.ok) << p.error;
  ASSERT_EQ(p.script.count, 5);
  const ScriptEvent *e = p.script.events;
  EXPECT_EQ(e[0].kind, SCRIPT_STEP);
  // Compared with EXPECT_EQ and no tolerance: a replay that adds up slightly different steps would
  // drift away from the recording. Seventeen significant digits are enough to give back any
  // double.
  EXPECT_EQ(e[0].step, 1.5e-05);
  EXPECT_EQ(e[1].kind, SCRIPT_FOCUS_LOST);
  EXPECT_EQ(e[1].frame, 3);
  EXPECT_EQ(e[2].step, 0.016712345678901234);
  // The longest step is itself allowed, as is a step of 0 on the next line; 3600.001 is refused
  // further down.
  EXPECT_EQ(e[3].step, SCRIPT_STEP_MAX_SECONDS);
  EXPECT_EQ(e[4].step, 0.0);
}

/* The names a recording writes are the ones the reader reads. */
TEST(ScriptReader, TheNamesGivenToKeysPadButtonsAndAxesReadBack) {
  int named = 0;
  // Tries every code from 0 to 255 and reads back each name it is given, so a key named for
  // writing but unknown to the reader fails here.
  for (int code = 0; code < 256; ++code) {
    char name[16];
    // The mouse buttons have an event form of their own, so they are not looked up as keys. Codes
    // without a name are passed over, which is why the number of names is checked afterwards.
    if (code == TR_KEY_LBUTTON || code == TR_KEY_RBUTTON || !ScriptKeyName(code, name, sizeof name))
      continue;
    ++named;
    Parsed p;
    Parse(&p, std::string("1 key ") + name + " down\n");
    ASSERT_TRUE(p.ok) << name << ": " << p.error;
    EXPECT_EQ(p.script.events[0].code, code) << name;
  }
  // 26 letters, 10 digits and 8 other keys. Naming another key means raising this count, which
  // also catches a name that got lost, as the loop would skip it silently.
  EXPECT_EQ(named, 26 + 10 + 8);
  char name[16];
  EXPECT_FALSE(ScriptKeyName(TR_KEY_TAB, name, sizeof name));
  for (int button = 0; button < TR_PAD_BUTTON_COUNT; ++button) {
    const char *padName = ScriptPadButtonName(button);
    if (!padName) {
      // The guide button is the one pad button that may go without a name.
      EXPECT_EQ(button, TR_PAD_GUIDE);
      continue;
    }
    Parsed p;
    Parse(&p, std::string("1 pad button ") + padName + " up\n");
    ASSERT_TRUE(p.ok) << padName << ": " << p.error;
    EXPECT_EQ(p.script.events[0].code, button) << padName;
  }
  for (int axis = 0; axis < TR_PAD_AXIS_COUNT; ++axis) {
    const char *axisName = ScriptPadAxisName(axis);
    // Unlike the buttons, an axis without a name is an error.
    ASSERT_NE(axisName, nullptr) << axis;
    Parsed p;
    Parse(&p, std::string("1 pad axis ") + axisName + " 0.5\n");
    ASSERT_TRUE(p.ok) << axisName << ": " << p.error;
    EXPECT_EQ(p.script.events[0].code, axis) << axisName;
  }
}

TEST(ScriptReader, AnEmptyScriptOrOneOfCommentsHoldsNoEvents) {
  // No events is still a good script: ok is true with a count of 0.
  for (const char *text : {"", "\n\n", "# nothing\n   # at all\n\t\n"}) {
    Parsed p;
    Parse(&p, text);
    EXPECT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.script.count, 0);
  }
}

TEST(ScriptReader, TheFirstBadLineIsNamedAndNothingIsKept) {
  struct Bad {
    std::string text;
    // Only the beginning is compared, so the rest of a message can change without touching the
    // table.
    const char *said; /* begins the message */
  };
  const Bad cases[] = {
      {"1 key W down\n0 key W down\n", "line 2: the frame \"0\""},
      {"1 key W down\n\n# c\n-1 key W up\n", "line 4: the frame \"-1\""},
      {"1000000001 key W down", "line 1: the frame \"1000000001\""},
      {"99999999999999999999999 key W down", "line 1: the frame"},
      {"1x key W down", "line 1: the frame \"1x\""},
      {"+1 key W down", "line 1: the frame \"+1\""},
      {"1", "line 1: an event"},
      {"1 key w down", "line 1: expected \"F key NAME down|up\""},
      {"1 key SHIFT down", "line 1: expected \"F key NAME down|up\""},
      {"1 key W pressed", "line 1: expected \"F key NAME down|up\""},
      {"1 key W down now", "line 1: expected \"F key NAME down|up\""},
      {"1 key W", "line 1: expected \"F key NAME down|up\""},
      {"1 mouse 10", "line 1: expected \"F mouse X Y\""},
      {"1 mouse 10 y", "line 1: expected \"F mouse X Y\""},
      {"1 mouse 100001 0", "line 1: expected \"F mouse X Y\""},
      {"1 mouse 1.5 0", "line 1: expected \"F mouse X Y\""},
      {"1 button middle down", "line 1: expected \"F button left|right down|up\""},
      {"1 button left", "line 1: expected \"F button left|right down|up\""},
      {"1 capture", "line 1: expected \"F capture PATH\""},
      {"1 capture a b", "line 1: expected \"F capture PATH\""},
      {"1 capture " + std::string(600, 'p'), "line 1: the capture path is longer"},
      {"1 wait", "line 1: expected \"F wait MS\""},
      {"1 wait 0", "line 1: expected \"F wait MS\""},
      {"1 wait 60001", "line 1: expected \"F wait MS\""},
      {"1 wait 1.5", "line 1: expected \"F wait MS\""},
      {"1 wait 10 20", "line 1: expected \"F wait MS\""},
      {"1 step", "line 1: expected \"F step SECONDS\""},
      {"1 step -0.01", "line 1: expected \"F step SECONDS\""},
      {"1 step 3600.001", "line 1: expected \"F step SECONDS\""},
      {"1 step inf", "line 1: expected \"F step SECONDS\""},
      {"1 step nan", "line 1: expected \"F step SECONDS\""},
      {"1 step 0x10", "line 1: expected \"F step SECONDS\""},
      {"1 step 1e999", "line 1: expected \"F step SECONDS\""},
      {"1 step 0.5s", "line 1: expected \"F step SECONDS\""},
      {"1 step 0.1 0.2", "line 1: expected \"F step SECONDS\""},
      {"1 focus", "line 1: expected \"F focus lost\""},
      {"1 focus gained", "line 1: expected \"F focus lost\""},
      {"1 focus lost now", "line 1: expected \"F focus lost\""},
      {"1 jump", "line 1: unknown event \"jump\""},
      {std::string("1 key W down\n1 key\0W down\n", 26), "line 2: a control character"},
  };
  for (const Bad &c : cases) {
    Parsed p;
    // A marker that no parse of these texts would produce. If it is still there afterwards, the
    // reader did not write to the caller's script, not even for a good first line.
    p.script.count = 99;
    Parse(&p, c.text);
    EXPECT_FALSE(p.ok) << c.text;
    // rfind with position 0 can match only at the start, so the result is 0 when the message
    // begins with the expected words.
    EXPECT_EQ(p.error.rfind(c.said, 0), 0u) << "got \"" << p.error << "\" for " << c.text;
    EXPECT_EQ(p.script.count, 99) << "the script given is left alone";
    // Put back before the destructor runs: a count of 99 with no events behind it must not reach
    // FreeScript.
    p.script.count = 0;
  }
}

/* ---- options ------------------------------------------------------------------ */

/* The options read from a command line; the words stay alive with it, as
   argv does for the game. */
struct OptionRun {
  // The options keep pointers into these strings for the script, trace, capture and record paths,
  // so the words must not change once they have been parsed.
  std::vector<std::string> words;
  bool ok = false;
  RunOptions options = {};
  std::string error;
};

void Options(OptionRun *run, const std::vector<std::string> &words) {
  run->words = words;
  // The program's name goes first, as in a real argv, so the options begin at index 1.
  run->words.insert(run->words.begin(), "vexlor");
  std::vector<char *> argv;
  // The pointers are taken after the insert, which may move the strings. An empty word still gives
  // a valid pointer, to its closing zero, so "--mission" with an empty value differs from one with
  // none.
  for (std::string &w : run->words) argv.push_back(&w[0]);
  char error[512] = "";
  run->ok = ParseRunOptions((int)argv.size(), argv.data(), &run->options, error, sizeof error);
  run->error = error;
}

TEST(RunOptions, GoodOptionsAreRead) {
  OptionRun none;
  Options(&none, {});
  ASSERT_TRUE(none.ok);
  // 0 and -1 mark options that were not given; neither is accepted as a value, so they cannot be
  // confused with one. Drawing falls back to every frame.
  EXPECT_EQ(none.options.mission, 0);
  EXPECT_EQ(none.options.frames, -1);
  EXPECT_EQ(none.options.captureFrame, -1);
  EXPECT_EQ(none.options.drawEvery, 1);

  OptionRun all;
  Options(&all, {"--mission", "3", "--script", "s.txt", "--trace", "t.jsonl", "--frames", "600",
                 "--capture", "12", "x.png", "--draw-every", "10", "--record", "r.txt"});
  ASSERT_TRUE(all.ok) << all.error;
  EXPECT_EQ(all.options.mission, 3);
  EXPECT_STREQ(all.options.scriptPath, "s.txt");
  EXPECT_STREQ(all.options.tracePath, "t.jsonl");
  EXPECT_EQ(all.options.frames, 600);
  EXPECT_EQ(all.options.captureFrame, 12);
  EXPECT_STREQ(all.options.capturePath, "x.png");
  EXPECT_EQ(all.options.drawEvery, 10);
  EXPECT_STREQ(all.options.recordPath, "r.txt");
  // An option that was not given leaves its path null, and the second parse has not touched the
  // first one's result.
  EXPECT_EQ(none.options.recordPath, nullptr);
}

TEST(RunOptions, EveryValueIsCheckedWhole) {
  struct Bad {
    std::vector<std::string> words;
    const char *said;
  };
  // A value that is missing, one that is empty and one that is wrong each get their own message,
  // and the wrong value is quoted. Blanks and trailing letters are refused, as is an option given
  // twice, even when both values are good.
  const Bad cases[] = {
      {{"--mission", "4"}, "--mission: \"4\" is not a mission number"},
      {{"--mission", "0"}, "--mission: \"0\""},
      {{"--mission", ""}, "--mission: \"\""},
      {{"--mission", " 1"}, "--mission: \" 1\""},
      {{"--mission", "1x"}, "--mission: \"1x\""},
      {{"--mission"}, "--mission needs a number"},
      {{"--frames", "0"}, "--frames: \"0\""},
      {{"--frames", "99999999999999999999"}, "--frames: \"99999999999999999999\""},
      {{"--frames", "-5"}, "--frames: \"-5\""},
      {{"--frames", "nonsense"}, "--frames: \"nonsense\""},
      {{"--capture", "10"}, "--capture needs a frame number and a path"},
      {{"--draw-every", "0"}, "--draw-every: \"0\""},
      {{"--draw-every", "1000001"}, "--draw-every: \"1000001\""},
      {{"--draw-every"}, "--draw-every needs a number"},
      {{"--capture", "x", "a.png"}, "--capture: \"x\""},
      {{"--capture", "5", ""}, "--capture: the path is empty"},
      {{"--capture", "5", std::string(600, 'p')}, "--capture: the path is longer"},
      {{"--script", ""}, "--script: the file name is empty"},
      {{"--trace"}, "--trace needs a file"},
      {{"--record"}, "--record needs a file"},
      {{"--record", ""}, "--record: the file name is empty"},
      {{"--frames", "5", "--frames", "6"}, "--frames is given more than once"},
      {{"--fullscreen"}, "unknown option \"--fullscreen\""},
  };
  for (const Bad &c : cases) {
    OptionRun run;
    Options(&run, c.words);
    EXPECT_FALSE(run.ok) << c.said;
    EXPECT_EQ(run.error.rfind(c.said, 0), 0u) << "got \"" << run.error << "\"";
  }
}

/* ---- the scripted cursor ---------------------------------------------------------- */

TEST(ScriptedCursor, ClientPixelsReadBackAsTheWindowPixelAtEveryScale) {
  // At scale 1 a pixel is its own client pixel, on the negative side too.
  EXPECT_EQ(ScriptClientPixel(641, 1.0f), 641);
  EXPECT_EQ(ScriptClientPixel(-20, 1.0f), -20);
  for (float scale : {1.5f, 1.3333334f, 2.0f, 1.0666667f, 3.0f}) {
    // Goes past both edges of a 1280 wide picture, since a script may place the cursor outside it.
    for (int pixel = -50; pixel < 1330; ++pixel) {
      const int client = ScriptClientPixel(pixel, scale);
      // The division back cuts towards zero, so the client pixel has to be rounded away from zero.
      // At 1.5, pixel 641 is 961.5: 961 would read back as 640, 962 gives 641. Pixel -5 is -7.5:
      // -7 would give -4, -8 gives -5. The ASSERT stops at the first miss instead of reporting
      // thousands.
      ASSERT_EQ((int)((float)client / scale), pixel) << "scale " << scale << ", pixel " << pixel;
    }
  }
}

}  // namespace
