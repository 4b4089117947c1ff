/*******************************************************************************
 * TRSystem.cpp - Tavrel Engine: system start-up, the window and its messages
 *
 * Owns:   the window record: the SDL window that stands for the engine's one
 *         window, the window-exists flag, the design size, whether the
 *         application is active, the presentation (windowed or a borderless
 *         window covering the screen) with its two scale factors, and the
 *         game's window procedure; the public globals gTRSysScaleX,
 *         gTRSysScaleY, gTRSysFullScreen and gTRSysAppActive are views of
 *         it. Also the message pump and the engine's own window procedure.
 * Needs:  SDL2 (video, events), SDL2_image (the window icon), TRGraphics
 *         (TRGfxInit, TRGfxExit), TRFrameRateController, TRInput (the
 *         events of the keyboard, the mouse and the pads), TRPad.
 * Sections: module state, start and stop, per-frame bundles, messages,
 *           window and presentation.
 *
 * The window runs on X11 (an XWayland server on a Wayland desktop), where the
 * OpenGL context is a GLX context: GLEW's start-up check then means what it
 * says ("can the OpenGL entry points be loaded"). Under EGL, Debian's GLEW
 * reports a missing GLX display even though the entry points would load.
 ******************************************************************************/
#include "TRSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

#include "TRFrameRateController.h"
#include "TRGraphics.h"
#include "TRInput.h"
#include "TRPad.h"
#include "graphics/TRGfxInternal.h"
#include "system/TRSysInternal.h"

/* ---- module state ---------------------------------------------------------- */

/* Everything the system knows about its window, in one record. */
typedef struct TRSysWindowState {
  SDL_Window *window;
  int exists;                    /* 0 once closed (the SDL window may live on) */
  int designWidth, designHeight; /* the client size given to TRSysInit        */
  float scaleX, scaleY;          /* presentation: screen size / design size   */
  unsigned char fullScreen;
  int appActive;
  TRSysWindowProc proc; /* the game's window procedure, or null            */
  bool videoStarted;
} TRSysWindowState;

static TRSysWindowState sWin = {nullptr, 0, 0, 0, 1.0f, 1.0f, 0, 0, nullptr, false};

/* The public views of the record (TRSystem.h). */
float &gTRSysScaleX = sWin.scaleX;
float &gTRSysScaleY = sWin.scaleY;
unsigned char &gTRSysFullScreen = sWin.fullScreen;
int &gTRSysAppActive = sWin.appActive;

static const char *TR_SYS_FIRST_TITLE = "Tavrel Engine";

SDL_Window *TRSysWindow(void) { return sWin.window; }

int TRGetWindowWidth(void) { return sWin.designWidth; }
int TRGetWindowHeight(void) { return sWin.designHeight; }

/* The size of the screen the window is on (the primary one before the window
   exists). */
static void GetScreenBounds(SDL_Rect *bounds) {
  int display = sWin.window ? SDL_GetWindowDisplayIndex(sWin.window) : 0;
  if (display < 0) display = 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
    SDL_GetDisplayBounds(display, bounds);
    bounds->w = mode.w;
    bounds->h = mode.h;
  } else {
    bounds->x = bounds->y = 0;
    bounds->w = sWin.designWidth;
    bounds->h = sWin.designHeight;
  }
}

/* Where the design-size window sits centred on its screen (halves truncated). */
static void GetCentredPosition(int *x, int *y) {
  SDL_Rect screen;
  GetScreenBounds(&screen);
  *x = screen.x + screen.w / 2 - sWin.designWidth / 2;
  *y = screen.y + screen.h / 2 - sWin.designHeight / 2;
}

/* Hands a message to the game's window procedure, or to the engine's own when
   there is none or the game's declined it (returned non-zero). */
static void DispatchMessage(unsigned int type, int param) {
  TRSysMessage message = {type, param};
  if (sWin.proc && sWin.proc(&message) == 0) return;
  TRSysDefaultWindowProc(&message);
}

/* ---- start and stop ------------------------------------------------------------ */

/* Starts the engine; called once by the game's entry point. */
int TRSysInit(TRSysInstance instance, int showCommand, int width, int height, int createConsole,
              unsigned int frameRate, TRSysWindowProc windowProcedure) {
  (void)instance;      /* nothing on this platform needs the program instance */
  (void)createConsole; /* standard output already goes wherever the program was started from */

  printf("Tavrel Engine version: %2.2f\n\n", TR_ENGINE_VERSION);
  fflush(stdout);

  sWin.proc = windowProcedure;
  sWin.designWidth = width;
  sWin.designHeight = height;

  /* X11, so that the context is a GLX one (see the header block); SDL's
     other drivers (off-screen, frame buffer) would give EGL contexts. */
  if (!getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    fprintf(stderr, "Tavrel Engine: no display to open a window on (%s)\n", SDL_GetError());
    return 0;
  }
  sWin.videoStarted = true;

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BUFFER_SIZE, 32);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  int x, y;
  GetCentredPosition(&x, &y);
  Uint32 flags = SDL_WINDOW_OPENGL | (showCommand == 0 ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  sWin.window = SDL_CreateWindow(TR_SYS_FIRST_TITLE, x, y, width, height, flags);
  if (!sWin.window) {
    fprintf(stderr, "Tavrel Engine: cannot create the window (%s)\n", SDL_GetError());
    return 0;
  }
  sWin.exists = 1;
  TRSysWatchWindow(sWin.window);
  DispatchMessage(TR_MSG_CREATE, 0);

  if (!TRGfxInit(width, height)) return 0;
  TRFrameRateControllerInit(frameRate);
  TRPadInit(); /* without pads the game plays on with the keyboard and mouse */
  return 1;
}

/* Resets the frame clock and the input state; called by the entry point once
   before the first frame. */
void TRSysReset(void) {
  TRFrameRateControllerReset();
  TRInputReset();
}

/* Shuts the engine down: the GPU programs, the context, then the window. */
void TRSysExit(void) {
  TRPadExit();
  TRGfxExit();
  if (sWin.window) {
    TRSysDestroyWindow(sWin.window);
    sWin.window = nullptr;
  }
  sWin.exists = 0;
  if (sWin.videoStarted) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    sWin.videoStarted = false;
  }
}

/* ---- per-frame bundles ----------------------------------------------------------
 * Part of the engine's interface, kept for callers; the game's loop calls the
 * parts itself. */
void TRSysFrameStart(void) {
  TRFrameRateControllerStart();
  TRGfxStart();
}

void TRSysFrameEnd(void) {
  TRGfxEnd();
  TRFrameRateControllerEnd();
  TRSysUpdate();
}

/* ---- messages ---------------------------------------------------------------------- */

/* Handles every pending window message, without waiting for new ones; called
   once per frame by the game's loop. */
void TRSysUpdate(void) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    TRInputHandleEvent(&event); /* keys, buttons, the pointer, the pads */
    if (event.type == SDL_SYSWMEVENT) {
      TRSysWindowDestroyedOutside(&event); /* noted; reported below */
    } else if (event.type == SDL_QUIT) {
      /* also the end of a program signal; after a close it adds nothing */
      if (sWin.exists) DispatchMessage(TR_MSG_DESTROY, 0);
    } else if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          if (sWin.exists) DispatchMessage(TR_MSG_DESTROY, 0);
          break;
        case SDL_WINDOWEVENT_MOVED: DispatchMessage(TR_MSG_MOVE, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: DispatchMessage(TR_MSG_ACTIVATE, 1); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: DispatchMessage(TR_MSG_ACTIVATE, 0); break;
        case SDL_WINDOWEVENT_EXPOSED: DispatchMessage(TR_MSG_PAINT, 0); break;
        default: DispatchMessage(TR_MSG_OTHER, 0); break;
      }
    } else {
      DispatchMessage(TR_MSG_OTHER, 0);
    }
  }
  if (sWin.exists && TRSysWindowDestroyedOutside(nullptr)) DispatchMessage(TR_MSG_DESTROY, 0);
}

/* The engine's window procedure. A closed window is hidden rather than
   destroyed, so that the renderer's context stays valid while the game leaves
   its state and shuts down; for the program the window no longer exists. */
long TRSysDefaultWindowProc(const TRSysMessage *message) {
  switch (message->type) {
    case TR_MSG_DESTROY:
      if (sWin.exists && sWin.window) SDL_HideWindow(sWin.window);
      sWin.exists = 0;
      return 0;
    case TR_MSG_ACTIVATE: sWin.appActive = (message->param & 0xFFFF) != 0 ? 1 : 0; return 0;
    case TR_MSG_CREATE:
    case TR_MSG_MOVE:
    case TR_MSG_PAINT: /* the renderer draws every frame; nothing to repaint here */
    default: return 0;
  }
}

/* ---- window and presentation --------------------------------------------------------- */
void *TRSysGetWindowHandle(void) { return sWin.window; }

void TRSysSetWindowTitle(const char *title) {
  if (sWin.window && title) SDL_SetWindowTitle(sWin.window, title);
}

int TRSysDoesWindowExist(void) { return sWin.exists; }

int TRSysSetWindowIcon(const char *path) {
  if (!sWin.window || !path) return 0;
  SDL_Surface *icon = IMG_Load(path);
  if (!icon) return 0;
  SDL_SetWindowIcon(sWin.window, icon);
  SDL_FreeSurface(icon);
  return 1;
}

/* Switches between a window of the design size centred on the screen and a
   borderless window covering the whole screen (the display mode never
   changes). Called by the entry point and the options screen. */
void TRToggleFullScreen(bool fullScreen) {
  sWin.fullScreen = fullScreen ? 1 : 0;
  if (!sWin.window || sWin.designWidth <= 0 || sWin.designHeight <= 0) return;
  SDL_Rect screen;
  GetScreenBounds(&screen);
  if (fullScreen) {
    sWin.scaleX = (float)screen.w / (float)sWin.designWidth;
    sWin.scaleY = (float)screen.h / (float)sWin.designHeight;
    SDL_SetWindowBordered(sWin.window, SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(sWin.window, SDL_TRUE);
    SDL_SetWindowSize(sWin.window, screen.w, screen.h);
    SDL_SetWindowPosition(sWin.window, screen.x, screen.y);
  } else {
    int x, y;
    sWin.scaleX = 1.0f;
    sWin.scaleY = 1.0f;
    GetCentredPosition(&x, &y);
    SDL_SetWindowBordered(sWin.window, SDL_TRUE);
    SDL_SetWindowSize(sWin.window, sWin.designWidth, sWin.designHeight);
    SDL_SetWindowPosition(sWin.window, x, y);
    /* the window keeps the topmost placement an earlier switch gave it */
  }
  if (sWin.exists) SDL_ShowWindow(sWin.window);
  SDL_PumpEvents();
  TRGfxRefreshDrawable();
}

/* The name the engine's callers have always used, misspelt; kept for them. */
void TRToogleFullScreen(bool fullScreen) { TRToggleFullScreen(fullScreen); }
