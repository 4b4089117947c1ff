/*******************************************************************************
 * TRSystem.cpp - Tavrel Engine: system start-up, the window and its messages
 *
 * Owns:   the window record: the SDL window that stands for the engine's one
 *         window, the window-exists flag, the design size, the title, whether
 *         the application is active or minimised (and how often the window
 *         went to the background), the presentation (windowed or
 *         the desktop's full screen), the client size with the picture's
 *         letterboxed box and its two scale factors, the size to come back
 *         to from full screen, and the game's window procedure; the public
 *         globals gTRSysScaleX, gTRSysScaleY, gTRSysFullScreen and
 *         gTRSysAppActive are views of it. Also the message pump, the
 *         engine's own window procedure, the window icon's sizes and the
 *         failure message box.
 * Needs:  SDL2 (video, events, message box), SDL2_image (the window icon),
 *         TRGraphics (TRGfxInit, TRGfxExit, TRGfxRefreshDrawable),
 *         TRFrameRateController, TRInput (the events of the keyboard, the
 *         mouse and the pads), TRPad, TRSysX11 (the window manager's
 *         full-screen state, the icon sizes).
 * Sections: module state, the picture's box, start and stop, per-frame
 *           bundles, messages, window and presentation, the icon, failures.
 *
 * The window runs on X11 (an XWayland server on a Wayland desktop), where the
 * OpenGL context is a GLX context: GLEW's start-up check then means what it
 * says ("can the OpenGL entry points be loaded"). Under EGL, Debian's GLEW
 * reports a missing GLX display even though the entry points would load.
 *
 * Full screen is asked of the window manager (SDL's full screen of the
 * desktop), so that the manager places the window over the whole screen
 * itself, lets Alt+Tab reach other windows and keeps nothing of it once the
 * window is back; without a manager SDL covers the screen by itself. The
 * manager may also switch the window on its own (its key or menu, wmctrl):
 * its state is read whenever it changes and followed.
 ******************************************************************************/
#include "TRSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TRFrameRateController.h"
#include "TRGraphics.h"
#include "TRInput.h"
#include "TRPad.h"
#include "graphics/TRGfxInternal.h"
#include "system/TRSysInternal.h"

/* ---- module state ---------------------------------------------------------- */

#define TR_SYS_TITLE_SIZE 128

/* Everything the system knows about its window, in one record. */
typedef struct TRSysWindowState {
  SDL_Window *window;
  int exists;                    /* 0 once closed (the SDL window may live on) */
  int designWidth, designHeight; /* the client size given to TRSysInit        */
  float scaleX, scaleY;          /* presentation: picture box / design size   */
  unsigned char fullScreen;
  int appActive;
  TRSysWindowProc proc; /* the game's window procedure, or null            */
  bool videoStarted;
  char title[TR_SYS_TITLE_SIZE];
  char windowClass[TR_SYS_TITLE_SIZE]; /* WM_CLASS; empty: SDL's (the program's name) */
  int clientWidth, clientHeight;       /* the drawable, in pixels                 */
  TRSysPictureBox picture;             /* where the design area is drawn in it    */
  int windowedWidth, windowedHeight;   /* the size to come back to from full screen */
  int minimised;
  unsigned int backgroundCount; /* focus losses and minimisations       */
  int awaitingManager;          /* our full-screen request is not answered yet */
  Uint64 requestedAt;           /* when it was made (SDL ticks)         */
  int destroyedEarly;           /* another program destroyed the window before it was ready */
} TRSysWindowState;

/* clang-format off */
static TRSysWindowState sWin = {
    nullptr, 0, 0, 0, 1.0f, 1.0f, 0, 0, nullptr, false, "Tavrel Engine", "",
    0, 0, {0, 0, 0, 0, 1.0f, 1.0f}, 0, 0, /* client, picture, windowed size */
    0, 0, 0, 0, 0};                       /* minimised, background, manager, lost early */
/* clang-format on */

/* The public views of the record (TRSystem.h). */
float &gTRSysScaleX = sWin.scaleX;
float &gTRSysScaleY = sWin.scaleY;
unsigned char &gTRSysFullScreen = sWin.fullScreen;
int &gTRSysAppActive = sWin.appActive;

/* The smallest client area the window can be given: a quarter of the design
   area (half of each side). */
static const int TR_SYS_MIN_SIDE_DIVISOR = 2;
/* Room left around the opening window for the manager's frame and title bar
   when the screen's usable area is measured. */
static const int TR_SYS_FRAME_ROOM_X = 16;
static const int TR_SYS_FRAME_ROOM_Y = 48;
/* How long a full-screen request of ours may go unanswered by the window
   manager before the manager's own state is followed again. */
static const Uint64 TR_SYS_MANAGER_ANSWER_MS = 2000;
/* How long a switch waits for the window to take its new size. */
static const Uint64 TR_SYS_SWITCH_WAIT_MS = 250;

SDL_Window *TRSysWindow(void) { return sWin.window; }

int TRGetWindowWidth(void) { return sWin.designWidth; }
int TRGetWindowHeight(void) { return sWin.designHeight; }

/* The display the window is on (the primary one before the window exists). */
static int WindowDisplay(void) {
  const int display = sWin.window ? SDL_GetWindowDisplayIndex(sWin.window) : 0;
  return display < 0 ? 0 : display;
}

/* The size of the screen the window is on. */
static void GetScreenBounds(SDL_Rect *bounds) {
  const int display = WindowDisplay();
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

/* The part of the screen windows may take (without the desktop's panels). */
static void GetUsableArea(SDL_Rect *area) {
  if (SDL_GetDisplayUsableBounds(WindowDisplay(), area) != 0 || area->w <= 0 || area->h <= 0)
    GetScreenBounds(area);
}

/* Hands a message to the game's window procedure, or to the engine's own when
   there is none or the game's declined it (returned non-zero). */
static void DispatchMessage(unsigned int type, int param) {
  TRSysMessage message = {type, param};
  if (sWin.proc && sWin.proc(&message) == 0) return;
  TRSysDefaultWindowProc(&message);
}

/* ---- the picture's box ------------------------------------------------------------ */

TRSysPictureBox TRSysFitPicture(int clientWidth, int clientHeight, int designWidth,
                                int designHeight) {
  TRSysPictureBox box = {0, 0, clientWidth, clientHeight, 1.0f, 1.0f};
  if (clientWidth <= 0 || clientHeight <= 0 || designWidth <= 0 || designHeight <= 0) return box;
  /* Wider than the design shape: the height fills, bars left and right;
     otherwise the width fills, bars above and below. Products in 64 bits:
     no client size can overflow them. */
  const long long cw = clientWidth, ch = clientHeight, dw = designWidth, dh = designHeight;
  if (cw * dh > ch * dw) {
    box.height = clientHeight;
    box.width = (int)((ch * dw * 2 + dh) / (dh * 2)); /* rounded to the nearest pixel */
  } else {
    box.width = clientWidth;
    box.height = (int)((cw * dh * 2 + dw) / (dw * 2));
  }
  if (box.width < 1) box.width = 1;
  if (box.height < 1) box.height = 1;
  if (box.width > clientWidth) box.width = clientWidth;
  if (box.height > clientHeight) box.height = clientHeight;
  box.x = (clientWidth - box.width) / 2;
  box.y = (clientHeight - box.height) / 2;
  box.scaleX = (float)box.width / (float)designWidth;
  box.scaleY = (float)box.height / (float)designHeight;
  return box;
}

TRSysPictureBox TRSysGetPictureBox(void) { return sWin.picture; }

void TRSysGetClientSize(int *width, int *height) {
  if (width) *width = sWin.clientWidth;
  if (height) *height = sWin.clientHeight;
}

/* Takes the client size from the window (as the X server has it, which SDL's
   own idea may run ahead of) and fits the picture's box and the scale
   factors to it. Called after every change of size or presentation. */
static void UpdatePresentation(void) {
  int w = 0, h = 0;
  if (sWin.window && !TRSysWindowClientSize(&w, &h)) SDL_GL_GetDrawableSize(sWin.window, &w, &h);
  if (w <= 0 || h <= 0) {
    w = sWin.designWidth;
    h = sWin.designHeight;
  }
  sWin.clientWidth = w;
  sWin.clientHeight = h;
  sWin.picture = TRSysFitPicture(w, h, sWin.designWidth, sWin.designHeight);
  sWin.scaleX = sWin.picture.scaleX;
  sWin.scaleY = sWin.picture.scaleY;
}

/* Keeps a windowed size to come back to from full screen. A client area the
   size of the whole screen is the full screen's (or the screen-sized moment
   on the way in or out), never a window's. */
static void NoteWindowedSize(int width, int height) {
  SDL_Rect screen;
  GetScreenBounds(&screen);
  if (width <= 0 || height <= 0 || (width == screen.w && height == screen.h)) return;
  sWin.windowedWidth = width;
  sWin.windowedHeight = height;
}

/* Where a window of the given size sits centred on the usable area. */
static void GetCentredPosition(int width, int height, int *x, int *y) {
  SDL_Rect area;
  GetUsableArea(&area);
  *x = area.x + (area.w - width) / 2;
  *y = area.y + (area.h - height) / 2;
}

static void RequestFullScreen(int on);
static void WaitForClientSize(int fullScreen);

/* The size the window opens at: the design size, or the largest size of the
   design shape that fits the screen's usable area with room for the
   manager's frame (never under the smallest size). */
static void GetOpeningSize(int *width, int *height) {
  SDL_Rect area;
  GetUsableArea(&area);
  *width = sWin.designWidth;
  *height = sWin.designHeight;
  const int roomW = area.w - TR_SYS_FRAME_ROOM_X, roomH = area.h - TR_SYS_FRAME_ROOM_Y;
  if (roomW >= *width && roomH >= *height) return;
  const TRSysPictureBox fit = TRSysFitPicture(roomW, roomH, sWin.designWidth, sWin.designHeight);
  *width = fit.width;
  *height = fit.height;
  if (*width < sWin.designWidth / TR_SYS_MIN_SIDE_DIVISOR ||
      *height < sWin.designHeight / TR_SYS_MIN_SIDE_DIVISOR) {
    *width = sWin.designWidth / TR_SYS_MIN_SIDE_DIVISOR;
    *height = sWin.designHeight / TR_SYS_MIN_SIDE_DIVISOR;
  }
}

/* ---- start and stop ------------------------------------------------------------ */

/* The end of a start whose window another program destroyed before it was
   ready: said on standard error (it is no failure of the program's: no
   message box); TRSysWasWindowDestroyed is then true. Returns 0 for
   TRSysInit. */
static int StopOnLostWindow(void) {
  sWin.destroyedEarly = 1;
  sWin.exists = 0;
  TRSysKeepGlDriver();
  fprintf(stderr,
          "Tavrel Engine: the window was destroyed by another program before it was ready\n");
  return 0;
}

int TRSysWasWindowDestroyed(void) {
  return sWin.destroyedEarly || (sWin.window && TRSysWindowDestroyedOutside(nullptr));
}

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
  /* The window's class is read when the video driver starts: a desktop
     entry's StartupWMClass names it, so it does not follow the program's
     file name. SDL_VIDEO_X11_WMCLASS, when the user set it, still wins. */
  if (sWin.windowClass[0]) {
    SDL_SetHint(SDL_HINT_APP_NAME, sWin.windowClass);
    setenv("SDL_VIDEO_X11_WMCLASS", sWin.windowClass, 0);
  }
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

  /* The window is made hidden, put in full screen when asked, then shown:
     a window manager then maps it straight into full screen. */
  int openW = width, openH = height;
  GetOpeningSize(&openW, &openH);
  int x, y;
  GetCentredPosition(openW, openH, &x, &y);
  /* Another program may destroy the window at any moment, also while SDL
     makes it and before the renderer has started in it: that is watched
     from before it is made, and the start stops there instead of drawing
     in a window that is gone. */
  TRSysWatchWindowMaking();
  sWin.window = SDL_CreateWindow(sWin.title, x, y, openW, openH,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  TRSysWatchWindow(sWin.window);
  if (!sWin.window) {
    if (TRSysWindowLost()) return StopOnLostWindow();
    fprintf(stderr, "Tavrel Engine: cannot create the window (%s)\n", SDL_GetError());
    return 0;
  }
  SDL_SetWindowMinimumSize(sWin.window, width / TR_SYS_MIN_SIDE_DIVISOR,
                           height / TR_SYS_MIN_SIDE_DIVISOR);
  sWin.windowedWidth = openW;
  sWin.windowedHeight = openH;
  sWin.exists = 1;
  sWin.minimised = 0;
  if (TRSysWindowLost()) return StopOnLostWindow();
  if (sWin.fullScreen) RequestFullScreen(1);
  if (showCommand != 0) {
    if (!TRSysMapWindow()) return StopOnLostWindow();
    SDL_ShowWindow(sWin.window);
  }
  if (sWin.fullScreen) WaitForClientSize(1);
  if (TRSysWindowLost()) return StopOnLostWindow();
  UpdatePresentation();
  DispatchMessage(TR_MSG_CREATE, 0);

  if (!TRGfxInit(width, height)) return TRSysWindowLost() ? StopOnLostWindow() : 0;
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

static void SetSdlFullScreen(int on);

/* The window manager switched the window itself (or answered a request of
   ours): its full-screen state, read afresh, is taken as ours unless a
   request of ours is still on its way. Called by TRSysUpdate when the
   manager changed the window's state. */
static void FollowWindowManager(void) {
  const int managed = TRSysWindowManagerFullScreen(sWin.window);
  if (managed < 0) return;
  if (sWin.awaitingManager && managed != sWin.fullScreen &&
      SDL_GetTicks64() - sWin.requestedAt < TR_SYS_MANAGER_ANSWER_MS)
    return; /* the manager has not reached our request yet */
  sWin.awaitingManager = 0;
  if (managed == sWin.fullScreen) return;
  sWin.fullScreen = managed ? 1 : 0;
  SetSdlFullScreen(sWin.fullScreen); /* SDL's own idea of the window, to match */
  DispatchMessage(TR_MSG_FULLSCREEN, sWin.fullScreen);
}

/* One window event: the engine's own state first (size, focus, minimised),
   then the message. Returns 1 when the client size may have changed. */
static int HandleWindowEvent(const SDL_WindowEvent *event) {
  switch (event->event) {
    case SDL_WINDOWEVENT_CLOSE:
      if (sWin.exists) DispatchMessage(TR_MSG_DESTROY, 0);
      return 0;
    case SDL_WINDOWEVENT_MOVED: DispatchMessage(TR_MSG_MOVE, 0); return 0;
    case SDL_WINDOWEVENT_FOCUS_GAINED: DispatchMessage(TR_MSG_ACTIVATE, 1); return 0;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      sWin.backgroundCount += 1;
      DispatchMessage(TR_MSG_ACTIVATE, 0);
      return 0;
    case SDL_WINDOWEVENT_EXPOSED: DispatchMessage(TR_MSG_PAINT, 0); return 0;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (!sWin.minimised) sWin.backgroundCount += 1;
      sWin.minimised = 1;
      DispatchMessage(TR_MSG_MINIMISE, 1);
      return 0;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      if (sWin.minimised) {
        sWin.minimised = 0;
        DispatchMessage(TR_MSG_MINIMISE, 0);
      }
      return 1;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      if (!sWin.fullScreen) NoteWindowedSize(event->data1, event->data2);
      return 1;
    default: DispatchMessage(TR_MSG_OTHER, 0); return 0;
  }
}

/* Handles every pending window message, without waiting for new ones; called
   once per frame by the game's loop. A change of size is handled once, after
   the messages: the picture's box is fitted to the new client area and the
   renderer takes the new size. */
void TRSysUpdate(void) {
  SDL_Event event;
  int resized = 0;
  while (SDL_PollEvent(&event)) {
    TRInputHandleEvent(&event); /* keys, buttons, the pointer, the pads */
    if (event.type == SDL_SYSWMEVENT) {
      TRSysWindowDestroyedOutside(&event); /* noted; reported below */
      if (sWin.exists && TRSysWindowStateChanged(&event)) FollowWindowManager();
    } else if (event.type == SDL_QUIT) {
      /* also the end of a program signal; after a close it adds nothing */
      if (sWin.exists) DispatchMessage(TR_MSG_DESTROY, 0);
    } else if (event.type == SDL_WINDOWEVENT) {
      resized |= HandleWindowEvent(&event.window);
    } else {
      DispatchMessage(TR_MSG_OTHER, 0);
    }
  }
  if (sWin.exists && TRSysWindowDestroyedOutside(nullptr)) DispatchMessage(TR_MSG_DESTROY, 0);
  if (resized && sWin.exists) {
    const int oldW = sWin.clientWidth, oldH = sWin.clientHeight;
    UpdatePresentation();
    if (sWin.clientWidth != oldW || sWin.clientHeight != oldH) {
      TRGfxRefreshDrawable();
      DispatchMessage(TR_MSG_SIZE, 0);
    }
  }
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
  if (!title) return;
  snprintf(sWin.title, sizeof sWin.title, "%s", title);
  if (sWin.window) SDL_SetWindowTitle(sWin.window, sWin.title);
}

void TRSysSetWindowClass(const char *name) {
  if (!name) return;
  snprintf(sWin.windowClass, sizeof sWin.windowClass, "%s", name);
}

int TRSysDoesWindowExist(void) { return sWin.exists; }

int TRSysIsWindowMinimised(void) { return sWin.minimised; }

unsigned int TRSysGetBackgroundCount(void) { return sWin.backgroundCount; }

/* Puts SDL's window into the desktop's full screen or back into a window of
   the windowed size (which a window manager restores by itself; without
   one the window would keep the screen's size). For a manager's own switch
   (FollowWindowManager) this only brings SDL's idea of the window in line. */
static void SetSdlFullScreen(int on) {
  const int sdlFull = (SDL_GetWindowFlags(sWin.window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (on && !sdlFull) {
    int w = 0, h = 0;
    SDL_GetWindowSize(sWin.window, &w, &h);
    NoteWindowedSize(w, h);
    SDL_SetWindowFullscreen(sWin.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else if (!on && sdlFull) {
    SDL_SetWindowFullscreen(sWin.window, 0);
    if (sWin.windowedWidth > 0 && sWin.windowedHeight > 0)
      SDL_SetWindowSize(sWin.window, sWin.windowedWidth, sWin.windowedHeight);
  }
}

/* Without a window manager that does full screen (a bare X server) nobody
   would act on SDL's request: the window covers the screen by itself,
   without borders, and comes back centred at its windowed size. */
static void CoverScreenByHand(int on) {
  SDL_Rect screen;
  GetScreenBounds(&screen);
  if (on) {
    int w = 0, h = 0;
    SDL_GetWindowSize(sWin.window, &w, &h);
    NoteWindowedSize(w, h);
    SDL_SetWindowBordered(sWin.window, SDL_FALSE);
    SDL_SetWindowSize(sWin.window, screen.w, screen.h);
    SDL_SetWindowPosition(sWin.window, screen.x, screen.y);
  } else {
    int x, y;
    GetCentredPosition(sWin.windowedWidth, sWin.windowedHeight, &x, &y);
    SDL_SetWindowBordered(sWin.window, SDL_TRUE);
    SDL_SetWindowSize(sWin.window, sWin.windowedWidth, sWin.windowedHeight);
    SDL_SetWindowPosition(sWin.window, x, y);
  }
}

/* Asks for full screen or the window, of the manager when there is one
   that does it, else by hand; the manager's answer is awaited before its
   state is followed again. */
static void RequestFullScreen(int on) {
  if (TRSysManagerDoesFullScreen()) {
    sWin.awaitingManager = 1;
    sWin.requestedAt = SDL_GetTicks64();
    SetSdlFullScreen(on);
  } else {
    CoverScreenByHand(on);
  }
}

/* Waits (a quarter of a second at most) until the X server has given the
   window the size a switch asked for, so that the frame after the switch is
   drawn at the new size; the events it brings stay queued for TRSysUpdate. */
static void WaitForClientSize(int fullScreen) {
  SDL_Rect screen;
  GetScreenBounds(&screen);
  const int wantW = fullScreen ? screen.w : sWin.windowedWidth;
  const int wantH = fullScreen ? screen.h : sWin.windowedHeight;
  const Uint64 start = SDL_GetTicks64();
  int w = 0, h = 0;
  while (TRSysWindowClientSize(&w, &h) && (w != wantW || h != wantH) &&
         SDL_GetTicks64() - start < TR_SYS_SWITCH_WAIT_MS) {
    SDL_PumpEvents();
    SDL_Delay(2);
  }
  SDL_PumpEvents();
}

/* Switches between the window and the desktop's full screen; before the
   window exists, says how it opens. Called by the entry point and the
   options screen. */
void TRToggleFullScreen(bool fullScreen) {
  sWin.fullScreen = fullScreen ? 1 : 0;
  if (!sWin.window || sWin.designWidth <= 0 || sWin.designHeight <= 0) return;
  RequestFullScreen(sWin.fullScreen);
  if (sWin.exists) SDL_ShowWindow(sWin.window);
  WaitForClientSize(sWin.fullScreen);
  UpdatePresentation();
  TRGfxRefreshDrawable();
}

/* The name the engine's callers have always used, misspelt; kept for them. */
void TRToogleFullScreen(bool fullScreen) { TRToggleFullScreen(fullScreen); }

/* ---- the icon -------------------------------------------------------------------------- */

#define TR_SYS_ICON_SIZES_MAX 16
#define TR_SYS_ICON_FILE_MAX (16 * 1024 * 1024)

/* Little-endian numbers of an icon file. */
static unsigned int ReadLE16(const unsigned char *p) {
  return (unsigned int)p[0] | (unsigned)p[1] << 8;
}
static unsigned int ReadLE32(const unsigned char *p) {
  return ReadLE16(p) | (unsigned int)ReadLE16(p + 2) << 16;
}

/* Decodes every picture an .ico file holds, each as a one-picture icon file
   of its own for the decoder (which reads only the first of several).
   Returns how many were decoded into icons[]. */
static int DecodeIconSizes(const unsigned char *data, size_t size, SDL_Surface **icons, int max) {
  if (size < 6 || ReadLE16(data) != 0 || ReadLE16(data + 2) != 1) return 0;
  const unsigned int count = ReadLE16(data + 4);
  int decoded = 0;
  for (unsigned int i = 0; i < count && decoded < max; ++i) {
    const size_t entry = 6 + (size_t)i * 16;
    if (entry + 16 > size) break;
    const size_t length = ReadLE32(data + entry + 8), offset = ReadLE32(data + entry + 12);
    if (offset > size || length > size - offset || length == 0) continue;
    const size_t at = 6 + 16; /* the picture follows the one entry */
    unsigned char *single = (unsigned char *)malloc(at + length);
    if (!single) break;
    memcpy(single, data, 4); /* reserved 0, type 1 (an icon) */
    single[4] = 1;           /* one picture                  */
    single[5] = 0;
    memcpy(single + 6, data + entry, 12); /* size, colours, planes, bits, length */
    single[18] = (unsigned char)at;
    single[19] = single[20] = single[21] = 0;
    memcpy(single + at, data + offset, length);
    SDL_RWops *rw = SDL_RWFromConstMem(single, (int)(at + length));
    SDL_Surface *icon = rw ? IMG_LoadTyped_RW(rw, 1, "ICO") : nullptr;
    free(single);
    if (icon) icons[decoded++] = icon;
  }
  return decoded;
}

int TRSysSetWindowIcon(const char *path) {
  if (!sWin.window || !path) return 0;
  char mapped[TR_SYS_DATA_PATH_MAX];
  path = TRSysDataPath(path, mapped, sizeof mapped);
  SDL_Surface *icons[TR_SYS_ICON_SIZES_MAX];
  int count = 0;
  size_t size = 0;
  unsigned char *data = (unsigned char *)SDL_LoadFile(path, &size);
  if (data && size <= TR_SYS_ICON_FILE_MAX)
    count = DecodeIconSizes(data, size, icons, TR_SYS_ICON_SIZES_MAX);
  SDL_free(data);
  if (count == 0) {
    icons[0] = IMG_Load(path); /* one picture of any kind the decoder reads */
    if (!icons[0]) return 0;
    count = 1;
  }
  /* SDL takes one picture (the largest, for any platform); on X11 every
     size then replaces it, for the manager to pick from. */
  int largest = 0;
  for (int i = 1; i < count; ++i)
    if (icons[i]->w * icons[i]->h > icons[largest]->w * icons[largest]->h) largest = i;
  SDL_SetWindowIcon(sWin.window, icons[largest]);
  TRSysSetWindowIconSizes(sWin.window, icons, count);
  for (int i = 0; i < count; ++i) SDL_FreeSurface(icons[i]);
  return 1;
}

/* ---- failures ---------------------------------------------------------------------------- */
static char sFailureTitle[TR_SYS_TITLE_SIZE] = "";

void TRSysSetFailureBoxes(const char *title) {
  snprintf(sFailureTitle, sizeof sFailureTitle, "%s", title ? title : "");
}

void TRSysShowFailure(const char *text) {
  if (!sFailureTitle[0] || !text) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, sFailureTitle, text, nullptr);
}
