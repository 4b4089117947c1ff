/*******************************************************************************
 * TRSysX11.cpp - Tavrel Engine: what the window needs of X11 itself: a
 * window destroyed from outside the program, the window manager's state of
 * the window, the icon's sizes
 *
 * Owns:   the X error handler that keeps the program alive when another
 *         program destroys the engine's window outright (some tools and
 *         window managers do, instead of asking it to close), and the flag
 *         that turns that into the window's destroy message; the reading of
 *         the manager's full-screen state (_NET_WM_STATE, which SDL does not
 *         follow when the manager changes it), and the icon property with
 *         every size (SDL sets one).
 * Needs:  SDL2 (the window's X11 identity, raw window-system events, the
 *         icon pictures), Xlib.
 * Sections: watching the window, the error handler, the message, the
 *           manager's state, the icon.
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

#include <stdlib.h>

#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xatom.h>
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

/* ---- the manager's state ---------------------------------------------------------- */

/* An atom of this display, asked once. */
static Atom AtomOf(Atom *cached, const char *name) {
  if (!*cached && sDisplay) *cached = XInternAtom(sDisplay, name, False);
  return *cached;
}
static Atom sNetWmState = 0, sNetWmStateFullScreen = 0, sNetWmIcon = 0;

/* True for a change of our window's _NET_WM_STATE (the manager writes it
   whenever it maximises, minimises or switches full screen). Called by
   TRSysUpdate for every raw event. */
int TRSysWindowStateChanged(const SDL_Event *event) {
  if (!sDisplay || !event || event->type != SDL_SYSWMEVENT || !event->syswm.msg ||
      event->syswm.msg->subsystem != SDL_SYSWM_X11)
    return 0;
  const XEvent *x = &event->syswm.msg->msg.x11.event;
  return x->type == PropertyNotify && x->xproperty.window == sXWindow &&
         x->xproperty.atom == AtomOf(&sNetWmState, "_NET_WM_STATE");
}

/* Reads _NET_WM_STATE as it is now: 1 when it holds the full-screen state,
   0 when it does not (or is not there: no state at all), -1 when it cannot
   be read. */
int TRSysWindowManagerFullScreen(SDL_Window *) {
  if (!sDisplay || !sXWindow || sWindowGone) return -1;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(sDisplay, sXWindow, AtomOf(&sNetWmState, "_NET_WM_STATE"), 0, 64, False,
                         XA_ATOM, &type, &format, &count, &after, &data) != Success)
    return -1;
  int full = 0;
  const Atom wanted = AtomOf(&sNetWmStateFullScreen, "_NET_WM_STATE_FULLSCREEN");
  if (type == XA_ATOM && format == 32 && data) {
    const Atom *atoms = (const Atom *)data;
    for (unsigned long i = 0; i < count; ++i)
      if (atoms[i] == wanted) full = 1;
  }
  if (data) XFree(data);
  return full;
}

/* Whether a window manager runs that does full screen: the root window names
   the manager's check window, which names itself (so the manager is still
   running), and the manager lists the full-screen state among what it
   supports. */
int TRSysManagerDoesFullScreen(void) {
  if (!sDisplay) return 0;
  static Atom check = 0, supported = 0, fullScreen = 0;
  AtomOf(&check, "_NET_SUPPORTING_WM_CHECK");
  AtomOf(&supported, "_NET_SUPPORTED");
  AtomOf(&fullScreen, "_NET_WM_STATE_FULLSCREEN");
  const Window root = DefaultRootWindow(sDisplay);
  Window managerWindow = 0;
  for (int step = 0; step < 2; ++step) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const Window from = step == 0 ? root : managerWindow;
    const int read = XGetWindowProperty(sDisplay, from, check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data);
    Window named = 0;
    if (read == Success && type == XA_WINDOW && format == 32 && count == 1 && data)
      named = (Window)((const unsigned long *)data)[0];
    if (data) XFree(data);
    if (!named || (step == 1 && named != managerWindow)) return 0;
    managerWindow = named;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  int found = 0;
  if (XGetWindowProperty(sDisplay, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_ATOM && format == 32 && data) {
    const Atom *atoms = (const Atom *)data;
    for (unsigned long i = 0; i < count; ++i)
      if (atoms[i] == fullScreen) found = 1;
  }
  if (data) XFree(data);
  return found;
}

/* The window's client size as the X server has it now (SDL's own idea may
   run ahead of it); 0 when it cannot be asked. */
int TRSysWindowClientSize(int *width, int *height) {
  if (!sDisplay || !sXWindow || sWindowGone) return 0;
  Window root;
  int x, y;
  unsigned int w, h, border, depth;
  if (!XGetGeometry(sDisplay, sXWindow, &root, &x, &y, &w, &h, &border, &depth)) return 0;
  *width = (int)w;
  *height = (int)h;
  return 1;
}

/* ---- the icon ------------------------------------------------------------------------ */

/* _NET_WM_ICON: for each picture its width, its height and its pixels as
   ARGB, one long each (Xlib's 32-bit format). */
void TRSysSetWindowIconSizes(SDL_Window *window, SDL_Surface *const *icons, int count) {
  if (!sDisplay || !window || count <= 0) return;
  size_t longs = 0;
  for (int i = 0; i < count; ++i) longs += 2 + (size_t)icons[i]->w * (size_t)icons[i]->h;
  long *property = (long *)malloc(longs * sizeof(long));
  if (!property) return;
  size_t at = 0;
  for (int i = 0; i < count; ++i) {
    SDL_Surface *argb = SDL_ConvertSurfaceFormat(icons[i], SDL_PIXELFORMAT_ARGB8888, 0);
    const int w = icons[i]->w, h = icons[i]->h;
    property[at++] = w;
    property[at++] = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        property[at++] =
            argb ? (long)((const Uint32 *)((const Uint8 *)argb->pixels + y * argb->pitch))[x] : 0;
    if (argb) SDL_FreeSurface(argb);
  }
  XChangeProperty(sDisplay, sXWindow, AtomOf(&sNetWmIcon, "_NET_WM_ICON"), XA_CARDINAL, 32,
                  PropModeReplace, (const unsigned char *)property, (int)longs);
  XFlush(sDisplay);
  free(property);
}
#else
void TRSysWatchWindow(SDL_Window *) {}
int TRSysWindowStateChanged(const SDL_Event *) { return 0; }
int TRSysWindowManagerFullScreen(SDL_Window *) { return -1; }
int TRSysManagerDoesFullScreen(void) { return 0; }
int TRSysWindowClientSize(int *, int *) { return 0; }
void TRSysSetWindowIconSizes(SDL_Window *, SDL_Surface *const *, int) {}
int TRSysWindowDestroyedOutside(const SDL_Event *) { return 0; }
void TRSysDestroyWindow(SDL_Window *window) { SDL_DestroyWindow(window); }
#endif
