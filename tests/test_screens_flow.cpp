// The game's screens played with keys alone through the real state loop:
// splash, title, instructions, credits, level select, a mission (a stand-in
// with a known picture and camera), its pause menu with the options screen,
// the restart and the quit confirmation; with the frames read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "EngineTestSupport.h"
#include "LoopScript.h"
#include "TREngine.h"
#include "screens/LevelSelect.h"
#include "screens/OptionsScreen.h"
#include "screens/PauseMenu.h"
#include "screens/QuitConfirmation.h"
#include "screens/TitleScreen.h"
#include "shell/Audio.h"
#include "shell/GameStates.h"
#include "shell/Settings.h"

namespace {

const unsigned ENTER = TR_KEY_RETURN, ESCAPE = TR_KEY_ESCAPE, UP = TR_KEY_UP, DOWN = TR_KEY_DOWN,
               LEFT = TR_KEY_LEFT, RIGHT = TR_KEY_RIGHT;

// A run of columns with both ends included: from 10 to 14 is 5 wide. A from of -1 means that no
// column was found, and Width then gives 0.
struct Span {
  int from = -1, to = -1;
  int Width() const { return from < 0 ? 0 : to - from + 1; }
};

// The columns of a title word's bright fill in the band of item k (1..5).
Span TitleWordSpan(const CapturedFrame &frame, int item) {
  // The items lie 60 rows apart: item 1 is centred on row 420, item 2 on 480, item 5 on 660. With
  // 25 rows to each side the bands of two neighbours never overlap, so a word is not counted for
  // the item next to it.
  const int centre = 360 + 60 + 60 * (item - 1);
  Span span;
  for (int y = centre - 25; y <= centre + 25; ++y)
    for (int x = 40; x < 440; ++x)
      if (frame.Brightness(x, y) > 200) {
        // The scan goes row by row, so a later row may reach further left than an earlier one;
        // both ends have to be widened as it goes. The first hit sets both, since to starts at -1.
        if (span.from < 0 || x < span.from) span.from = x;
        if (x > span.to) span.to = x;
      }
  return span;
}

// Each channel may be off by the tolerance, the limit included: with 6, a red of 200 accepts 194
// to 206.
bool IsColour(CapturedFrame::Rgb c, int r, int g, int b, int tolerance = 6) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
         std::abs(c.b - b) <= tolerance;
}

// How many of the volume bar's five boxes are lit (cyan) in a 1280 x 720 frame.
int LitVolumeBoxes(const CapturedFrame &frame) {
  int lit = 0;
  // One probe column inside each box, all on row 370. Moving or resizing the bar on the options
  // screen means moving these probes too.
  for (int x : {681, 720, 760, 800, 839}) {
    CapturedFrame::Rgb c = frame.At(x, 370);
    if (c.b > 180 && c.g > 150 && c.r < 120) lit += 1;
  }
  return lit;
}

// Mean difference between a frame and a picture file of the same size, over a grid.
double MeanDifference(const CapturedFrame &frame, const CapturedFrame &picture) {
  // Samples every 37th row and 41st column and averages over the three channels of each point. The
  // bounds come from the picture, so the frame has to be at least as large.
  double sum = 0;
  int n = 0;
  for (int y = 5; y < picture.height; y += 37)
    for (int x = 5; x < picture.width; x += 41) {
      CapturedFrame::Rgb a = frame.At(x, y), b = picture.At(x, y);
      sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
      n += 3;
    }
  // A picture too small to hold one grid point gives a huge difference instead of a division by
  // zero, so a comparison with nothing fails its limit.
  return n ? sum / n : 1e9;
}

// An orange sight-line pixel near column x on row y.
bool SightLineAt(const CapturedFrame &frame, int x, int y) {
  // Looks one column to either side as well, so a line drawn a pixel off the expected column still
  // counts.
  for (int dx = -1; dx <= 1; ++dx) {
    CapturedFrame::Rgb c = frame.At(x + dx, y);
    if (c.r > 180 && c.g < 140 && c.b < 100) return true;
  }
  return false;
}

// Each call of these four takes a new snapshot. A step that calls them therefore sees the state of
// the frame it runs in, and two calls in different steps may differ.
TitleSnapshot Title() { return SnapshotTitle(); }
LevelSelectSnapshot Levels() { return SnapshotLevelSelect(); }
PauseMenuSnapshot Pause() { return SnapshotPauseMenu(); }
GameSettings Settings() { return SnapshotSettings(); }

// Puts a test mission in the GS_MISSION_1 row of the shared state table. saved_ is a member
// because gtest constructs the fixture before SetUp runs, so it exists before the row is
// overwritten, and it is destroyed after the test body has ended.
class ScreensFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so no script runs without a window.
    ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
    TRGfxSetBackgroundColor(0, 0, 0); /* as the entry point sets it */
    gStateTable[GS_MISSION_1] = StandInMissionRow();
    // The test mission is one global shared by the tests. Assigning a new one drops the camera,
    // counters and log that an earlier test left; a test that wants other values sets them after
    // this.
    gStandIn = StandInMission();
  }
  ScopedStateTable saved_;
};

// From the first frame of the program: the logo, Enter shortening it, the
// start screen fading in, the highlight following Up and Down, Escape doing
// nothing, the instructions and credits pictures and Enter back, the level
// select's targets, and a mission reached by Enter.
TEST_F(ScreensFlow, KeysAloneLeadFromTheSplashThroughEveryScreenToAMission) {
  // The logo counts as shown for the rest of the program once splashDone is set, as the return
  // from the instructions checks below. So this test has to come before any other that passes the
  // splash in the same process.
  ASSERT_FALSE(Title().splashDone) << "this test must see the program's first splash";
  LoopScript s;
  // The steps fill these by reference while Run plays the script, so they have to live until Run
  // returns and hold nothing while the chain is being built.
  Span item1Selected[2], item2Selected[2];  // [0] item 1's span, [1] item 2's span
  s.Wait(30)
      .Do("logo fades in",
          [] {
            EXPECT_FALSE(Title().splashDone);
            // Half a unit a second at 60 frames a second makes 30 * 0.5 / 60 = 0.25 after 30
            // frames. The tolerance of 0.02 is a little over two frames.
            EXPECT_NEAR(Title().logo, 30 * 0.5 / 60.0, 0.02);
          })
      .Capture("splash",
               [](const CapturedFrame &f) {
                 // A quarter of the way in: the logo shows faintly on black.
                 int brightest = 0;
                 // Takes the brightest pixel, not a mean, because the logo does not fill the area.
                 // A white of 255 at a quarter of its strength is about 64, which lies between the
                 // two limits.
                 for (int y = 120; y < 470; y += 2)
                   for (int x = 480; x < 800; x += 2)
                     brightest = std::max(brightest, f.Brightness(x, y));
                 EXPECT_GT(brightest, 40) << "the logo is not showing";
                 EXPECT_LT(brightest, 110) << "the logo is not fading in";
                 // The corner has to stay black, or a bright background could pass for the logo.
                 EXPECT_LT(f.Brightness(20, 20), 5);
               })
      .Tap(ENTER)
      .WaitFor(
          "the logo to fade out", [] { return Title().splashDone; }, 45)
      .Do("Enter on the logo chose nothing",
          [] {
            // The Enter that cut the logo short must be used up by it. If the title took it as
            // well, start would be chosen before the player had seen the menu.
            EXPECT_EQ(gGameStateCurr, GS_SPLASH);
            EXPECT_FALSE(Title().chosen);
            EXPECT_EQ(Title().selection, TITLE_ITEM_START);
          })
      .WaitFor(
          "the start screen to fade in", [] { return Title().fade <= 0.0f; }, 62)
      .Wait(30)
      .Capture("title_start",
               [&](const CapturedFrame &f) {
                 // Both words are measured in both frames, so that each can be compared with
                 // itself at the same text: selected here and not selected in the next capture, or
                 // the other way round.
                 item1Selected[0] = TitleWordSpan(f, 1);
                 item1Selected[1] = TitleWordSpan(f, 2);
               })
      .Tap(DOWN)
      .Wait(30)
      .Capture("title_credits",
               [&](const CapturedFrame &f) {
                 item2Selected[0] = TitleWordSpan(f, 1);
                 item2Selected[1] = TitleWordSpan(f, 2);
               })
      .Do("the selected word is grown and moved right",
          [&] {
            EXPECT_EQ(Title().selection, TITLE_ITEM_CREDITS);
            // An empty span has width 0 and from -1, which would make the comparisons below
            // meaningless. The ASSERT leaves only this lambda.
            ASSERT_GT(item1Selected[0].Width(), 0);
            ASSERT_GT(item2Selected[1].Width(), 0);
            // The selected word has to be more than 12 percent wider than the same word at rest:
            // one of 100 columns at rest must exceed 112.
            EXPECT_GT(item2Selected[1].Width(), item1Selected[1].Width() * 1.12);
            EXPECT_GT(item2Selected[1].from, item1Selected[1].from + 25);
            EXPECT_GT(item1Selected[0].Width(), item2Selected[0].Width() * 1.12);
            // The scale gets a tolerance while the offsets are compared as settled values: the
            // selected item stands at -445 and the one left behind at -492.5, 47.5 units further
            // left.
            EXPECT_NEAR(gTitleItems[1].scaleX, 240.0f, 2.5f);
            EXPECT_FLOAT_EQ(gTitleItems[1].x, -445.0f);
            EXPECT_FLOAT_EQ(gTitleItems[0].x, -492.5f);
          })
      .Tap(UP)
      .Tap(UP)
      .Do("Up wraps from the first item to the last",
          [] { EXPECT_EQ(Title().selection, TITLE_ITEM_EXIT); })
      .Tap(DOWN)
      .Do("Down wraps from the last to the first",
          [] { EXPECT_EQ(Title().selection, TITLE_ITEM_START); })
      .Tap(ESCAPE)
      .Tap(TR_KEY_SPACE)
      .Do("Escape and Space do nothing on the title",
          [] {
            // Escape pauses in a mission, as the next test shows, so here it must neither pause
            // nor ask for another state. A request would show in gGameStateNext before
            // gGameStateCurr changes.
            EXPECT_EQ(gGamePaused, 0);
            EXPECT_FALSE(Title().chosen);
            EXPECT_EQ(gGameStateNext, GS_SPLASH);
          })
      .Tap(DOWN)
      .Tap(DOWN)
      .Tap(ENTER)
      .Tap(UP)
      .Do("Up is ignored once chosen",
          [] { EXPECT_EQ(Title().selection, TITLE_ITEM_INSTRUCTIONS); })
      .WaitFor(
          "the instructions", [] { return gGameStateCurr == GS_INSTRUCTIONS; }, 62)
      .Tap(ESCAPE)
      .Capture("instructions",
               [](const CapturedFrame &f) {
                 // Escape was tapped just before this frame; only Enter leaves the page.
                 EXPECT_EQ(gGameStateCurr, GS_INSTRUCTIONS);
                 EXPECT_EQ(gGamePaused, 0);
                 EXPECT_LT(MeanDifference(f, ReadPicture("../Vexlor/resources/img/InstMain.jpg")),
                           4.0);
               })
      .Tap(ENTER)
      .WaitFor(
          "the title again", [] { return gGameStateCurr == GS_SPLASH; }, 3)
      .Do("the logo is not shown again", [] { EXPECT_TRUE(Title().splashDone); })
      .Tap(DOWN)
      .Tap(ENTER)
      .WaitFor(
          "the credits", [] { return gGameStateCurr == GS_CREDITS; }, 62)
      .Tap(ESCAPE)
      .Capture("credits",
               [](const CapturedFrame &f) {
                 // A single Down led here, although the instructions, two below start, were the
                 // last item chosen. So the title puts its highlight back on start when it is
                 // entered again, and the plain Enter further down relies on the same.
                 EXPECT_EQ(gGameStateCurr, GS_CREDITS);
                 EXPECT_LT(MeanDifference(f, ReadPicture("../Vexlor/resources/img/Credit.jpg")),
                           4.0);
               })
      .Tap(ENTER)
      .WaitFor(
          "the title again", [] { return gGameStateCurr == GS_SPLASH; }, 3)
      .Tap(ENTER)
      .WaitFor(
          "the level select", [] { return gGameStateCurr == GS_LEVEL_SELECT; }, 62)
      .Do("mission 1 is preselected and the music plays",
          [] {
            EXPECT_EQ(Levels().selection, LEVEL_TARGET_MISSION_1);
            EXPECT_EQ(gMusicPlaying, 1);
          })
      .WaitFor(
          "the map to fade in", [] { return Levels().fade <= 0.0f; }, 62)
      .Capture("level_select_mission1",
               [](const CapturedFrame &f) {
                 // Rows 700 and 20 lie near the two ends of the screen, so the hits show that the
                 // line runs both below and above the icon. Column 650 belongs to mission 2 and
                 // must be free of it.
                 EXPECT_TRUE(SightLineAt(f, 290, 700)) << "no vertical sight line over mission 1";
                 EXPECT_TRUE(SightLineAt(f, 290, 20));
                 EXPECT_FALSE(SightLineAt(f, 650, 700));
                 // 300 is the icon's size at rest, which is checked exactly further down once the
                 // selection has moved away.
                 EXPECT_GT(gLevelIcons[0].scaleX, 300.0f) << "the selected icon does not pulse";
               })
      .Tap(LEFT)
      .Do("Left reaches the back arrow", [] { EXPECT_EQ(Levels().selection, LEVEL_TARGET_BACK); })
      .Wait(12)
      .Do("the back arrow nudges left",
          [] {
            // After 12 frames the arrow is drawn more than 5 but less than 13.1 units left of its
            // resting place, so it is seen to move and to stay within its swing.
            EXPECT_LT(gLevelNudgeX, gLevelBackArrow.x - 5.0f);
            EXPECT_GT(gLevelNudgeX, gLevelBackArrow.x - 13.1f);
          })
      .Tap(LEFT)
      .Do("Left from the back arrow wraps to mission 3",
          [] { EXPECT_EQ(Levels().selection, LEVEL_TARGET_MISSION_3); })
      .Tap(LEFT)
      .Wait(40)
      .Capture("level_select_mission2",
               [](const CapturedFrame &f) {
                 // The Lefts go from mission 1 to the back arrow, round to mission 3 and on to
                 // mission 2. The 40 frames before the capture give the sight line time to travel
                 // and the old icon time to shrink.
                 EXPECT_EQ(Levels().selection, LEVEL_TARGET_MISSION_2);
                 EXPECT_TRUE(SightLineAt(f, 650, 700)) << "no vertical sight line over mission 2";
                 EXPECT_FALSE(SightLineAt(f, 290, 700));
                 EXPECT_FLOAT_EQ(gLevelIcons[0].scaleX, 300.0f)
                     << "the icon left behind did not shrink back";
               })
      .Tap(RIGHT)
      .Tap(RIGHT)
      .Do("Right from mission 3 wraps to the back arrow",
          [] { EXPECT_EQ(Levels().selection, LEVEL_TARGET_BACK); })
      .Tap(RIGHT)
      .Tap(ENTER)
      .WaitFor(
          "the mission", [] { return gGameStateCurr == GS_MISSION_1; }, 62)
      .Do("the level select's music stopped with it", [] {
        EXPECT_EQ(gMusicPlaying, 0);
        // A first entry logs only load and init, in that order; an unload here would mean that the
        // mission had been left or restarted.
        EXPECT_EQ(TakeStandInLog(), (std::vector<std::string>{"load", "init"}));
      });
  // Plays the listed steps, starting in GS_SPLASH. A test that never calls Run would check nothing
  // inside its lambdas.
  EXPECT_TRUE(s.Run(GS_SPLASH));
}

// Pausing and the pause menu over a mission whose camera is far from the
// origin: the panel in the middle of the screen, the options screen with the
// volume bar, sound and full screen, then a restart and the quit.
TEST_F(ScreensFlow, PauseMenuOptionsRestartAndQuit) {
  // With the camera this far out, a menu placed from the world's origin instead of the camera
  // would fall outside the picture, and the pixel checks below would fail.
  gStandIn.cameraX = 2000.0f;
  gStandIn.cameraY = -1500.0f;
  gStandIn.drawCursor = true;
  // The settings outlive a test, and the counts of Left and Right below start from sound on and
  // five lit boxes, so both are set here.
  SetSoundOff(false);
  SetVolumeLevel(SETTINGS_VOLUME_TOP);
  int restartFrames = 0;
  LoopScript s;
  s.Wait(3)
      .Press(ESCAPE)
      .Wait(10)
      .Do("Escape held pauses once",
          [] {
            // Press holds the key for ten frames where Tap would let go. A pause that toggled in
            // every frame of a held key would flip back and forth, and ten flips would end
            // unpaused.
            EXPECT_EQ(gGamePaused, 1);
            EXPECT_EQ(Pause().selection, PAUSE_RESUME);
          })
      .Release(ESCAPE)
      .Wait(1)
      .Do("", [] { gStandIn.unpausedUpdates = 0; })
      .Wait(25)
      .Do("the mission stands still while paused", [] { EXPECT_EQ(gStandIn.unpausedUpdates, 0); })
      .Capture("pause_menu",
               [](const CapturedFrame &f) {
                 // Outside the 960 x 540 panel the mission's picture, inside it the panel.
                 for (auto p : {std::make_pair(150, 360), std::make_pair(1130, 360),
                                std::make_pair(640, 80), std::make_pair(640, 640)})
                   EXPECT_TRUE(IsColour(f.At(p.first, p.second), 200, 40, 160))
                       << p.first << "," << p.second;
                 // A 960 x 540 panel centred in 1280 x 720 covers columns 160 to 1120 and rows 90
                 // to 630. These probes lie 20 pixels inside its edges, the ones above 10 pixels
                 // outside.
                 for (auto p : {std::make_pair(180, 360), std::make_pair(1100, 360),
                                std::make_pair(400, 110), std::make_pair(640, 610)})
                   EXPECT_LT(f.Brightness(p.first, p.second), 90) << p.first << "," << p.second;
                 // The grown "resume" word around (690, 260).
                 int bright = 0;
                 // Counts bright pixels over an area because letters leave gaps, where a single
                 // probe could miss the word.
                 for (int y = 232; y < 290; ++y)
                   for (int x = 530; x < 850; ++x) bright += f.Brightness(x, y) > 200;
                 EXPECT_GT(bright, 300);
               })
      .Tap(DOWN)
      .Tap(ENTER)
      .Capture("pause_instructions",
               [](const CapturedFrame &f) {
                 EXPECT_EQ(Pause().page, PAUSE_PAGE_INSTRUCTIONS);
                 // The 853 x 480 page's title, where the bare panel is dark.
                 int bright = 0;
                 // Centred, the page starts near column 213 and row 120, so this area lies in its
                 // upper left part.
                 for (int y = 145; y < 176; ++y)
                   for (int x = 245; x < 500; ++x) bright += f.Brightness(x, y) > 200;
                 EXPECT_GT(bright, 300);
                 // Column 190 lies between the panel's edge at 160 and the page's at about 213, so
                 // the bare panel must still show there.
                 EXPECT_LT(f.Brightness(190, 360), 90);
                 EXPECT_TRUE(IsColour(f.At(150, 360), 200, 40, 160));
               })
      .Tap(ESCAPE)
      .Tap(DOWN)
      .Tap(ENTER)
      .Do("Enter opens the options without switching the sound",
          [] {
            // The same Enter must not reach the options screen as well: its first item is the
            // sound, and a second use of the key would switch it off at once.
            EXPECT_EQ(Pause().page, PAUSE_PAGE_OPTIONS);
            EXPECT_TRUE(gOptionsLoaded);
            EXPECT_FALSE(Settings().soundOff);
            EXPECT_FLOAT_EQ(gVolume, 1.0f);
          })
      .Tap(DOWN)
      .Capture("options_volume5", [](const CapturedFrame &f) { EXPECT_EQ(LitVolumeBoxes(f), 5); });
  // The loops add steps to the script and press nothing yet; the presses come in this order when
  // Run plays it.
  for (int i = 0; i < 3; ++i) s.Tap(LEFT);
  s.Capture("options_volume2", [](const CapturedFrame &f) {
     EXPECT_EQ(LitVolumeBoxes(f), 2);
   }).Do("three levels down", [] {
    EXPECT_EQ(Settings().volumeLevel, 2);
    // The volume is the level over five: 2 / 5 = 0.4.
    EXPECT_FLOAT_EQ(gVolume, 0.4f);
  });
  // From 2 the presses give 1, 0 and 0 again; the last one has nothing left to lower.
  for (int i = 0; i < 3; ++i) s.Tap(LEFT);
  s.Capture("options_volume0", [](const CapturedFrame &f) {
     EXPECT_EQ(LitVolumeBoxes(f), 0);
   }).Do("the sixth Left stops at silence", [] {
    EXPECT_EQ(Settings().volumeLevel, 0);
    EXPECT_EQ(gVolume, 0.0f);
  });
  // Five presses reach 5 only if the surplus Left was dropped. Had it been counted below zero,
  // they would end at 4.
  for (int i = 0; i < 5; ++i) s.Tap(RIGHT);
  s.Do("five Right presses are full volume again",
       [] {
         EXPECT_EQ(Settings().volumeLevel, 5);
         EXPECT_EQ(gVolume, 1.0f);
       })
      .Tap(LEFT)
      .Tap(LEFT)
      .Tap(UP)
      .Tap(ENTER)
      .Do("sound off",
          [] {
            // Two Lefts have brought the level to 3, and Up goes from the volume back to the sound
            // item before Enter.
            EXPECT_TRUE(Settings().soundOff);
            EXPECT_EQ(gVolume, 0.0f);
          })
      .Tap(DOWN)
      .Tap(RIGHT)
      .Tap(LEFT)
      .Do("the volume does not move while the sound is off",
          [] {
            // The stored level is still the 3 from before, while the volume in use is 0: switching
            // the sound off does not overwrite the setting.
            EXPECT_EQ(Settings().volumeLevel, 3);
            EXPECT_EQ(gVolume, 0.0f);
          })
      .Tap(UP)
      .Tap(ENTER)
      .Capture("options_sound_on", [](const CapturedFrame &f) { EXPECT_EQ(LitVolumeBoxes(f), 5); })
      .Do("sound on is full volume, and the bar says so",
          [] {
            // Switching on sets the top level and does not bring back the earlier 3, so the
            // setting and the bar have to follow the volume.
            EXPECT_FALSE(Settings().soundOff);
            EXPECT_EQ(gVolume, 1.0f);
            EXPECT_EQ(Settings().volumeLevel, 5);
          })
      .Tap(DOWN)
      .Tap(DOWN)
      .Tap(ENTER)
      .Do("", [] { TestSetCursor(1500, 300); })
      .Wait(5)
      .Capture("options_full_screen",
               [](const CapturedFrame &f) {
                 EXPECT_TRUE(Settings().fullScreen);
                 // Fatal, because the probes below reach column 1918 and row 1078 and have no
                 // meaning in a smaller frame.
                 ASSERT_EQ(f.width, 1920);
                 ASSERT_EQ(f.height, 1080);
                 // The mission's 1280 x 720 picture covers the whole screen ...
                 for (auto p : {std::make_pair(1, 1), std::make_pair(1918, 1),
                                std::make_pair(1, 1078), std::make_pair(1918, 1078)})
                   EXPECT_TRUE(IsColour(f.At(p.first, p.second), 200, 40, 160))
                       << p.first << "," << p.second;
                 // ... the 853 x 480 options background sits in its middle, scaled by 1.5 ...
                 EXPECT_LT(f.Brightness(330, 540), 90);
                 // Scaled by 1.5 the background is about 1280 wide and covers columns 320 to 1600,
                 // so 330 and 1590 are just inside. The menu's panel would reach from 240 to 1680,
                 // and 170 and 1750 lie outside that too.
                 EXPECT_TRUE(IsColour(f.At(170, 540), 200, 40, 160));
                 EXPECT_LT(f.Brightness(1590, 540), 90);
                 EXPECT_TRUE(IsColour(f.At(1750, 540), 200, 40, 160));
                 // ... and the cursor's centre is drawn under the mouse.
                 int x = 0, y = 0;
                 // The cursor was put at window pixel 1500, 300. The game reads it in its 1280 x
                 // 720 picture, so both are divided by 1.5: 1000 and 200.
                 TRInputGetCursorPosition(&x, &y);
                 EXPECT_EQ(x, 1000);
                 EXPECT_EQ(y, 200);
               })
      .Tap(ENTER)
      .Wait(3)
      .Capture("options_windowed",
               [](const CapturedFrame &f) {
                 // Enter on the same item switches back. The frame size and the scale have to
                 // return together, or positions would still be converted for full screen.
                 EXPECT_FALSE(Settings().fullScreen);
                 EXPECT_EQ(f.width, 1280);
                 EXPECT_EQ(f.height, 720);
                 EXPECT_FLOAT_EQ(gTRSysScaleX, 1.0f);
               })
      .Tap(ESCAPE)
      .Do("Escape closes the options and keeps the game paused",
          [] {
            EXPECT_EQ(Pause().page, PAUSE_PAGE_NONE);
            // Closing has to release the screen's pictures and clear the pointers to them, while
            // the pause around it stays.
            EXPECT_FALSE(gOptionsLoaded);
            EXPECT_EQ(gOptionsRecords[0].texture, nullptr);
            EXPECT_EQ(gGamePaused, 1);
          })
      .Tap(ESCAPE)
      .Do("Escape on the bare menu resumes", [] { EXPECT_EQ(gGamePaused, 0); })
      .Tap(ESCAPE)
      .Do("paused again on the first entry",
          [] {
            EXPECT_EQ(gGamePaused, 1);
            // The options were the last entry used, so each new pause starts on the first entry
            // again.
            EXPECT_EQ(Pause().selection, PAUSE_RESUME);
            // Empties the log. The wait for the restart ends at the first log entry, and an old
            // one would end it at once.
            TakeStandInLog();
          })
      .Tap(UP)
      .Tap(UP)
      .Tap(ENTER)
      .Then("restart after a second of fade",
            [&](int poll) {
              // Keeps the latest poll count and gives up after 120, so a restart that never comes
              // fails in the next step instead of holding the loop.
              restartFrames = poll;
              return !gStandIn.log.empty() || poll > 120;
            })
      .Do("the mission restarted in place, unpaused",
          [&] {
            // One second at 60 frames a second, with two frames to spare on either side.
            EXPECT_GE(restartFrames, 58);
            EXPECT_LE(restartFrames, 62);
            // A restart unloads and loads the mission again without the free that leaving it logs
            // below.
            EXPECT_EQ(TakeStandInLog(), (std::vector<std::string>{"unload", "load", "init"}));
            EXPECT_EQ(gGamePaused, 0);
            EXPECT_FALSE(Pause().restarting);
            // The fade has to be cleared with the restart, or the new run would begin under the
            // overlay.
            EXPECT_EQ(gPauseFade.transparency, 0.0f);
          })
      .Tap(ESCAPE)
      .Tap(UP)
      .Tap(ENTER)
      .Do("the quit question opens on no",
          [] {
            // A single Up from resume wraps to quit, the last entry.
            EXPECT_EQ(Pause().selection, PAUSE_QUIT);
            EXPECT_EQ(Pause().page, PAUSE_PAGE_QUIT);
            EXPECT_EQ(Pause().quitChoice, QUIT_CHOICE_NO);
          })
      .Wait(20)
      .Capture("quit_confirmation",
               [](const CapturedFrame &f) {
                 EXPECT_TRUE(IsColour(f.At(150, 360), 200, 40, 160));
                 EXPECT_LT(f.Brightness(240, 360), 90);
                 // The chosen word is grown to about 120 and gets a tolerance, the other rests at
                 // exactly 100.
                 EXPECT_NEAR(gQuitWords[QUIT_CHOICE_NO].scaleX, 120.0f, 1.5f);
                 EXPECT_FLOAT_EQ(gQuitWords[QUIT_CHOICE_YES].scaleX, 100.0f);
               })
      .Tap(ENTER)
      .Do("no closes it",
          [] {
            // Answering no drops only the question. The menu stays open on quit, so the next Enter
            // asks again and Left moves from no to yes.
            EXPECT_EQ(Pause().page, PAUSE_PAGE_NONE);
            EXPECT_FALSE(gQuitConfirmLoaded);
            EXPECT_EQ(gGamePaused, 1);
          })
      .Tap(ENTER)
      .Tap(LEFT)
      .Tap(ENTER)
      .WaitFor(
          "the level select", [] { return gGameStateCurr == GS_LEVEL_SELECT; }, 2)
      .Do("yes left the mission for the level select", [] {
        // The earlier check emptied the log, so these two entries come from the quit alone: free
        // first, then unload.
        EXPECT_EQ(TakeStandInLog(), (std::vector<std::string>{"free", "unload"}));
        EXPECT_EQ(gGamePaused, 0);
        EXPECT_FALSE(ScreenIsOpen(&gQuitScreen));
        // The Enter that answered yes must not also count as a choice on the level select it leads
        // to.
        EXPECT_FALSE(Levels().chosen);
      });
  EXPECT_TRUE(s.Run(GS_MISSION_1));
}

}  // namespace
