/*******************************************************************************
 * TRSysX11.cpp - Tavrel Engine: a window destroyed from outside the program
 *
 * Owns:   the X error handler that keeps the program alive when another
 *         program destroys the engine's window outright (some tools and
 *         window managers do, instead of asking it to close), and the flag
 *         that turns that into the window's destroy message.
 * Needs:  SDL2 (the window's X11 identity, raw window-system events), Xlib.
 * Sections: watching the window, the error handler, the message.
 *
 * Without this, the first request on the vanished window ends the program
 * through Xlib's default error handler with status 1, before the game could
 * leave its state and shut down. Requests about windows or drawables that
 * are gone (ours, or ones the libraries made beside it and lost with it) are
 * passed over the same way; any other error goes to the handler that was
 * installed before.
 ******************************************************************************/
#include <SDL.h>
#include <SDL_syswm.h>

#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xlib.h>
#endif

#include "system/TRSysInternal.h"

#ifdef SDL_VIDEO_DRIVER_X11
/* ---- watching the window ---------------------------------------------------- */
static Display *sDisplay = nullptr;
static Window sXWindow = 0;
static volatile int sWindowGone = 0;
static int (*sPreviousHandler)(Display *, XErrorEvent *) = nullptr;

/* ---- the error handler ---------------------------------------------------------- */

/* Errors about the engine's own window mean it is gone: note it and go on.
   Xlib calls this from inside whatever request failed, so it only sets a
   flag; TRSysUpdate turns the flag into the destroy message. */
static int HandleXError(Display *display, XErrorEvent *error) {
  if (sXWindow && error->resourceid == sXWindow) {
    sWindowGone = 1;
    return 0;
  }
  if (sWindowGone || error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  return sPreviousHandler ? sPreviousHandler(display, error) : 0;
}

/* Starts watching the window just created; called by TRSysInit. */
void TRSysWatchWindow(SDL_Window *window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  sDisplay = info.info.x11.display;
  sXWindow = info.info.x11.window;
  sPreviousHandler = XSetErrorHandler(HandleXError);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

/* ---- the message -------------------------------------------------------------------- */

/* True once the window was destroyed from outside (seen either as an error
   about it or as its destroy notification among the raw events). Called by
   TRSysUpdate for every event and once per pump. */
int TRSysWindowDestroyedOutside(const SDL_Event *event) {
  if (event && event->type == SDL_SYSWMEVENT && event->syswm.msg &&
      event->syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent *x = &event->syswm.msg->msg.x11.event;
    if (x->type == DestroyNotify && x->xdestroywindow.window == sXWindow) sWindowGone = 1;
  }
  return sWindowGone;
}

/* Destroys the engine's window and stops watching it; called by TRSysExit.
   A window already destroyed from outside makes the destroy request fail:
   the error is collected here, while this module's handler is in place. */
void TRSysDestroyWindow(SDL_Window *window) {
  if (sDisplay) XSync(sDisplay, False);
  SDL_DestroyWindow(window);
  if (sDisplay) {
    XSync(sDisplay, False);
    XSetErrorHandler(sPreviousHandler);
  }
  sDisplay = nullptr;
  sXWindow = 0;
  sPreviousHandler = nullptr;
}
#else
void TRSysWatchWindow(SDL_Window *) {}
int TRSysWindowDestroyedOutside(const SDL_Event *) { return 0; }
void TRSysDestroyWindow(SDL_Window *window) { SDL_DestroyWindow(window); }
#endif
