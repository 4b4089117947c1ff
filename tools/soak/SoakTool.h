/*******************************************************************************
 * SoakTool.h - vexlor-soak: the two runs the tool offers and their options
 *
 * Owns:   SoakOptions, the run entry points.
 * Needs:  nothing.
 * Sections: options, runs.
 ******************************************************************************/
#ifndef SOAK_TOOL_H
#define SOAK_TOOL_H

/* ---- options ------------------------------------------------------------------ */
struct SoakOptions {
  long frames;             /* the soak: frames to run                          */
  unsigned long long seed; /* the soak: the stream's seed                      */
  bool everyScreen;        /* the soak: fail when a screen got no frame        */
  bool quick;              /* the soak: stays on a screen an eighth as long    */
  int cycles;              /* the state cycles: how many (0: run the soak)     */
  int fault;               /* SOAK_FAULT_*: a fault made on purpose            */
  long drawEvery;          /* draw every Nth frame (the game runs the same)    */
  const char *tracePath;   /* the game's trace of every frame, or null         */
};

/* Faults the tool can make on purpose, so that its own test sees each check
   catch one: an OpenGL error after frame 20, a texture loaded at the title's
   first frame and never released, no key pressed on the title menu. */
enum { SOAK_FAULT_NONE, SOAK_FAULT_GL_ERROR, SOAK_FAULT_LEAK, SOAK_FAULT_STUCK };

/* ---- runs ----------------------------------------------------------------------- */

/* The soak (SoakRun.cpp). Returns the exit status: 0 when nothing failed. */
int RunSoak(const SoakOptions *options);

/* The state cycles (SoakCycles.cpp). Returns the exit status. */
int RunStateCycles(const SoakOptions *options);

#endif
