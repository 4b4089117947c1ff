/*******************************************************************************
 * LoopScript.cpp - the frame-by-frame script player, captured frames, the
 * saved state table and the stand-in mission of the screen tests.
 *
 * Needs:  EngineTestSupport, GameStates, GameObject, Audio, Cursor,
 *         SDL2_image, GoogleTest (failures).
 ******************************************************************************/
#include "LoopScript.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "EngineTestSupport.h"
#include "TREngine.h"
#include "shell/Audio.h"
#include "shell/Cursor.h"

/* ---- captured frames ------------------------------------------------------ */

CapturedFrame::Rgb CapturedFrame::At(int x, int y) const {
  // Outside the picture each channel is -1, which no real pixel can have, so a check at a wrong
  // position does not pass as black. Brightness then gives -1 too.
  if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
  const unsigned char *p = &rgba[((size_t)y * width + x) * 4];
  return {p[0], p[1], p[2]};
}

int CapturedFrame::Brightness(int x, int y) const {
  Rgb c = At(x, y);
  int m = c.r > c.g ? c.r : c.g;
  return m > c.b ? m : c.b;
}

CapturedFrame ReadPicture(const std::string &path) {
  CapturedFrame frame;
  SDL_Surface *loaded = IMG_Load(path.c_str());
  if (!loaded) return frame;
  // Converting first means the copy below can count on four bytes per pixel in the order r, g, b,
  // a, whatever format the file was decoded to.
  SDL_Surface *surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!surface) return frame;
  frame.width = surface->w;
  frame.height = surface->h;
  frame.rgba.resize((size_t)frame.width * frame.height * 4);
  // Copied row by row because a surface's pitch may be larger than width * 4; the frame itself is
  // packed without padding, as At expects.
  for (int row = 0; row < frame.height; ++row)
    memcpy(&frame.rgba[(size_t)row * frame.width * 4],
           (unsigned char *)surface->pixels + row * surface->pitch, (size_t)frame.width * 4);
  SDL_FreeSurface(surface);
  return frame;
}

/* ---- the script ----------------------------------------------------------- */

static LoopScript *sRunning = nullptr;

// Only stores the step; nothing is played until Run. Returning the script lets calls be chained.
LoopScript &LoopScript::Then(const std::string &name, Step step) {
  steps_.push_back({name, step});
  return *this;
}

LoopScript &LoopScript::Do(const std::string &name, std::function<void()> action) {
  return Then(name, [action](int) {
    action();
    return true;
  });
}

// Poll 0 puts the keys down for the next frame, poll 1 lets them go for the frame after, and poll
// 2 ends the step once that frame has seen them up. Two taps of one key in a row therefore stay
// two separate presses.
LoopScript &LoopScript::TapTogether(std::vector<unsigned> keys) {
  return Then("tap", [keys](int poll) {
    for (unsigned key : keys) TestSetKey(key, poll == 0);
    return poll >= 2;
  });
}

LoopScript &LoopScript::Tap(unsigned key) { return TapTogether({key}); }

LoopScript &LoopScript::Press(unsigned key) {
  return Then("press", [key](int) {
    TestSetKey(key, true);
    return true;
  });
}

LoopScript &LoopScript::Release(unsigned key) {
  return Then("release", [key](int) {
    TestSetKey(key, false);
    return true;
  });
}

// Wait(3) answers false at polls 0, 1 and 2 and true at poll 3, so three frames pass. Wait(0)
// passes at once.
LoopScript &LoopScript::Wait(int frames) {
  return Then("wait", [frames](int poll) { return poll >= frames; });
}

LoopScript &LoopScript::WaitFor(const std::string &what, std::function<bool()> condition,
                                int maxFrames) {
  // The condition is tested before the limit, so one that comes true on the last poll still
  // passes. A time-out records a failure but ends the step, and the script goes on with the steps
  // after it.
  return Then("wait for " + what, [what, condition, maxFrames](int poll) {
    if (condition()) return true;
    if (poll >= maxFrames) {
      ADD_FAILURE() << "still waiting for " << what << " after " << maxFrames << " frames";
      return true;
    }
    return false;
  });
}

LoopScript &LoopScript::Capture(const std::string &name,
                                std::function<void(const CapturedFrame &)> check) {
  // The process id keeps test programs that run at the same time from overwriting each other's
  // captures.
  std::string path = "/tmp/vexlor-frame-" + std::to_string(getpid()) + "-" + name + ".png";
  return Then("capture " + name, [name, path, check](int poll) {
    // The request only takes effect on the next frame, so poll 0 asks for it and poll 1, after
    // that frame, reads the file.
    if (poll == 0) {
      TRGfxCaptureNextFrame(path.c_str());
      return false;
    }
    CapturedFrame frame = ReadPicture(path);
    EXPECT_GT(frame.width, 0) << "frame " << name << " was not captured";
    if (frame.width > 0) check(frame);
    // The copy has to be made before the unlink below removes the capture.
    const char *keep = getenv("VEXLOR_KEEP_FRAMES");
    if (keep && *keep) {
      std::string copy = std::string("cp '") + path + "' '" + keep + "/" + name + ".png'";
      (void)!system(copy.c_str());
    }
    unlink(path.c_str());
    return true;
  });
}

// Goes on through the steps until one answers false, so steps that finish at once share a frame
// end: Press, Do and the first poll of a Wait can all happen in one call. The poll count starts
// again from 0 for each step.
void LoopScript::Poll() {
  while (current_ < steps_.size()) {
    if (!steps_[current_].step(poll_++)) return;
    current_ += 1;
    poll_ = 0;
  }
}

// The loop's callback carries no object, so sRunning tells which script to advance. Being done is
// tested before the frame limit, so a script that ends exactly on its last allowed frame passes.
void LoopScript::FrameDone() {
  LoopScript *self = sRunning;
  if (!self) return;
  self->frames_ += 1;
  self->Poll();
  if (self->current_ >= self->steps_.size()) {
    gGameStateNext = GS_QUIT;
  } else if (self->frames_ >= self->maxFrames_) {
    ADD_FAILURE() << "the script stopped at \"" << self->steps_[self->current_].name << "\" after "
                  << self->frames_ << " frames";
    gGameStateNext = GS_QUIT;
  }
}

// The counters start again but the steps are kept, so the same script can be run more than once.
bool LoopScript::Run(GameStateId first, int maxFrames) {
  current_ = 0;
  poll_ = 0;
  frames_ = 0;
  maxFrames_ = maxFrames;
  TRInputReset();
  // Keys are let go before the first Poll, since the opening steps may already press some.
  TestReleaseAllKeys();
  sRunning = this;
  StateCallback savedFrameDone = gStateLoopSteps.frameDone;
  gStateLoopSteps.frameDone = FrameDone;
  gGameStatePrev = gGameStateCurr = gGameStateNext = first;
  // A Tap as the first step is thus down in the very first frame. If every step finishes here,
  // FrameDone asks for GS_QUIT at the end of that frame.
  Poll(); /* steps that set up the first frame */
  RunGameStateLoop();
  gStateLoopSteps.frameDone = savedFrameDone;
  /* The OpenGL driver gives back the storage of textures deleted since the
     last frame (the states just left released theirs) only when the next
     frame is presented; without one the sanitizer build's leak checker
     counts that storage as lost at the exit. */
  TestBeginFrame();
  TestEndFrame();
  sRunning = nullptr;
  TestReleaseAllKeys();
  // A WaitFor that timed out or a failed check still counts as played; those show up as GoogleTest
  // failures, not in this answer.
  return current_ >= steps_.size();
}

/* ---- the state table ------------------------------------------------------ */

ScopedStateTable::ScopedStateTable() {
  // The rows are copied by value, so a test may overwrite any of them before the destructor writes
  // them all back.
  for (int i = 0; i < GS_STATE_TABLE_SIZE; ++i) table_[i] = gStateTable[i];
  steps_ = gStateLoopSteps;
}

ScopedStateTable::~ScopedStateTable() {
  for (int i = 0; i < GS_STATE_TABLE_SIZE; ++i) gStateTable[i] = table_[i];
  gStateLoopSteps = steps_;
}

/* ---- a stand-in mission --------------------------------------------------- */

StandInMission gStandIn;

static Archetype sStandInRecord = {};
static GameObject sStandInPicture = {};
static Sound *sStandInMusic = nullptr;

static void StandInLoad() {
  gStandIn.log.push_back("load");
  const unsigned char pixel[4] = {gStandIn.r, gStandIn.g, gStandIn.b, 255};
  // One texel is enough for a flat colour: the quad is stretched to 1280 by 720 in StandInInit.
  // The colour is read here, so a change to r, g or b shows only after the next load.
  sStandInRecord.texture = TRGfxTextureLoadFromMemory(pixel, 1, 1);
  sStandInRecord.mesh = BuildQuadMesh(1.0f);
  if (gStandIn.musicPath) StartMusic(&sStandInMusic, gStandIn.musicPath);
}

static void StandInInit() {
  gStandIn.log.push_back("init");
  SetUpGameObject(&sStandInPicture, &sStandInRecord, 1280.0f, 720.0f);
  TRGfxSetCamPosition(gStandIn.cameraX, gStandIn.cameraY);
}

static void StandInUpdate() {
  // The delay applies while paused as well; only the counter below stops.
  if (gStandIn.frameDelayMs > 0) SDL_Delay((Uint32)gStandIn.frameDelayMs);
  if (!gGamePaused) gStandIn.unpausedUpdates += 1;
}

static void StandInDraw() {
  // Placed at the same position that init gives the camera, so the picture covers the window
  // wherever the mission is. The cursor comes after it to lie on top, and onDraw last, when the
  // whole picture is there to be looked at.
  BuildObjectTransformAt(&sStandInPicture, gStandIn.cameraX, gStandIn.cameraY);
  DrawGameObject(&sStandInPicture);
  if (gStandIn.drawCursor) DrawGameCursor(nullptr);
  if (gStandIn.onDraw) gStandIn.onDraw();
}

static void StandInFree() {
  gStandIn.log.push_back("free");
  // musicPath is tested again here, so it must stay set from load to free for the music to be
  // stopped.
  if (gStandIn.musicPath) StopMusic(&sStandInMusic);
}

static void StandInUnload() {
  gStandIn.log.push_back("unload");
  FreeArchetype(&sStandInRecord);
}

// The order is that of the fields in StateCallbacks: load, init, update, draw, free, unload.
StateCallbacks StandInMissionRow() {
  return StateCallbacks{StandInLoad, StandInInit, StandInUpdate,
                        StandInDraw, StandInFree, StandInUnload};
}

std::vector<std::string> TakeStandInLog() {
  // Copied before clearing, so each call hands over only what was logged since the one before.
  std::vector<std::string> log = gStandIn.log;
  gStandIn.log.clear();
  return log;
}
