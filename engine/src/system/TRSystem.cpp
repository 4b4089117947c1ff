/*******************************************************************************
 * TRSystem.cpp - Tavrel Engine: system start-up, the window and its messages
 *
 * Owns:   the SDL window that stands for the engine's one window, the
 *         window-exists flag, gTRSysAppActive, the presentation (windowed or a
 *         borderless window covering the screen) with its two scale factors,
 *         the message pump and the engine's own window procedure.
 * Needs:  SDL2 (video, events), SDL2_image (the window icon), TRGraphics
 *         (TRGfxInit, TRGfxExit), TRFrameRateController, TRInput.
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
#include "graphics/TRGfxInternal.h"
#include "system/TRSysInternal.h"

/* ---- module state ---------------------------------------------------------- */
float gTRSysScaleX = 1.0f;
float gTRSysScaleY = 1.0f;
unsigned char gTRSysFullScreen = 0;
int gTRSysAppActive = 0;

static TRSysInstance sInstance = nullptr;
static SDL_Window *sWindow = nullptr;
static int sWindowExists = 0;
static TRSysWindowProc sWindowProc = nullptr;
static int sDesignWidth = 0, sDesignHeight = 0; /* as given to TRSysInit */
static bool sVideoStarted = false;

static const char *TR_SYS_FIRST_TITLE = "Tavrel Engine";

SDL_Window *TRSysWindow(void) { return sWindow; }

/* The size of the screen the window is on (the primary one before the window
   exists). */
static void GetScreenBounds(SDL_Rect *bounds) {
  int display = sWindow ? SDL_GetWindowDisplayIndex(sWindow) : 0;
  if (display < 0) display = 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
    SDL_GetDisplayBounds(display, bounds);
    bounds->w = mode.w;
    bounds->h = mode.h;
  } else {
    bounds->x = bounds->y = 0;
    bounds->w = sDesignWidth;
    bounds->h = sDesignHeight;
  }
}

/* Where the design-size window sits centred on its screen (halves truncated). */
static void GetCentredPosition(int *x, int *y) {
  SDL_Rect screen;
  GetScreenBounds(&screen);
  *x = screen.x + screen.w / 2 - sDesignWidth / 2;
  *y = screen.y + screen.h / 2 - sDesignHeight / 2;
}

/* Hands a message to the game's window procedure, or to the engine's own when
   there is none or the game's declined it (returned non-zero). */
static void DispatchMessage(unsigned int type, int param) {
  TRSysMessage message = {type, param};
  if (sWindowProc && sWindowProc(&message) == 0) return;
  TRSysDefaultWindowProc(&message);
}

/* ---- start and stop ------------------------------------------------------------ */

/* Starts the engine; called once by the game's entry point. */
int TRSysInit(TRSysInstance instance, int showCommand, int width, int height, int createConsole,
              unsigned int frameRate, TRSysWindowProc windowProcedure) {
  sInstance = instance;
  (void)createConsole; /* standard output already goes wherever the program was started from */

  printf("Tavrel Engine version: %2.2f\n\n", TR_ENGINE_VERSION);
  fflush(stdout);

  sWindowProc = windowProcedure;
  sDesignWidth = width;
  sDesignHeight = height;

  /* X11, so that the context is a GLX one (see the header block); SDL's
     other drivers (off-screen, frame buffer) would give EGL contexts. */
  if (!getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    fprintf(stderr, "Tavrel Engine: no display to open a window on (%s)\n", SDL_GetError());
    return 0;
  }
  sVideoStarted = true;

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
  sWindow = SDL_CreateWindow(TR_SYS_FIRST_TITLE, x, y, width, height, flags);
  if (!sWindow) {
    fprintf(stderr, "Tavrel Engine: cannot create the window (%s)\n", SDL_GetError());
    return 0;
  }
  sWindowExists = 1;
  TRSysWatchWindow(sWindow);
  DispatchMessage(TR_MSG_CREATE, 0);

  if (!TRGfxInit(width, height)) return 0;
  TRFrameRateControllerInit(frameRate);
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
  TRGfxExit();
  if (sWindow) {
    TRSysDestroyWindow(sWindow);
    sWindow = nullptr;
  }
  sWindowExists = 0;
  if (sVideoStarted) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    sVideoStarted = false;
  }
  sInstance = nullptr;
}

/* ---- per-frame bundles ---------------------------------------------------------- */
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
    if (event.type == SDL_SYSWMEVENT) {
      TRSysWindowDestroyedOutside(&event); /* noted; reported below */
    } else if (event.type == SDL_QUIT) {
      /* also the end of a program signal; after a close it adds nothing */
      if (sWindowExists) DispatchMessage(TR_MSG_DESTROY, 0);
    } else if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          if (sWindowExists) DispatchMessage(TR_MSG_DESTROY, 0);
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
  if (sWindowExists && TRSysWindowDestroyedOutside(nullptr)) DispatchMessage(TR_MSG_DESTROY, 0);
}

/* The engine's window procedure. A closed window is hidden rather than
   destroyed, so that the renderer's context stays valid while the game leaves
   its state and shuts down; for the program the window no longer exists. */
long TRSysDefaultWindowProc(const TRSysMessage *message) {
  switch (message->type) {
    case TR_MSG_DESTROY:
      if (sWindowExists && sWindow) SDL_HideWindow(sWindow);
      sWindowExists = 0;
      return 0;
    case TR_MSG_ACTIVATE: gTRSysAppActive = (message->param & 0xFFFF) != 0 ? 1 : 0; return 0;
    case TR_MSG_CREATE:
    case TR_MSG_MOVE:
    case TR_MSG_PAINT: /* the renderer draws every frame; nothing to repaint here */
    default: return 0;
  }
}

/* ---- window and presentation --------------------------------------------------------- */
void *TRSysGetWindowHandle(void) { return sWindow; }

void TRSysSetWindowTitle(const char *title) {
  if (sWindow && title) SDL_SetWindowTitle(sWindow, title);
}

int TRSysDoesWindowExist(void) { return sWindowExists; }

int TRSysSetWindowIcon(const char *path) {
  if (!sWindow || !path) return 0;
  SDL_Surface *icon = IMG_Load(path);
  if (!icon) return 0;
  SDL_SetWindowIcon(sWindow, icon);
  SDL_FreeSurface(icon);
  return 1;
}

/* Switches between a window of the design size centred on the screen and a
   borderless window covering the whole screen (the display mode never
   changes). Called by the entry point and the options screen. */
void TRToogleFullScreen(bool fullScreen) {
  gTRSysFullScreen = fullScreen ? 1 : 0;
  if (!sWindow || sDesignWidth <= 0 || sDesignHeight <= 0) return;
  SDL_Rect screen;
  GetScreenBounds(&screen);
  if (fullScreen) {
    gTRSysScaleX = (float)screen.w / (float)sDesignWidth;
    gTRSysScaleY = (float)screen.h / (float)sDesignHeight;
    SDL_SetWindowBordered(sWindow, SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(sWindow, SDL_TRUE);
    SDL_SetWindowSize(sWindow, screen.w, screen.h);
    SDL_SetWindowPosition(sWindow, screen.x, screen.y);
  } else {
    int x, y;
    gTRSysScaleX = 1.0f;
    gTRSysScaleY = 1.0f;
    GetCentredPosition(&x, &y);
    SDL_SetWindowBordered(sWindow, SDL_TRUE);
    SDL_SetWindowSize(sWindow, sDesignWidth, sDesignHeight);
    SDL_SetWindowPosition(sWindow, x, y);
    /* the window keeps the topmost placement an earlier switch gave it */
  }
  if (sWindowExists) SDL_ShowWindow(sWindow);
  SDL_PumpEvents();
  TRGfxRefreshDrawable();
}
