/*******************************************************************************
 * LoopScript.h - what the screen tests share: a script of keys, waits and
 * checks played through the game's real state loop, one step at a time at the
 * end of each frame, with captured frames read back; and a stand-in mission.
 *
 * Needs:  EngineTestSupport (scripted keys and mouse, the engine window, Rgb),
 *         GameStates (the loop, its frameDone place, the state table),
 *         SDL2_image (reading captured frames back).
 *
 * Steps run from the loop's frameDone place, so what a step sets (keys, the
 * cursor) is what the next frame's input update reads, and what it checks is
 * what the frame just finished left behind.
 ******************************************************************************/
#ifndef LOOP_SCRIPT_H
#define LOOP_SCRIPT_H

#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "shell/GameObject.h"
#include "shell/GameStates.h"

/* ---- captured frames ------------------------------------------------------ */

struct CapturedFrame {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba; /* top row first */
  using Rgb = ::Rgb;
  Rgb At(int x, int y) const;
  /* The brightest of r, g, b at a pixel. */
  int Brightness(int x, int y) const;
};

/* Reads a PNG or JPEG file into a frame (empty when it cannot be read). */
CapturedFrame ReadPicture(const std::string &path);

/* ---- the script ----------------------------------------------------------- */

class LoopScript {
 public:
  /* A step is polled once per frame end (poll counts from 0) until it
     answers true; the next step is then polled at once. */
  using Step = std::function<bool(int poll)>;

  LoopScript &Then(const std::string &name, Step step);
  /* Runs once. */
  LoopScript &Do(const std::string &name, std::function<void()> action);
  /* Down for one frame, then up for one frame. */
  LoopScript &Tap(unsigned key);
  /* Several keys down together for one frame, then up. */
  LoopScript &TapTogether(std::vector<unsigned> keys);
  /* Down from the next frame on / up from the next frame on. */
  LoopScript &Press(unsigned key);
  LoopScript &Release(unsigned key);
  LoopScript &Wait(int frames);
  /* Waits until the condition holds, at most maxFrames (a failure then). */
  LoopScript &WaitFor(const std::string &what, std::function<bool()> condition, int maxFrames);
  /* Captures the next frame and hands it to the check; name is kept as a PNG
     in $VEXLOR_KEEP_FRAMES when that is set. */
  LoopScript &Capture(const std::string &name, std::function<void(const CapturedFrame &)> check);

  /* Plays the script through RunGameStateLoop from the given state; asks for
     GS_QUIT when it is done or after maxFrames frames. True when every step
     ran. */
  bool Run(GameStateId first, int maxFrames = 20000);

  /* Frames run so far by Run. */
  int Frames() const { return frames_; }

 private:
  struct Named {
    std::string name;
    Step step;
  };
  void Poll();
  static void FrameDone();
  std::vector<Named> steps_;
  size_t current_ = 0;
  int poll_ = 0;
  int frames_ = 0;
  int maxFrames_ = 0;
};

/* ---- the state table ------------------------------------------------------ */

/* Saves the state table and the loop's places, and puts them back when it
   goes out of scope, so a test can install stand-in rows. */
class ScopedStateTable {
 public:
  ScopedStateTable();
  ~ScopedStateTable();

 private:
  StateCallbacks table_[GS_STATE_TABLE_SIZE];
  StateLoopSteps steps_;
};

/* ---- a stand-in mission --------------------------------------------------- */

/* A mission state that draws one flat-coloured picture over the whole
   window around its camera (and the game's cursor when asked), logs its
   callbacks, and stops its own frame counter while the game is paused. */
struct StandInMission {
  float cameraX = 0.0f, cameraY = 0.0f;   /* set by its init                 */
  unsigned char r = 200, g = 40, b = 160; /* the picture's colour            */
  bool drawCursor = false;
  const char *musicPath = nullptr; /* started in load, stopped in free */
  std::vector<std::string> log;    /* "load", "init", ..., no frames  */
  int unpausedUpdates = 0;
  int frameDelayMs = 0;           /* each update waits this long (sound tests run in real time) */
  StateCallback onDraw = nullptr; /* called at the end of its draw   */
};

extern StandInMission gStandIn;

/* The stand-in's row; install it with gStateTable[GS_MISSION_1] = ... */
StateCallbacks StandInMissionRow();

/* The log entries since the last call. */
std::vector<std::string> TakeStandInLog();

#endif
