/*******************************************************************************
 * TRGraphics.cpp - Tavrel Engine: the render core, the bottom graphics layer
 *
 * Owns:   the OpenGL context on the engine's window, the two GPU programs
 *         (colour and texture) and the active render mode, the per-program
 *         colour state (tint, transparency, blend colour), the blend mode,
 *         projection and view, the frame's clear, end and buffer swap (and
 *         whether a frame draws), the renderer error check and the halt
 *         report; per program its locations, the values its uniforms hold
 *         and its stored world matrix; each mode's plain twin program and the
 *         choice between the two at every draw; the state tracker, the record
 *         of the OpenGL state the engine set (program, blend, texture, array
 *         buffer, vertex arrays, viewport, alpha test, scissor), and the one
 *         vertex array set-up every draw uses.
 * Needs:  GLEW, SDL2 (context, buffer swap), TRSystem (window, scale
 *         factors), TRGfxCamera (position and design size, for the view and
 *         the projection). Nothing of the graphics layers above it: they call
 *         down into it (see TRGfxInternal.h).
 * Sections: module state, shader sources, error reports, program locations
 *           and uniform values, the world matrix, the state tracker, vertex
 *           arrays, start-up and shutdown, frames, render mode and state,
 *           projection and view, the tracker against OpenGL.
 *
 * A sprite's draw is a handful of calls: locations are looked up once when a
 * program is linked, the setters' values reach the program that draws at its
 * draw and only when they differ from what it holds, the world matrix once
 * per draw, and a binding only when it changes.
 ******************************************************************************/
#include "TRGraphics.h"

#include <SDL.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TRSystem.h"
#include "graphics/TRGfxInternal.h"
#include "system/TRSysInternal.h"

/* ---- module state ------------------------------------------------------------ */
unsigned int Shader::programs[3] = {0, 0, 0};
int Shader::renderMode = TR_RENDER_NONE;

static SDL_GLContext sContext = nullptr;
/* Drawing asked for (TRGfxSetDrawing) and whether the running frame draws
   (every draw call, clear and swap asks it). */
static int sDrawingOn = 1;
static int sFrameDrawn = 1;
/* The frame's clear waits for the frame's first draw (or its end), so that
   a caller whose first draws cover the whole window can leave it out
   (TRGfxSkipFrameClear). It clears with the background colour the frame
   began with, whatever the colour is set to meanwhile. */
static int sClearPending = 0;
/* The frame's clear colour, glClearColor's as set (the bars beside the
   picture are always black). */
static float sBackground[4] = {1.0f, 1.0f, 1.0f, 1.0f};
static float sFrameBackground[4] = {1.0f, 1.0f, 1.0f, 1.0f};
static void ClearIfPending(void);

/* Where error reports say the check is. */
static const char *TR_GFX_FILE = "..\\..\\src\\TRGraphics";

/* ---- shader sources (GLSL 1.10, no version line) ---------------------------------- */
static const char *TR_VERTEX_SOURCES[3] = {
    "",
    "//precision mediump float;\n"
    "uniform mat4 uPMatrix;\n"
    "uniform mat4 uVMatrix;\n"
    "uniform mat4 uWorldMatrix;\n"
    "attribute vec4 aPosition;\n"
    "attribute vec4 aColor;\n"
    "varying vec4 vColor;\n"
    "void main() {\n"
    "  vColor = aColor;\n"
    "  gl_Position = uPMatrix * uVMatrix * uWorldMatrix * aPosition;\n"
    "}\n",
    "//precision mediump float;\n"
    "uniform mat4 uPMatrix;\n"
    "uniform mat4 uVMatrix;\n"
    "uniform mat4 uWorldMatrix;\n"
    "attribute vec4 aPosition;\n"
    "attribute vec2 aTextureCoordinate;\n"
    "varying vec2 vTextureCoordinate;\n"
    "void main() {\n"
    "  vTextureCoordinate = aTextureCoordinate;\n"
    "  gl_Position = uPMatrix * uVMatrix * uWorldMatrix * aPosition;\n"
    "}\n",
};

/* The texel c of a fragment, its coordinate moved by the texture offset and
   wrapped once above 1: shared by the general and the plain texture shaders. */
#define TR_TEXEL_LOOKUP                               \
  "  vec2 t = vTextureCoordinate + uTextureOffset;\n" \
  "  if (t.x > 1.0) t.x -= 1.0;\n"                    \
  "  if (t.y > 1.0) t.y -= 1.0;\n"                    \
  "  vec4 c = texture2D(uTexture, t);\n"

static const char *TR_FRAGMENT_SOURCES[3] = {
    "",
    "//precision mediump float;\n"
    "uniform vec4 uBlendColor;\n"
    "uniform float uTransparencyValue;\n"
    "uniform vec4 uTintColor;\n"
    "varying vec4 vColor;\n"
    "void main() {\n"
    "  vec3 rgb = (vColor.rgb * (1.0 - uBlendColor.w) + uBlendColor.rgb * uBlendColor.w) * uTintColor.rgb;\n"
    "  gl_FragColor = vec4(rgb, vColor.w * uTransparencyValue * uTintColor.w);\n"
    "}\n",
    "//precision mediump float;\n"
    "uniform sampler2D uTexture;\n"
    "uniform vec4 uBlendColor;\n"
    "uniform vec2 uTextureOffset;\n"
    "uniform float uTransparencyValue;\n"
    "uniform vec4 uTintColor;\n"
    "varying vec2 vTextureCoordinate;\n"
    "void main() {\n" TR_TEXEL_LOOKUP
    "  vec3 rgb = (c.rgb * (1.0 - uBlendColor.w) + uBlendColor.rgb * uBlendColor.w) * uTintColor.rgb;\n"
    "  gl_FragColor = vec4(rgb, c.w * (uTransparencyValue * uTintColor.w));\n"
    "}\n",
};

/* The same two programs for the usual case of a white tint and no blend
   colour (every sprite of the game; text sets a blend colour): with
   uTintColor (1, 1, 1, 1) and uBlendColor.w 0 the general shaders compute
   exactly these values, float for float (c * 1 + b * 0 is c, and so is
   c * 1), but the software renderer runs these shorter ones a good deal
   faster. TRGfxDrawArrays picks one or the other at each draw. */
static const char *TR_PLAIN_FRAGMENT_SOURCES[3] = {
    "",
    "uniform float uTransparencyValue;\n"
    "varying vec4 vColor;\n"
    "void main() {\n"
    "  gl_FragColor = vec4(vColor.rgb, vColor.w * uTransparencyValue);\n"
    "}\n",
    "uniform sampler2D uTexture;\n"
    "uniform vec2 uTextureOffset;\n"
    "uniform float uTransparencyValue;\n"
    "varying vec2 vTextureCoordinate;\n"
    "void main() {\n" TR_TEXEL_LOOKUP
    "  gl_FragColor = vec4(c.rgb, c.w * uTransparencyValue);\n"
    "}\n",
};

/* ---- error reports --------------------------------------------------------------------- */

/* Waits for one key on the console and ends the program with status 1. */
static void WaitKeyAndExit(void) {
  fflush(stdout);
  (void)getchar();
  exit(1);
}

void TRGfxCheckError(int line, const char *func) {
  static const char *codeFormat = "Code: 0x%0.8x\n";
  int reported = 0;
  if (!sContext) return;
  if (!TRSysDoesWindowExist() || TRSysWindowDestroyedOutside(nullptr)) {
    /* The window is gone (closed, or destroyed by another program) and the
       game is on its way out: what the driver reports about drawing to a
       vanished window is no renderer fault. */
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {}
    return;
  }
  GLenum first = GL_NO_ERROR;
  for (GLenum error = glGetError(); error != GL_NO_ERROR && reported < 64; error = glGetError()) {
    printf("CHECK_GL_ERROR:\nLine: %d\nFunc: %s\nFile: %s\n", line, func, TR_GFX_FILE);
    printf(codeFormat, (unsigned int)error);
    printf("Mesg: ");
    printf("\n");
    if (!reported) first = error;
    reported += 1;
  }
  if (reported) {
    char said[256];
    snprintf(said, sizeof said,
             "Tavrel Engine: the renderer stopped in %s: OpenGL reported error 0x%04x (the report "
             "is on standard output)\n",
             func, (unsigned int)first);
    fputs(said, stderr);
    TRSysShowFailure(said);
    WaitKeyAndExit();
  }
}

/* The report goes to standard output with the engine's other reports; one
   line on standard error also says why the program stops (the first line of
   the message, without its "Mesg: "), for a terminal or a desktop's log. */
void TRGfxHalt(int line, const char *func, const char *message) {
  printf("HALT:\nLine: %d\nFunc: %s\nFile: %s\n", line, func, TR_GFX_FILE);
  printf("%s", message);
  printf("\n");
  const char *said = message ? message : "";
  if (strncmp(said, "Mesg: ", 6) == 0) said += 6;
  char stopped[512];
  snprintf(stopped, sizeof stopped,
           "Tavrel Engine: the renderer stopped in %s: %.*s (the report is on standard output)\n",
           func, (int)strcspn(said, "\n"), said);
  fputs(stopped, stderr);
  TRSysShowFailure(stopped); /* a player without a terminal sees it too */
  WaitKeyAndExit();
}

/* ---- program locations and uniform values ---------------------------------------------- */

/* Per program: its locations, looked up once after linking, and the value
   each uniform holds in it (a program's uniforms start at zero when it is
   linked). For a render mode's general program also the values the setters
   gave (which reach whichever program draws, at its draw) and the world
   matrix they stored. Slot 0 stays empty. */
typedef struct TRGfxProgramState {
  GLint uniforms[TR_GFX_U_COUNT];
  GLint attributes[TR_GFX_A_COUNT];
  float held[TR_GFX_U_COUNT][16];
  float values[TR_GFX_U_COUNT][16];
  float world[16];
  int worldStored; /* world differs from values[TR_GFX_U_WORLD] */
} TRGfxProgramState;

static TRGfxProgramState sPrograms[3];

/* The plain programs (see their sources) and what their uniforms hold; the
   program bound now (0 for none). */
static GLuint sPlainPrograms[3];
static TRGfxProgramState sPlainStates[3];
static GLuint sBoundProgram = 0;
int gTRGfxPlainProgramsDisabled = 0;

/* Binds a program unless it is bound already. */
static void BindProgram(GLuint program) {
  if (sBoundProgram == program) return;
  glUseProgram(program);
  sBoundProgram = program;
}

static const char *TR_GFX_UNIFORM_NAMES[TR_GFX_U_COUNT] = {
    "uPMatrix",           "uVMatrix",   "uWorldMatrix",   "uBlendColor",
    "uTransparencyValue", "uTintColor", "uTextureOffset", "uTexture",
};
static const int TR_GFX_UNIFORM_SIZES[TR_GFX_U_COUNT] = {16, 16, 16, 4, 1, 4, 2, 0};
static const char *TR_GFX_ATTRIBUTE_NAMES[TR_GFX_A_COUNT] = {"aPosition", "aColor",
                                                             "aTextureCoordinate"};

/* Looks every location up in a freshly linked program; its sampler is
   pointed at texture unit 0 once and for all. */
static void LearnProgram(TRGfxProgramState *state, GLuint program) {
  memset(state, 0, sizeof *state);
  for (int u = 0; u < TR_GFX_U_COUNT; ++u)
    state->uniforms[u] = glGetUniformLocation(program, TR_GFX_UNIFORM_NAMES[u]);
  for (int a = 0; a < TR_GFX_A_COUNT; ++a)
    state->attributes[a] = glGetAttribLocation(program, TR_GFX_ATTRIBUTE_NAMES[a]);
  if (state->uniforms[TR_GFX_U_TEXTURE] >= 0) {
    BindProgram(program);
    glUniform1i(state->uniforms[TR_GFX_U_TEXTURE], 0);
    BindProgram(0);
  }
}

/* Sends one uniform's values to the bound program (whose state this is), if
   they differ from what it holds. */
static void UploadUniform(TRGfxProgramState *state, int uniform, const float *values) {
  GLint location = state->uniforms[uniform];
  int size = TR_GFX_UNIFORM_SIZES[uniform];
  if (location < 0 || size == 0) return;
  if (memcmp(state->held[uniform], values, (size_t)size * sizeof(float)) == 0) return;
  memcpy(state->held[uniform], values, (size_t)size * sizeof(float));
  switch (size) {
    case 1: glUniform1f(location, values[0]); break;
    case 2: glUniform2f(location, values[0], values[1]); break;
    case 4: glUniform4f(location, values[0], values[1], values[2], values[3]); break;
    default: {
      /* OpenGL wants the matrix column by column. */
      float columns[16];
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) columns[c * 4 + r] = values[r * 4 + c];
      glUniformMatrix4fv(location, 1, GL_FALSE, columns);
      break;
    }
  }
}

void TRGfxSetUniform(int uniform, const float *values) {
  if (Shader::renderMode == TR_RENDER_NONE) return;
  TRGfxProgramState *state = &sPrograms[Shader::renderMode];
  int size = TR_GFX_UNIFORM_SIZES[uniform];
  if (state->uniforms[uniform] < 0 || size == 0) return;
  memcpy(state->values[uniform], values, (size_t)size * sizeof(float));
}

/* Whether the mode's uniforms leave its general shader computing what the
   plain one computes: tint (1, 1, 1, 1) and a blend colour of weight 0 with
   finite components (0 times a NaN would not vanish). */
static int PlainProgramFits(int mode) {
  if (gTRGfxPlainProgramsDisabled || !sPlainPrograms[mode]) return 0;
  const float *tint = sPrograms[mode].values[TR_GFX_U_TINT];
  const float *blend = sPrograms[mode].values[TR_GFX_U_BLEND_COLOR];
  return tint[0] == 1.0f && tint[1] == 1.0f && tint[2] == 1.0f && tint[3] == 1.0f &&
         blend[3] == 0.0f && isfinite(blend[0]) && isfinite(blend[1]) && isfinite(blend[2]);
}

void TRGfxDrawArrays(GLenum primitive, GLsizei count) {
  const int mode = Shader::renderMode;
  if (!sFrameDrawn || count <= 0 || mode == TR_RENDER_NONE) return;
  const bool plain = PlainProgramFits(mode);
  TRGfxProgramState *state = plain ? &sPlainStates[mode] : &sPrograms[mode];
  BindProgram(plain ? sPlainPrograms[mode] : Shader::programs[mode]);
  for (int uniform = 0; uniform < TR_GFX_U_COUNT; ++uniform)
    UploadUniform(state, uniform, sPrograms[mode].values[uniform]);
  ClearIfPending();
  glDrawArrays(primitive, 0, count);
}

const float *TRGfxGetUniform(int mode, int uniform) {
  if (mode != TR_RENDER_COLOR && mode != TR_RENDER_TEXTURE) return nullptr;
  return sPrograms[mode].values[uniform];
}

int TRGfxGetUniformValues(int mode, const char *name, float *values, int count) {
  if (mode != TR_RENDER_COLOR && mode != TR_RENDER_TEXTURE) return 0;
  if (!name || !values) return 0;
  for (int u = 0; u < TR_GFX_U_COUNT; ++u) {
    if (strcmp(name, TR_GFX_UNIFORM_NAMES[u]) != 0 || TR_GFX_UNIFORM_SIZES[u] == 0) continue;
    if (count > TR_GFX_UNIFORM_SIZES[u]) count = TR_GFX_UNIFORM_SIZES[u];
    if (count > 0) memcpy(values, sPrograms[mode].values[u], (size_t)count * sizeof(float));
    return 1;
  }
  return 0;
}

/* ---- the world matrix ------------------------------------------------------------------ */
void TRGfxStoreWorld(const float rowMajor[16]) {
  if (Shader::renderMode == TR_RENDER_NONE) return;
  TRGfxProgramState *state = &sPrograms[Shader::renderMode];
  memcpy(state->world, rowMajor, sizeof state->world);
  state->worldStored = 1;
}

const float *TRGfxGetWorld(int mode) {
  if (mode != TR_RENDER_COLOR && mode != TR_RENDER_TEXTURE) return nullptr;
  return sPrograms[mode].world;
}

void TRGfxFlushWorld(void) {
  if (Shader::renderMode == TR_RENDER_NONE) return;
  TRGfxProgramState *state = &sPrograms[Shader::renderMode];
  if (!state->worldStored) return;
  state->worldStored = 0;
  TRGfxSetUniform(TR_GFX_U_WORLD, state->world);
}

int TRGfxGetWorldMatrix(int mode, float rowMajor[16]) {
  const float *world = TRGfxGetWorld(mode);
  if (!world || !rowMajor) return 0;
  memcpy(rowMajor, world, 16 * sizeof(float));
  return 1;
}

/* ---- the state tracker ------------------------------------------------------------------ */

/* What the render core set. -1 (or TR_GFX_UNKNOWN) where it does not know,
   so that the next request sets it for certain. */
#define TR_GFX_UNKNOWN 0xFFFFFFFFu
#define TR_GFX_ARRAYS_MAX 16 /* the locations tracked (OpenGL 2.0 offers at least 16) */

typedef struct TRGfxArraySource {
  GLuint buffer; /* TR_GFX_UNKNOWN: client memory or not known */
  GLint components;
} TRGfxArraySource;

typedef struct TRGfxTracker {
  int blendOn; /* -1: not known */
  GLenum blendSource, blendDestination;
  int textureUnitKnown;
  GLuint boundTexture;
  GLuint arrayBuffer;
  unsigned int enabledArrays;
  TRGfxArraySource arraySources[TR_GFX_ARRAYS_MAX];
  int viewportKnown;
  GLint viewport[4];
  TRGfxAlphaTest alphaTest;
  int scissorOn;
  GLint scissor[4];
} TRGfxTracker;

static TRGfxTracker sTracked;
static GLint sMaxTextureSize = 0;

/* A fresh context: nothing bound, no vertex array enabled, the alpha and
   scissor tests off at OpenGL's defaults, the rest not known yet. */
static void ForgetAllBindings(void) {
  memset(&sTracked, 0, sizeof sTracked);
  sTracked.blendOn = -1;
  sTracked.boundTexture = TR_GFX_UNKNOWN;
  sTracked.arrayBuffer = TR_GFX_UNKNOWN;
  for (GLuint i = 0; i < TR_GFX_ARRAYS_MAX; ++i) {
    glDisableVertexAttribArray(i);
    sTracked.arraySources[i].buffer = TR_GFX_UNKNOWN;
  }
  sTracked.alphaTest.func = GL_ALWAYS;
}

void TRGfxBindTexture(GLuint name) {
  if (!sTracked.textureUnitKnown) {
    glActiveTexture(GL_TEXTURE0);
    sTracked.textureUnitKnown = 1;
  }
  if (sTracked.boundTexture == name) return;
  glBindTexture(GL_TEXTURE_2D, name);
  sTracked.boundTexture = name;
}

void TRGfxForgetTexture(GLuint name) {
  /* Deleting the bound texture leaves the binding at 0. */
  if (sTracked.boundTexture == name) sTracked.boundTexture = 0;
}

void TRGfxBindArrayBuffer(GLuint name) {
  if (sTracked.arrayBuffer == name) return;
  glBindBuffer(GL_ARRAY_BUFFER, name);
  sTracked.arrayBuffer = name;
}

GLuint TRGfxBoundTexture(void) {
  return sTracked.boundTexture == TR_GFX_UNKNOWN ? 0 : sTracked.boundTexture;
}

/* Blending on or off and its factors; each only when it changes. */
static void SetBlend(int on, GLenum source, GLenum destination) {
  if (sTracked.blendOn != on) {
    if (on) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    sTracked.blendOn = on;
  }
  if (on && (sTracked.blendSource != source || sTracked.blendDestination != destination)) {
    glBlendFunc(source, destination);
    sTracked.blendSource = source;
    sTracked.blendDestination = destination;
  }
}

int TRGfxBlendKeepsUntouched(void) {
  return sTracked.blendOn == 1 && sTracked.blendSource == GL_SRC_ALPHA &&
         (sTracked.blendDestination == GL_ONE_MINUS_SRC_ALPHA ||
          sTracked.blendDestination == GL_ONE);
}

void TRGfxSetViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  const GLint box[4] = {x, y, width, height};
  if (sTracked.viewportKnown && memcmp(sTracked.viewport, box, sizeof box) == 0) return;
  glViewport(x, y, width, height);
  memcpy(sTracked.viewport, box, sizeof box);
  sTracked.viewportKnown = 1;
}

void TRGfxGetViewportSize(int *width, int *height) {
  const TRSysPictureBox picture = TRSysGetPictureBox();
  *width = picture.width;
  *height = picture.height;
}

void TRGfxGetNormalViewport(GLint box[4]) {
  const TRSysPictureBox picture = TRSysGetPictureBox();
  int clientWidth = 0, clientHeight = 0;
  TRSysGetClientSize(&clientWidth, &clientHeight);
  box[0] = picture.x;
  box[1] = clientHeight - picture.y - picture.height; /* OpenGL counts rows from the bottom */
  box[2] = picture.width;
  box[3] = picture.height;
}

/* Set at every frame start, at every program bind and after the text's
   viewport of its own. */
void TRGfxSetNormalViewport(void) {
  GLint box[4];
  TRGfxGetNormalViewport(box);
  TRGfxSetViewport(box[0], box[1], (GLsizei)box[2], (GLsizei)box[3]);
}

/* The alpha test on or off and its function; each only when it changes. */
void TRGfxSetAlphaTest(const TRGfxAlphaTest *test) {
  TRGfxAlphaTest *held = &sTracked.alphaTest;
  if (held->on != test->on) {
    if (test->on) glEnable(GL_ALPHA_TEST);
    else glDisable(GL_ALPHA_TEST);
    held->on = test->on;
  }
  if (held->func != test->func || held->ref != test->ref) {
    glAlphaFunc(test->func, test->ref);
    held->func = test->func;
    held->ref = test->ref;
  }
}

TRGfxAlphaTest TRGfxGetAlphaTest(void) { return sTracked.alphaTest; }

/* The scissor test on with its box, or off (the box is then left as it was). */
void TRGfxSetScissor(int on, GLint x, GLint y, GLsizei width, GLsizei height) {
  if (sTracked.scissorOn != on) {
    if (on) glEnable(GL_SCISSOR_TEST);
    else glDisable(GL_SCISSOR_TEST);
    sTracked.scissorOn = on;
  }
  if (!on) return;
  glScissor(x, y, width, height);
  const GLint box[4] = {x, y, width, height};
  memcpy(sTracked.scissor, box, sizeof box);
}

void TRGfxForgetBuffers(const GLuint *names, int count) {
  for (int n = 0; n < count; ++n) {
    if (sTracked.arrayBuffer == names[n])
      sTracked.arrayBuffer = 0; /* a deleted binding reverts to 0 */
    for (TRGfxArraySource &source : sTracked.arraySources)
      if (source.buffer == names[n]) source.buffer = TR_GFX_UNKNOWN;
  }
}

void TRGfxUseVertexArrays(unsigned int locationMask) {
  unsigned int change = sTracked.enabledArrays ^ locationMask;
  for (GLuint i = 0; change; ++i, change >>= 1) {
    if (!(change & 1u)) continue;
    if (locationMask & (1u << i)) glEnableVertexAttribArray(i);
    else glDisableVertexAttribArray(i);
  }
  sTracked.enabledArrays = locationMask;
}

/* Feeds a location from a buffer (float components, tightly packed). Skipped
   when the location is fed from that buffer already. */
static void VertexArrayFromBuffer(GLint location, GLuint buffer, GLint components) {
  if (location < 0 || location >= TR_GFX_ARRAYS_MAX) return;
  TRGfxArraySource *source = &sTracked.arraySources[location];
  if (source->buffer == buffer && source->components == components) return;
  TRGfxBindArrayBuffer(buffer);
  glVertexAttribPointer((GLuint)location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
  source->buffer = buffer;
  source->components = components;
}

/* Feeds a location from client memory (floats, tightly packed). */
static void VertexArrayFromMemory(GLint location, const float *data, GLint components) {
  if (location < 0 || location >= TR_GFX_ARRAYS_MAX) return;
  TRGfxBindArrayBuffer(0);
  glVertexAttribPointer((GLuint)location, components, GL_FLOAT, GL_FALSE, 0, data);
  sTracked.arraySources[location].buffer = TR_GFX_UNKNOWN;
}

int TRGfxMaxTextureSize(void) { return sMaxTextureSize; }

/* ---- vertex arrays ------------------------------------------------------------------------- */

/* See TRGfxInternal.h. Positions go to the first array, the colours or the
   texture coordinates to the second. */
int TRGfxSetUpVertexArrays(const TRGfxVertexSource *source) {
  const int mode = Shader::renderMode;
  if (mode == TR_RENDER_NONE) return 0;
  const bool colour = mode == TR_RENDER_COLOR;
  const GLint position = sPrograms[mode].attributes[TR_GFX_A_POSITION];
  const GLint second =
      sPrograms[mode].attributes[colour ? TR_GFX_A_COLOR : TR_GFX_A_TEXTURE_COORDINATE];
  if (position < 0 || second < 0) return 0;
  const GLint components = colour ? 4 : 2;
  TRGfxFlushWorld();
  TRGfxUseVertexArrays((1u << position) | (1u << second));
  if (source->buffers) {
    VertexArrayFromBuffer(position, source->buffers[0], 3);
    VertexArrayFromBuffer(second, source->buffers[colour ? 1 : 2], components);
  } else {
    VertexArrayFromMemory(position, source->positions, 3);
    VertexArrayFromMemory(second, colour ? source->colours : source->coordinates, components);
  }
  return 1;
}

/* ---- start-up and shutdown --------------------------------------------------------------- */

/* Prints the halt report for a stage or program that failed, with what the
   driver says about it, and ends the program. */
static void HaltWithLog(int line, GLuint object, bool isProgram, const char *what) {
  static char message[4096];
  char log[3072] = {0};
  GLsizei length = 0;
  if (isProgram) glGetProgramInfoLog(object, (GLsizei)sizeof log, &length, log);
  else glGetShaderInfoLog(object, (GLsizei)sizeof log, &length, log);
  snprintf(message, sizeof message, "Mesg: %s\n%s", what,
           log[0] ? log : "(the driver gives no log)");
  TRGfxHalt(line, "TRGfxBuildProgram", message);
}

/* Compiles one stage; a stage that does not compile halts with its log. */
static GLuint CompileStage(GLenum stage, const char *source, const char *name) {
  GLuint shader = glCreateShader(stage);
  GLint compiled = 0;
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    char what[160];
    snprintf(what, sizeof what, "the %s's %s shader does not compile:", name,
             stage == GL_VERTEX_SHADER ? "vertex" : "fragment");
    HaltWithLog(__LINE__, shader, false, what);
  }
  return shader;
}

/* Compiles both stages and links them, the attributes bound first: at the
   given locations (one per attribute, -1 for none), or without them
   aPosition at 0 (some compatibility drivers draw nothing unless attribute 0
   is fed). A program that does not link halts with its log. */
static GLuint CompileAndLink(const char *vertexSource, const char *fragmentSource, const char *name,
                             const GLint *locations) {
  GLuint program = glCreateProgram();
  glAttachShader(program, CompileStage(GL_VERTEX_SHADER, vertexSource ? vertexSource : "", name));
  glAttachShader(program,
                 CompileStage(GL_FRAGMENT_SHADER, fragmentSource ? fragmentSource : "", name));
  if (!locations) glBindAttribLocation(program, 0, "aPosition");
  for (int a = 0; locations && a < TR_GFX_A_COUNT; ++a)
    if (locations[a] >= 0)
      glBindAttribLocation(program, (GLuint)locations[a], TR_GFX_ATTRIBUTE_NAMES[a]);
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    char what[160];
    snprintf(what, sizeof what, "the %s does not link:", name);
    HaltWithLog(__LINE__, program, true, what);
  }
  return program;
}

/* Builds and links one GPU program; see the header. */
unsigned int TRGfxBuildProgram(const char *vertexSource, const char *fragmentSource,
                               const char *name) {
  return CompileAndLink(vertexSource, fragmentSource, name ? name : "program", nullptr);
}

/* Builds the plain twin of a mode's program, its attributes at the general
   program's locations so that the vertex arrays set up for one feed the
   other. */
static GLuint BuildPlainProgram(int mode, const char *name) {
  char plainName[64];
  snprintf(plainName, sizeof plainName, "plain %s", name);
  return CompileAndLink(TR_VERTEX_SOURCES[mode], TR_PLAIN_FRAGMENT_SOURCES[mode], plainName,
                        sPrograms[mode].attributes);
}

/* Creates the context and both GPU programs; see TRGfxInternal.h. Called by
   TRGfxInit. */
int TRGfxCoreInit(void) {
  SDL_Window *window = TRSysWindow();
  if (!window) return 0;
  /* SDL reads the window's attributes to make the context and does not
     look whether that worked: a window destroyed by another program just
     then would crash it. Other programs wait while the context is made (a
     window destroyed before is seen here, and TRSysInit says so). */
  TRSysHoldWindow(1);
  if (TRSysWindowLost()) {
    TRSysHoldWindow(0);
    return 0;
  }
  sContext = SDL_GL_CreateContext(window);
  if (sContext) SDL_GL_MakeCurrent(window, sContext);
  TRSysHoldWindow(0);
  if (!sContext) {
    fprintf(stderr, "Tavrel Engine: cannot create an OpenGL context (%s)\n", SDL_GetError());
    return 0;
  }
  SDL_GL_SetSwapInterval(0); /* the frame clock caps the rate itself */
  TRSysKeepGlDriver();

  if (glewInit() != GLEW_OK) TRGfxHalt(__LINE__, "TRGfxInit", "Mesg: fail to initialize GLEW!!");
  glGetError(); /* GLEW's own probing may leave an error behind */
  if (!GLEW_VERSION_2_0) TRGfxHalt(__LINE__, "TRGfxInit", "Mesg: OpenGL 2.0 is not supported!!");

  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &sMaxTextureSize);
  ForgetAllBindings();

  static const char *programNames[3] = {"", "colour program", "texture program"};
  for (int mode = TR_RENDER_COLOR; mode <= TR_RENDER_TEXTURE; ++mode) {
    Shader::programs[mode] =
        TRGfxBuildProgram(TR_VERTEX_SOURCES[mode], TR_FRAGMENT_SOURCES[mode], programNames[mode]);
    LearnProgram(&sPrograms[mode], Shader::programs[mode]);
    sPlainPrograms[mode] = BuildPlainProgram(mode, programNames[mode]);
    LearnProgram(&sPlainStates[mode], sPlainPrograms[mode]);
  }
  Shader::renderMode = TR_RENDER_NONE;

  TRGfxSetRenderMode(TR_RENDER_COLOR);
  TRGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
  TRGfxSetTransparency(1.0f);
  TRGfxSetBackgroundColor(1.0f, 1.0f, 1.0f);
  TRGfxCheckError(__LINE__, "TRGfxInit");
  return 1;
}

/* Deletes a program with its shaders (while the context lives) and clears
   the name. */
static void DeleteProgram(GLuint *name) {
  GLuint program = *name;
  *name = 0;
  if (!program || !sContext) return;
  GLuint shaders[3];
  GLsizei count = 0;
  glGetAttachedShaders(program, 3, &count, shaders);
  for (GLsizei i = 0; i < count; ++i) glDeleteShader(shaders[i]);
  glDeleteProgram(program);
  TRGfxCheckError(__LINE__, "Shader::Destroy");
}

/* Deletes every program with its shaders; part of the engine's shutdown. */
void Shader::Destroy() {
  for (int slot = 0; slot < 3; ++slot) {
    DeleteProgram(&Shader::programs[slot]);
    DeleteProgram(&sPlainPrograms[slot]);
  }
  sBoundProgram = 0;
  Shader::renderMode = TR_RENDER_NONE;
}

/* The programs, then the context; the last step of TRGfxExit. */
void TRGfxCoreExit(void) {
  Shader::Destroy();
  if (sContext) {
    SDL_GL_DeleteContext(sContext);
    sContext = nullptr;
  }
}

int TRGfxCoreHasContext(void) { return sContext ? 1 : 0; }

/* ---- frames --------------------------------------------------------------------------------- */

/* Starts the frame: its clear is due (done before its first draw) and the
   normal viewport set; TRGfxStart, at every frame start. A minimised
   window's frames are not drawn (unless one must be). */
void TRGfxCoreBeginFrame(int mustDraw) {
  sFrameDrawn = mustDraw || (sDrawingOn && !TRSysIsWindowMinimised());
  sClearPending = sFrameDrawn;
  memcpy(sFrameBackground, sBackground, sizeof sBackground);
  TRGfxSetNormalViewport();
}

/* The frame's clear when it is still due: the whole window (the scissor
   test held off for it) in the colour the frame began with. Called before
   every draw and at the frame's end. */
static void ClearIfPending(void) {
  if (!sClearPending) return;
  sClearPending = 0;
  const bool scissor = sTracked.scissorOn != 0;
  const bool recoloured = memcmp(sFrameBackground, sBackground, sizeof sBackground) != 0;
  if (scissor) glDisable(GL_SCISSOR_TEST);
  if (recoloured)
    glClearColor(sFrameBackground[0], sFrameBackground[1], sFrameBackground[2],
                 sFrameBackground[3]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (recoloured) glClearColor(sBackground[0], sBackground[1], sBackground[2], sBackground[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

/* See TRGraphics.h. */
void TRGfxClearFrameNow(void) { ClearIfPending(); }

/* See TRGraphics.h. */
int TRGfxSkipFrameClear(void) {
  if (!sClearPending) return 0;
  SDL_Window *window = TRSysWindow();
  int w = 0, h = 0, viewW = 0, viewH = 0;
  if (window) SDL_GL_GetDrawableSize(window, &w, &h);
  TRGfxGetViewportSize(&viewW, &viewH);
  if (!window || viewW < w || viewH < h) return 0; /* the picture leaves part of the window */
  sClearPending = 0;
  return 1;
}

/* Unbinds the program (after the world matrix stored for it has reached it). */
static void UnbindProgram(void) {
  TRGfxFlushWorld();
  BindProgram(0);
  Shader::renderMode = TR_RENDER_NONE;
}

/* Clears the client area outside the picture's box to black: what was drawn
   beyond the picture's edges (text reaching past them, say) does not show,
   whatever the background colour. Nothing to do when the box fills the
   client area. */
static void ClearBars(void) {
  GLint box[4];
  TRGfxGetNormalViewport(box);
  int clientWidth = 0, clientHeight = 0;
  TRSysGetClientSize(&clientWidth, &clientHeight);
  const GLint bars[4][4] = {
      {0, 0, box[0], clientHeight},                                      /* left  */
      {box[0] + box[2], 0, clientWidth - box[0] - box[2], clientHeight}, /* right */
      {box[0], 0, box[2], box[1]},                                       /* below */
      {box[0], box[1] + box[3], box[2], clientHeight - box[1] - box[3]}, /* above */
  };
  bool cleared = false;
  for (const auto &bar : bars) {
    if (bar[2] <= 0 || bar[3] <= 0) continue;
    if (!cleared) glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    cleared = true;
    TRGfxSetScissor(1, bar[0], bar[1], bar[2], bar[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (!cleared) return;
  TRGfxSetScissor(0, 0, 0, 0, 0);
  glClearColor(sBackground[0], sBackground[1], sBackground[2], 1.0f);
}

/* Error check, the bars cleared, unbind the program, error check; TRGfxEnd,
   once the batches are drawn. */
void TRGfxCoreEndFrame(void) {
  ClearIfPending(); /* a frame without a draw shows its clear */
  TRGfxCheckError(__LINE__, "TRGfxEnd");
  if (sFrameDrawn) ClearBars();
  UnbindProgram();
  TRGfxCheckError(__LINE__, "TRGfxEnd");
}

/* The buffer swap, when the frame was drawn; TRGfxEnd's last step.
   There is no wait for the GPU before the swap: the swap itself hands the
   frame's drawing to the GPU in order, and everything that reads pixels
   back (the capture, the tests) waits for them by itself. Waiting here
   would only keep the CPU from preparing the next frame while the GPU draws
   this one. */
void TRGfxCorePresent(void) {
  SDL_Window *window = TRSysWindow();
  if (window && sFrameDrawn) SDL_GL_SwapWindow(window);
}

/* Presents one cleared frame right after the window changed size: the driver
   sizes its buffers anew at a buffer swap, so what is drawn afterwards is at
   the new size. Called by TRToggleFullScreen. */
void TRGfxRefreshDrawable(void) {
  SDL_Window *window = TRSysWindow();
  if (!sContext || !window) return;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  /* The rest of the frame is drawn at the new size: a clear back buffer, the
     new viewport, and a program bound afresh (which uploads the new scale). */
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  TRGfxSetNormalViewport();
  TRGfxSetRenderMode(TR_RENDER_NONE);
}

void TRGfxSetDrawing(int enabled) { sDrawingOn = enabled ? 1 : 0; }

int TRGfxFrameIsDrawn(void) { return sFrameDrawn; }

void TRGfxSetBackgroundColor(float r, float g, float b) {
  sBackground[0] = r;
  sBackground[1] = g;
  sBackground[2] = b;
  sBackground[3] = 1.0f;
  glClearColor(r, g, b, 1.0f);
}

/* ---- render mode and state ------------------------------------------------------------------ */

/* Selects the program that draws from now on; binding one uploads the
   projection and view, so camera moves take effect at the next bind. */
void TRGfxSetRenderMode(int mode) {
  if (mode == TR_RENDER_NONE) {
    if (Shader::renderMode != TR_RENDER_NONE) UnbindProgram();
    return;
  }
  if (mode != TR_RENDER_COLOR && mode != TR_RENDER_TEXTURE) return;
  if (Shader::renderMode == mode) return;
  TRGfxFlushWorld();
  BindProgram(Shader::programs[mode]);
  Shader::renderMode = mode;
  SetProjectionAndViewMatrices();
}

void TRGfxSetBlendMode(int mode) {
  switch (mode) {
    case TR_BLEND_NONE: SetBlend(0, 0, 0); break;
    case TR_BLEND_ALPHA: SetBlend(1, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    case TR_BLEND_ADD: SetBlend(1, GL_SRC_ALPHA, GL_ONE); break;
    default: break;
  }
}

void TRGfxSetTransparency(float alpha) { TRGfxSetUniform(TR_GFX_U_TRANSPARENCY, &alpha); }

void TRGfxSetTintColor(float r, float g, float b, float a) {
  const float tint[4] = {r, g, b, a};
  TRGfxSetUniform(TR_GFX_U_TINT, tint);
}

void TRGfxSetBlendColor(float r, float g, float b, float a) {
  const float blend[4] = {r, g, b, a};
  TRGfxSetUniform(TR_GFX_U_BLEND_COLOR, blend);
  TRGfxCheckError(__LINE__, "TRGfxSetBlendColor");
}

/* ---- projection and view ------------------------------------------------------------------------ */

static float FloatFromBits(unsigned int bits) {
  float value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

void TRGfxUploadView(float scaleX, float scaleY) {
  /* scale(sx, sy, 1) x translation(-camera x, -camera y, -60): the look-at
     view from (cx, cy, 60) toward (cx, cy, 0) with y up, then the scale. */
  const TRGfxCamera *camera = TRGfxCameraGet();
  const float view[16] = {scaleX, 0.0f,   0.0f, -camera->x * scaleX,
                          0.0f,   scaleY, 0.0f, -camera->y * scaleY,
                          0.0f,   0.0f,   1.0f, -60.0f,
                          0.0f,   0.0f,   0.0f, 1.0f};
  TRGfxSetUniform(TR_GFX_U_VIEW, view);
}

/* Computes and uploads projection, viewport and view for the active program;
   called by TRGfxSetRenderMode whenever it binds a program. */
void SetProjectionAndViewMatrices(void) {
  int w = 0, h = 0;
  TRGfxGetViewportSize(&w, &h);
  float projection[16] = {0};
  projection[0] = 2.0f / (float)w;
  projection[5] = 2.0f / (float)h;
  projection[10] = FloatFromBits(0xBB033405u); /* -2/999: near 1, far 1000 */
  projection[11] = FloatFromBits(0xBF80419Au); /* -1001/999 */
  projection[15] = 1.0f;
  TRGfxSetUniform(TR_GFX_U_PROJECTION, projection);
  TRGfxSetNormalViewport();
  TRGfxCheckError(__LINE__, "SetProjectionAndViewMatrices");
  TRGfxUploadView(gTRSysScaleX, gTRSysScaleY);
  TRGfxCheckError(__LINE__, "SetProjectionAndViewMatrices");
}

/* ---- the tracker against OpenGL -------------------------------------------------------------- */

/* Says what differs (printf-style) into the caller's text and returns 0. */
static int Differs(char *what, int whatSize, const char *format, long tracked, long actual) {
  if (what && whatSize > 0) {
    char item[160];
    snprintf(item, sizeof item, format, tracked);
    snprintf(what, (size_t)whatSize, "%s (OpenGL has %ld)", item, actual);
  }
  return 0;
}

/* Whether the uniforms a program holds, as far as the core uploaded them,
   are OpenGL's (matrices come back column by column). */
static int UniformsMatch(const TRGfxProgramState *state, GLuint program, char *what, int whatSize) {
  for (int u = 0; u < TR_GFX_U_COUNT; ++u) {
    const int size = TR_GFX_UNIFORM_SIZES[u];
    if (state->uniforms[u] < 0 || size == 0) continue;
    float actual[16];
    glGetUniformfv(program, state->uniforms[u], actual);
    for (int i = 0; i < size; ++i) {
      const int held = size == 16 ? (i % 4) * 4 + i / 4 : i;
      if (memcmp(&actual[i], &state->held[u][held], sizeof(float)) == 0) continue;
      if (what && whatSize > 0)
        snprintf(what, (size_t)whatSize, "%s of program %u holds %g (OpenGL has %g)",
                 TR_GFX_UNIFORM_NAMES[u], program, state->held[u][held], actual[i]);
      return 0;
    }
  }
  return 1;
}

/* See TRGraphics.h: every item the tracker knows, read back from OpenGL. */
int TRGfxTrackedStateMatches(char *what, int whatSize) {
  if (what && whatSize > 0) what[0] = 0;
  if (!sContext) return 1;
  GLint v = 0, box[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_CURRENT_PROGRAM, &v);
  if ((GLuint)v != sBoundProgram)
    return Differs(what, whatSize, "program %ld bound", (long)sBoundProgram, v);
  for (int mode = TR_RENDER_COLOR; mode <= TR_RENDER_TEXTURE; ++mode)
    if (!UniformsMatch(&sPrograms[mode], Shader::programs[mode], what, whatSize) ||
        !UniformsMatch(&sPlainStates[mode], sPlainPrograms[mode], what, whatSize))
      return 0;
  const TRGfxTracker *t = &sTracked;
  if (t->blendOn >= 0 && t->blendOn != (glIsEnabled(GL_BLEND) ? 1 : 0))
    return Differs(what, whatSize, "blending %ld", t->blendOn, !t->blendOn);
  if (t->blendSource) {
    glGetIntegerv(GL_BLEND_SRC_RGB, &v);
    if ((GLenum)v != t->blendSource)
      return Differs(what, whatSize, "blend source 0x%lx", (long)t->blendSource, v);
    glGetIntegerv(GL_BLEND_DST_RGB, &v);
    if ((GLenum)v != t->blendDestination)
      return Differs(what, whatSize, "blend destination 0x%lx", (long)t->blendDestination, v);
  }
  if (t->textureUnitKnown) {
    glGetIntegerv(GL_ACTIVE_TEXTURE, &v);
    if (v != GL_TEXTURE0) return Differs(what, whatSize, "texture unit 0x%lx", GL_TEXTURE0, v);
  }
  if (t->boundTexture != TR_GFX_UNKNOWN) {
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &v);
    if ((GLuint)v != t->boundTexture)
      return Differs(what, whatSize, "texture %ld bound", (long)t->boundTexture, v);
  }
  if (t->arrayBuffer != TR_GFX_UNKNOWN) {
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &v);
    if ((GLuint)v != t->arrayBuffer)
      return Differs(what, whatSize, "array buffer %ld bound", (long)t->arrayBuffer, v);
  }
  if (t->viewportKnown) {
    glGetIntegerv(GL_VIEWPORT, box);
    for (int i = 0; i < 4; ++i)
      if (box[i] != t->viewport[i])
        return Differs(what, whatSize, "viewport value %ld", t->viewport[i], box[i]);
  }
  if (t->alphaTest.on != (glIsEnabled(GL_ALPHA_TEST) ? 1 : 0))
    return Differs(what, whatSize, "alpha test %ld", t->alphaTest.on, !t->alphaTest.on);
  GLfloat ref = 0.0f;
  glGetIntegerv(GL_ALPHA_TEST_FUNC, &v);
  glGetFloatv(GL_ALPHA_TEST_REF, &ref);
  if ((GLenum)v != t->alphaTest.func || ref != t->alphaTest.ref)
    return Differs(what, whatSize, "alpha function 0x%lx", (long)t->alphaTest.func, v);
  if (t->scissorOn != (glIsEnabled(GL_SCISSOR_TEST) ? 1 : 0))
    return Differs(what, whatSize, "scissor test %ld", t->scissorOn, !t->scissorOn);
  if (t->scissorOn) {
    glGetIntegerv(GL_SCISSOR_BOX, box);
    for (int i = 0; i < 4; ++i)
      if (box[i] != t->scissor[i])
        return Differs(what, whatSize, "scissor value %ld", t->scissor[i], box[i]);
  }
  GLint arrays = 0;
  glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &arrays);
  for (GLint i = 0; i < arrays && i < TR_GFX_ARRAYS_MAX; ++i) {
    glGetVertexAttribiv((GLuint)i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &v);
    const long on = (t->enabledArrays >> i) & 1u;
    if (on != (v ? 1 : 0)) return Differs(what, whatSize, "vertex array enabled: %ld", on, v);
    const TRGfxArraySource *source = &t->arraySources[i];
    if (source->buffer == TR_GFX_UNKNOWN) continue;
    glGetVertexAttribiv((GLuint)i, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &v);
    if ((GLuint)v != source->buffer)
      return Differs(what, whatSize, "vertex array buffer %ld", (long)source->buffer, v);
    glGetVertexAttribiv((GLuint)i, GL_VERTEX_ATTRIB_ARRAY_SIZE, &v);
    if (v != source->components)
      return Differs(what, whatSize, "vertex array components %ld", source->components, v);
  }
  return 1;
}
