/*******************************************************************************
 * TRGraphics.cpp - Tavrel Engine: render context, GPU programs, render state
 *
 * Owns:   the OpenGL context on the engine's window, the design size, the two
 *         GPU programs (colour and texture) and the active render mode, the
 *         per-program colour state (tint, transparency, blend colour), the
 *         blend mode, projection and view, frame start and end, the renderer
 *         error check and the halt report.
 * Needs:  GLEW, SDL2 (context, buffer swap), SDL2_image (picture decoding is
 *         started here), TRSystem (window, scale factors).
 * Sections: module state, shader sources, error reports, start-up and
 *           shutdown, frames, render mode and state, projection and view.
 ******************************************************************************/
#include "TRGraphics.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TRSystem.h"
#include "graphics/TRGfxInternal.h"
#include "system/TRSysInternal.h"

/* ---- module state ------------------------------------------------------------ */
unsigned int Shader::programs[3] = {0, 0, 0};
int Shader::renderMode = TR_RENDER_NONE;

float gTRWinMinX = 0.0f, gTRWinMaxX = 0.0f, gTRWinMinY = 0.0f, gTRWinMaxY = 0.0f;
float gTRGfxCamX = 0.0f, gTRGfxCamY = 0.0f;

static int sWidth = 0, sHeight = 0; /* the design client size */
static SDL_GLContext sContext = nullptr;
static bool sImageStarted = false;
static char sCapturePath[512] = {0};

/* Where error reports say the check is. */
static const char *TR_GFX_FILE = "..\\..\\src\\TRGraphics";

int TRGetWindowWidth(void) { return sWidth; }
int TRGetWindowHeight(void) { return sHeight; }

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
    "void main() {\n"
    "  vec2 t = vTextureCoordinate + uTextureOffset;\n"
    "  if (t.x > 1.0) t.x -= 1.0;\n"
    "  if (t.y > 1.0) t.y -= 1.0;\n"
    "  vec4 c = texture2D(uTexture, t);\n"
    "  vec3 rgb = (c.rgb * (1.0 - uBlendColor.w) + uBlendColor.rgb * uBlendColor.w) * uTintColor.rgb;\n"
    "  gl_FragColor = vec4(rgb, c.w * (uTransparencyValue * uTintColor.w));\n"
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
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
    }
    return;
  }
  for (GLenum error = glGetError(); error != GL_NO_ERROR && reported < 64; error = glGetError()) {
    printf("CHECK_GL_ERROR:\nLine: %d\nFunc: %s\nFile: %s\n", line, func, TR_GFX_FILE);
    printf(codeFormat, (unsigned int)error);
    printf("Mesg: ");
    printf("\n");
    reported += 1;
  }
  if (reported) WaitKeyAndExit();
}

void TRGfxHalt(int line, const char *func, const char *message) {
  printf("HALT:\nLine: %d\nFunc: %s\nFile: %s\n", line, func, TR_GFX_FILE);
  printf("%s", message);
  printf("\n");
  WaitKeyAndExit();
}

/* ---- start-up and shutdown --------------------------------------------------------------- */

/* Compiles one shader stage and attaches it to the program when it compiled;
   a stage that does not compile is left out. */
static void AttachStage(GLuint program, GLenum stage, const char *source) {
  GLuint shader = glCreateShader(stage);
  GLint compiled = 0;
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) glAttachShader(program, shader);
  else glDeleteShader(shader);
}

/* Creates the context and both GPU programs; called by TRSysInit. Returns 0
   without a window or a context; halts without OpenGL 2.0. */
int TRGfxInit(int width, int height) {
  sWidth = width;
  sHeight = height;
  printf("Graphics: OpenGL\n");
  fflush(stdout);

  SDL_Window *window = TRSysWindow();
  if (!window) return 0;
  sContext = SDL_GL_CreateContext(window);
  if (!sContext) {
    fprintf(stderr, "Tavrel Engine: cannot create an OpenGL context (%s)\n", SDL_GetError());
    return 0;
  }
  SDL_GL_MakeCurrent(window, sContext);
  SDL_GL_SetSwapInterval(0); /* the frame clock caps the rate itself */

  if (glewInit() != GLEW_OK) TRGfxHalt(__LINE__, "TRGfxInit", "Mesg: fail to initialize GLEW!!");
  glGetError(); /* GLEW's own probing may leave an error behind */
  if (!GLEW_VERSION_2_0) TRGfxHalt(__LINE__, "TRGfxInit", "Mesg: OpenGL 2.0 is not supported!!");

  sImageStarted = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG)) != 0;

  TRGfxSetCamPosition(0.0f, 0.0f);

  for (int mode = TR_RENDER_COLOR; mode <= TR_RENDER_TEXTURE; ++mode) {
    GLuint program = glCreateProgram();
    AttachStage(program, GL_VERTEX_SHADER, TR_VERTEX_SOURCES[mode]);
    AttachStage(program, GL_FRAGMENT_SHADER, TR_FRAGMENT_SOURCES[mode]);
    /* Positions at attribute 0: some compatibility drivers draw nothing
       unless attribute 0 is fed. */
    glBindAttribLocation(program, 0, "aPosition");
    glLinkProgram(program);
    Shader::programs[mode] = program;
  }

  TRGfxSetRenderMode(TR_RENDER_COLOR);
  TRGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
  TRGfxSetTransparency(1.0f);
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  TRGfxCheckError(__LINE__, "TRGfxInit");
  return 1;
}

/* Deletes every program with its shaders; part of the engine's shutdown. */
void Shader::Destroy() {
  for (int slot = 0; slot < 3; ++slot) {
    GLuint program = Shader::programs[slot];
    if (!program || !sContext) continue;
    GLuint shaders[3];
    GLsizei count = 0;
    glGetAttachedShaders(program, 3, &count, shaders);
    for (GLsizei i = 0; i < count; ++i) glDeleteShader(shaders[i]);
    glDeleteProgram(program);
    Shader::programs[slot] = 0;
    TRGfxCheckError(__LINE__, "Shader::Destroy");
  }
  Shader::renderMode = TR_RENDER_NONE;
}

void TRGfxExit(void) {
  if (sContext) TRGfxFontReleaseAll();
  Shader::Destroy();
  if (sContext) {
    SDL_GL_DeleteContext(sContext);
    sContext = nullptr;
  }
  if (sImageStarted) {
    IMG_Quit();
    sImageStarted = false;
  }
}

/* ---- frames --------------------------------------------------------------------------------- */

/* Clears the frame and sets the normal viewport; the game's frame loop does
   this at every frame start. */
void TRGfxStart(void) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(0, 0, (GLsizei)(sWidth * gTRSysScaleX), (GLsizei)(sHeight * gTRSysScaleY));
}

/* Ends the frame: error check, unbind the program, wait for the GPU, swap. */
void TRGfxEnd(void) {
  TRGfxCheckError(__LINE__, "TRGfxEnd");
  glUseProgram(0);
  Shader::renderMode = TR_RENDER_NONE;
  TRGfxCheckError(__LINE__, "TRGfxEnd");
  if (sCapturePath[0]) {
    TRGfxSaveFrameToFile(sCapturePath);
    sCapturePath[0] = 0;
  }
  glFinish();
  SDL_Window *window = TRSysWindow();
  if (window) SDL_GL_SwapWindow(window);
}

/* Presents one cleared frame right after the window changed size: the driver
   sizes its buffers anew at a buffer swap, so what is drawn afterwards is at
   the new size. Called by TRToogleFullScreen. */
void TRGfxRefreshDrawable(void) {
  SDL_Window *window = TRSysWindow();
  if (!sContext || !window) return;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  /* The rest of the frame is drawn at the new size: a clear back buffer, the
     new viewport, and a program bound afresh (which uploads the new scale). */
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(0, 0, (GLsizei)(sWidth * gTRSysScaleX), (GLsizei)(sHeight * gTRSysScaleY));
  TRGfxSetRenderMode(TR_RENDER_NONE);
}

void TRGfxCaptureNextFrame(const char *path) {
  if (!path) {
    sCapturePath[0] = 0;
    return;
  }
  snprintf(sCapturePath, sizeof sCapturePath, "%s", path);
}

void TRGfxSetBackgroundColor(float r, float g, float b) { glClearColor(r, g, b, 1.0f); }

/* ---- render mode and state ------------------------------------------------------------------ */
GLint TRGfxUniform(const char *name) {
  if (Shader::renderMode == TR_RENDER_NONE) return -1;
  return glGetUniformLocation(Shader::programs[Shader::renderMode], name);
}

GLint TRGfxAttribute(const char *name) {
  if (Shader::renderMode == TR_RENDER_NONE) return -1;
  return glGetAttribLocation(Shader::programs[Shader::renderMode], name);
}

/* Selects the program that draws from now on; binding one uploads the
   projection and view, so camera moves take effect at the next bind. */
void TRGfxSetRenderMode(int mode) {
  if (mode == TR_RENDER_NONE) {
    if (Shader::renderMode != TR_RENDER_NONE) {
      glUseProgram(0);
      Shader::renderMode = TR_RENDER_NONE;
    }
    return;
  }
  if (mode != TR_RENDER_COLOR && mode != TR_RENDER_TEXTURE) return;
  if (Shader::renderMode == mode) return;
  glUseProgram(Shader::programs[mode]);
  Shader::renderMode = mode;
  SetProjectionAndViewMatrices();
}

void TRGfxSetBlendMode(int mode) {
  switch (mode) {
    case TR_BLEND_NONE: glDisable(GL_BLEND); break;
    case TR_BLEND_ALPHA:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case TR_BLEND_ADD:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    default: break;
  }
}

void TRGfxSetTransparency(float alpha) {
  GLint location = TRGfxUniform("uTransparencyValue");
  if (location >= 0) glUniform1f(location, alpha);
}

void TRGfxSetTintColor(float r, float g, float b, float a) {
  GLint location = TRGfxUniform("uTintColor");
  if (location >= 0) glUniform4f(location, r, g, b, a);
}

void TRGfxSetBlendColor(float r, float g, float b, float a) {
  GLint location = TRGfxUniform("uBlendColor");
  if (location >= 0) glUniform4f(location, r, g, b, a);
  TRGfxCheckError(__LINE__, "TRGfxSetBlendColor");
}

/* ---- projection and view ------------------------------------------------------------------------ */

/* Uploads a row-major 4x4 matrix to a uniform of the active program (OpenGL
   wants it column by column). */
void TRGfxUploadMatrix(const char *name, const float rowMajor[16]) {
  GLint location = TRGfxUniform(name);
  if (location < 0) return;
  float columns[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) columns[c * 4 + r] = rowMajor[r * 4 + c];
  glUniformMatrix4fv(location, 1, GL_FALSE, columns);
}

static float FloatFromBits(unsigned int bits) {
  float value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

void TRGfxUploadView(float scaleX, float scaleY) {
  /* scale(sx, sy, 1) x translation(-camera x, -camera y, -60): the look-at
     view from (cx, cy, 60) toward (cx, cy, 0) with y up, then the scale. */
  const float view[16] = {scaleX, 0.0f, 0.0f, -gTRGfxCamX * scaleX,
                          0.0f, scaleY, 0.0f, -gTRGfxCamY * scaleY,
                          0.0f, 0.0f, 1.0f, -60.0f,
                          0.0f, 0.0f, 0.0f, 1.0f};
  TRGfxUploadMatrix("uVMatrix", view);
}

/* Computes and uploads projection, viewport and view for the active program;
   called by TRGfxSetRenderMode whenever it binds a program. */
void SetProjectionAndViewMatrices(void) {
  int w = (int)(sWidth * gTRSysScaleX);
  int h = (int)(sHeight * gTRSysScaleY);
  float projection[16] = {0};
  projection[0] = 2.0f / (float)w;
  projection[5] = 2.0f / (float)h;
  projection[10] = FloatFromBits(0xBB033405u); /* -2/999: near 1, far 1000 */
  projection[11] = FloatFromBits(0xBF80419Au); /* -1001/999 */
  projection[15] = 1.0f;
  TRGfxUploadMatrix("uPMatrix", projection);
  glViewport(0, 0, w, h);
  TRGfxCheckError(__LINE__, "SetProjectionAndViewMatrices");
  TRGfxUploadView(gTRSysScaleX, gTRSysScaleY);
  TRGfxCheckError(__LINE__, "SetProjectionAndViewMatrices");
}
