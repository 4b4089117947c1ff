/*******************************************************************************
 * DrawBench.cpp - vexlor-drawbench: times the engine's sprite drawing
 *
 * Owns:   nothing beyond the run.
 * Needs:  TREngine only (no game code), a display (Xvfb will do).
 * Sections: the scene, drawing, timing, the command line.
 *
 * Each frame draws what a busy mission frame draws, every sprite with the
 * game's eight drawing steps (blend mode, render mode, position, tint,
 * texture, transparency, transform, mesh): a grid of large textured squares
 * (the background and walls; most lie outside the window, as in a mission)
 * and the guards' vision cones, 180 translucent strips 7 units wide each.
 * The camera drifts a little every frame. Prints the mean and median
 * milliseconds per frame, clear to buffer swap, and the processor time a
 * frame costs: the drawing thread's own and the whole process's (the
 * software renderer's threads included), which a busy machine disturbs less
 * than the wall clock.
 *
 *   vexlor-drawbench [--frames N] [--sprites N] [--strips N] [--batch]
 *   e.g. xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/vexlor-drawbench
 *        taskset -c 0,1 ... (the same on two cores)
 ******************************************************************************/
#include <algorithm>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <vector>

#include "TREngine.h"

/* ---- the scene ------------------------------------------------------------ */
#define BENCH_SQUARE 500.0f
#define BENCH_STRIPS_PER_CONE 180
#define BENCH_STRIP_WIDTH 7.0f

typedef struct BenchScene {
  TRGfxVertexList *quad;
  TRGfxTexture *squareTexture, *coneTexture;
  std::vector<TRMtx33> squares, strips;
} BenchScene;

/* The unit quad every game sprite uses. */
static TRGfxVertexList *BuildQuad(void) {
  TRGfxTriAdd(-0.5f, -0.5f, 0xFFFFFFFF, 0, 1, 0.5f, -0.5f, 0xFFFFFFFF, 1, 1, -0.5f, 0.5f,
              0xFFFFFFFF, 0, 0);
  TRGfxTriAdd(0.5f, -0.5f, 0xFFFFFFFF, 1, 1, 0.5f, 0.5f, 0xFFFFFFFF, 1, 0, -0.5f, 0.5f, 0xFFFFFFFF,
              0, 0);
  return TRGfxMeshEnd();
}

/* A size x size picture with a pattern, partly translucent when asked. */
static TRGfxTexture *BuildTexture(int size, int translucent) {
  std::vector<unsigned char> rgba((size_t)size * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      unsigned char *p = &rgba[((size_t)y * size + x) * 4];
      p[0] = (unsigned char)(x * 255 / size);
      p[1] = (unsigned char)(y * 255 / size);
      p[2] = (unsigned char)(((x / 8 + y / 8) & 1) ? 200 : 60);
      p[3] = translucent ? (unsigned char)(255 - x * 200 / size) : 255;
    }
  return TRGfxTextureLoadFromMemory(rgba.data(), size, size);
}

/* Squares on a grid of 500-unit steps around the origin, as the background
   lays them out; strips fanned out from guards around the window's centre. */
static void BuildScene(BenchScene *scene, int squareCount, int stripCount) {
  scene->quad = BuildQuad();
  scene->squareTexture = BuildTexture(128, 0);
  scene->coneTexture = BuildTexture(64, 1);
  int side = (int)ceil(sqrt((double)squareCount));
  for (int i = 0; i < squareCount; ++i) {
    float x = (float)(i % side - side / 2) * BENCH_SQUARE;
    float y = (float)(i / side - side / 2) * BENCH_SQUARE;
    TRMtx33 m;
    TRMtx33Scale(&m, BENCH_SQUARE, BENCH_SQUARE);
    TRMtx33TransApply(&m, &m, x, y);
    scene->squares.push_back(m);
  }
  for (int i = 0; i < stripCount; ++i) {
    int guard = i / BENCH_STRIPS_PER_CONE, ray = i % BENCH_STRIPS_PER_CONE;
    float gx = (float)(guard % 3 - 1) * 380.0f, gy = (float)(guard / 3 % 2) * 300.0f - 150.0f;
    float facing = (float)guard * 1.1f;
    float a = facing + (-45.0f + 0.5f * (float)ray) * 3.1415f / 180.0f;
    float len = 200.0f + (float)((ray * 37) % 150); /* walls cut some rays short */
    float c = cosf(a), s = sinf(a);
    /* translation(guard) x rotation(a) x scale(len, 7) offset by len / 2 */
    TRMtx33 m = {{{c * len, -s * BENCH_STRIP_WIDTH, gx + c * len * 0.5f},
                  {s * len, c * BENCH_STRIP_WIDTH, gy + s * len * 0.5f},
                  {0, 0, 1}}};
    scene->strips.push_back(m);
  }
}

static void FreeScene(BenchScene *scene) {
  TRGfxMeshFree(scene->quad);
  TRGfxTextureUnload(scene->squareTexture);
  TRGfxTextureUnload(scene->coneTexture);
}

/* ---- drawing -------------------------------------------------------------- */

/* One sprite with the game's eight steps. */
static void DrawSprite(const BenchScene *scene, TRGfxTexture *texture, float transparency,
                       const TRMtx33 *m) {
  TRGfxSetBlendMode(TR_BLEND_ALPHA);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxSetPosition(0, 0);
  TRGfxSetTintColor(1, 1, 1, 1);
  TRGfxTextureSet(texture, 0, 0);
  TRGfxSetTransparency(transparency);
  TRGfxSetTransform(m);
  TRGfxMeshDraw(scene->quad, TR_DRAW_TRIANGLES);
}

/* The same run of sprites as one batch. */
static void DrawBatch(const BenchScene *scene, TRGfxTexture *texture, float transparency,
                      const std::vector<TRMtx33> &transforms) {
  TRGfxSetBlendMode(TR_BLEND_ALPHA);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxSetTintColor(1, 1, 1, 1);
  TRGfxTextureSet(texture, 0, 0);
  TRGfxSetTransparency(transparency);
  TRGfxBatchBegin(scene->quad, TR_DRAW_TRIANGLES);
  for (const TRMtx33 &m : transforms) TRGfxBatchAdd(&m);
  TRGfxBatchEnd();
}

static void DrawFrame(const BenchScene *scene, int frame, int batched) {
  TRGfxSetCamPosition(100.0f * sinf((float)frame * 0.05f), 60.0f * cosf((float)frame * 0.05f));
  TRGfxStart();
  if (batched) {
    DrawBatch(scene, scene->squareTexture, 1.0f, scene->squares);
    DrawBatch(scene, scene->coneTexture, 0.2f, scene->strips);
  } else {
    for (const TRMtx33 &m : scene->squares) DrawSprite(scene, scene->squareTexture, 1.0f, &m);
    for (const TRMtx33 &m : scene->strips) DrawSprite(scene, scene->coneTexture, 0.2f, &m);
  }
  TRGfxEnd();
}

/* ---- timing --------------------------------------------------------------- */

/* Processor seconds used so far by one clock (thread or process). */
static double CpuSeconds(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

/* ---- the command line ----------------------------------------------------- */
int main(int argc, char **argv) {
  int frames = 300, squares = 2200, strips = 1080, batched = 0;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--frames") && i + 1 < argc) frames = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--sprites") && i + 1 < argc) squares = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--strips") && i + 1 < argc) strips = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--batch")) batched = 1;
    else {
      fprintf(stderr, "usage: %s [--frames N] [--sprites N] [--strips N] [--batch]\n", argv[0]);
      return 2;
    }
  }
  if (!TRSysInit(nullptr, 1, 1280, 720, 0, 0, nullptr)) {
    fprintf(stderr, "vexlor-drawbench: no window (is there a display?)\n");
    return 1;
  }
  TRGfxSetBackgroundColor(0, 0, 0);
  BenchScene scene;
  BuildScene(&scene, squares, strips);
  for (int f = 0; f < 20; ++f) DrawFrame(&scene, f, batched); /* warm-up: shader variants */
  std::vector<double> times;
  double threadStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
  double processStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  for (int f = 0; f < frames; ++f) {
    double start = TRGetTime(nullptr);
    DrawFrame(&scene, f, batched);
    times.push_back((TRGetTime(nullptr) - start) * 1000.0);
    TRSysUpdate();
  }
  double threadMs = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart) * 1000.0;
  double processMs = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart) * 1000.0;
  double sum = 0;
  for (double t : times) sum += t;
  int n = frames > 0 ? frames : 1;
  printf(
      "%d sprites, %d strips, %s, %d frames: mean %.2f, median %.2f ms/frame; "
      "processor %.2f ms/frame drawing thread, %.2f ms/frame all threads\n",
      squares, strips, batched ? "batched" : "one draw each", frames, sum / n, Median(times),
      threadMs / n, processMs / n);
  FreeScene(&scene);
  TRSysExit();
  return 0;
}
