/*******************************************************************************
 * TRSysX11.cpp - Tavrel Engine: what the window needs of X11 itself: a
 * window destroyed from outside the program, the window manager's state of
 * the window, the icon's sizes, the OpenGL driver kept loaded
 *
 * Owns:   the X error handler that keeps the program alive when another
 *         program destroys the engine's window outright (some tools and
 *         window managers do, instead of asking it to close), and the flag
 *         that turns that into the window's destroy message; the reading of
 *         the manager's full-screen state (_NET_WM_STATE, which SDL does not
 *         follow when the manager changes it), and the icon property with
 *         every size (SDL sets one); the extra reference that keeps the
 *         OpenGL driver's module loaded.
 * Needs:  SDL2 (the window's X11 identity, raw window-system events, the
 *         icon pictures), Xlib, the dynamic loader.
 * Sections: watching the window, the error handler, the message, the
 *           manager's state, the icon, the OpenGL driver.
 *
 * Without this, the first request on the vanished window ends the program
 * through Xlib's default error handler with status 1, before the game could
 * leave its state and shut down. The handler is in place before the window
 * is made: SDL makes a first window of its own and destroys it, then the
 * real one, and a window destroyed while SDL works on either would end the
 * program the same way from inside SDL_CreateWindow. Requests about windows or drawables that
 * are gone (ours, or ones the libraries made beside it and lost with it) are
 * passed over the same way; any other error goes to the handler that was
 * installed before.
 ******************************************************************************/
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <link.h>

#include <stdlib.h>
#include <string.h>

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
static volatile int sMaking = 0;          /* while SDL makes the window: its id is not known yet */
static volatile int sLostWhileMaking = 0; /* a window SDL was making vanished under it */
static int (*sPreviousHandler)(Display *, XErrorEvent *) = nullptr;
static bool sHandling = false; /* HandleXError is Xlib's handler */

/* ---- the error handler ---------------------------------------------------------- */

/* Errors about the engine's own window mean it is gone: note it and go on.
   Xlib calls this from inside whatever request failed, so it only sets a
   flag; TRSysUpdate turns the flag into the destroy message. */
static int HandleXError(Display *display, XErrorEvent *error) {
  if (sXWindow && error->resourceid == sXWindow) {
    sWindowGone = 1;
    return 0;
  }
  /* While SDL makes the window, an error about a window or drawable means
     one it was making is gone (SDL's first window, or the real one before
     its id is known); what the libraries then ask about what they had made
     on it (a graphics context, say) fails too and is passed over. */
  if (sMaking &&
      (sLostWhileMaking || error->error_code == BadWindow || error->error_code == BadDrawable)) {
    sLostWhileMaking = 1;
    return 0;
  }
  if (sWindowGone || error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  return sPreviousHandler ? sPreviousHandler(display, error) : 0;
}

/* Puts the handler in place and keeps the raw events (a destroy
   notification among them) before SDL makes the window; called by TRSysInit
   right before SDL_CreateWindow. */
void TRSysWatchWindowMaking(void) {
  const char *driver = SDL_GetCurrentVideoDriver();
  if (!driver || strcmp(driver, "x11") != 0) return;
  if (!sHandling) sPreviousHandler = XSetErrorHandler(HandleXError);
  sHandling = true;
  sMaking = 1;
  sWindowGone = 0;
  sLostWhileMaking = 0;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

/* Starts watching the window just created (null: SDL could not make it);
   called by TRSysInit. */
void TRSysWatchWindow(SDL_Window *window) {
  sMaking = 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  sDisplay = info.info.x11.display;
  sXWindow = info.info.x11.window;
  if (!sHandling) sPreviousHandler = XSetErrorHandler(HandleXError);
  sHandling = true;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

/* True once the window is gone: what errors and notifications said, and
   what the server says of it now (a request about it fails once it is
   destroyed, which the handler notes); with no window made, whether one
   vanished while SDL made it. Called by TRSysInit and the renderer while
   the window is being readied, before anything is drawn in it. */
int TRSysWindowLost(void) {
  if (!sXWindow) return sLostWhileMaking;
  if (sDisplay && sXWindow && !sWindowGone) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(sDisplay, sXWindow, &attributes)) sWindowGone = 1;
  }
  return sWindowGone;
}

/* Notes a map or destroy notification of the window among the queued
   events, taking none (XCheckIfEvent's predicate, always false). */
static Bool NoteMapping(Display *, XEvent *event, XPointer seen) {
  if (event->xany.window == sXWindow) {
    if (event->type == MapNotify) *(int *)seen |= 1;
    if (event->type == DestroyNotify) *(int *)seen |= 2;
  }
  return False;
}

/* Maps the window and waits until it is mapped (1) or gone (0). SDL's own
   showing waits for the map notification without end, and a window
   destroyed before it was mapped never sends one: mapped here first, SDL
   finds it mapped and waits for nothing (and were it gone by then, the
   notification waits in the queue, left there). At most 10 s, then as
   SDL would. Called by TRSysInit before SDL_ShowWindow. */
int TRSysMapWindow(void) {
  if (!sDisplay || !sXWindow) return 1; /* not X11: SDL shows it */
  XMapRaised(sDisplay, sXWindow);
  for (int waited = 0; waited < 10000; ++waited) {
    XSync(sDisplay, False); /* the events and errors so far are in */
    int seen = 0;
    XEvent event;
    XCheckIfEvent(sDisplay, &event, NoteMapping, (XPointer)&seen);
    if ((seen & 2) || TRSysWindowLost()) return 0;
    if (seen & 1) return 1;
    SDL_Delay(1);
  }
  return !TRSysWindowLost();
}

/* Holds the X server for this program alone (1) or lets it go (0): while it
   is held no other program's request is carried out, so the window cannot
   be destroyed under a library that reads it. Called by the renderer
   around making its context; held for no longer. */
void TRSysHoldWindow(int hold) {
  if (!sDisplay) return;
  if (hold) XGrabServer(sDisplay);
  else XUngrabServer(sDisplay);
  XSync(sDisplay, False);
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
   the error is collected here, while this module's handler is in place.
   After a window lost that way the handler stays: closing the display
   frees what the libraries made on the window (a graphics context the
   server never made, say), and those requests fail too. SDL hides a
   window it shows before destroying it and waits for the server's unmap
   notification without end: for a window that is gone, one is put in the
   queue for it to find (the server's may have been read already). */
void TRSysDestroyWindow(SDL_Window *window) {
  if (sDisplay) XSync(sDisplay, False);
  if (sDisplay && sXWindow && TRSysWindowLost()) {
    XEvent unmap;
    memset(&unmap, 0, sizeof unmap);
    unmap.xunmap.type = UnmapNotify;
    unmap.xunmap.display = sDisplay;
    unmap.xunmap.event = sXWindow;
    unmap.xunmap.window = sXWindow;
    XPutBackEvent(sDisplay, &unmap);
  }
  SDL_DestroyWindow(window);
  if (sDisplay) XSync(sDisplay, False);
  if (sHandling && !sWindowGone && !sLostWhileMaking) {
    XSetErrorHandler(sPreviousHandler);
    sHandling = false;
    sPreviousHandler = nullptr;
  }
  sDisplay = nullptr;
  sXWindow = 0;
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
void TRSysWatchWindowMaking(void) {}
void TRSysWatchWindow(SDL_Window *) {}
int TRSysWindowLost(void) { return 0; }
int TRSysMapWindow(void) { return 1; }
void TRSysHoldWindow(int) {}
int TRSysWindowStateChanged(const SDL_Event *) { return 0; }
int TRSysWindowManagerFullScreen(SDL_Window *) { return -1; }
int TRSysManagerDoesFullScreen(void) { return 0; }
int TRSysWindowClientSize(int *, int *) { return 0; }
void TRSysSetWindowIconSizes(SDL_Window *, SDL_Surface *const *, int) {}
int TRSysWindowDestroyedOutside(const SDL_Event *) { return 0; }
void TRSysDestroyWindow(SDL_Window *window) { SDL_DestroyWindow(window); }
#endif

/* ---- the OpenGL driver ---------------------------------------------------------- */

/* Mesa's driver (".../dri/swrast_dri.so" and its kin) is loaded with the
   display's first GLX call and unloaded with the display when the window
   closes; the allocations it keeps for itself then belong to no module, and
   the sanitizer build's leak checker reports them at the program's end as
   leaks with an "<unknown module>" stack that no suppression can name. A
   module opened again with RTLD_NODELETE stays loaded, so those allocations
   keep their module (see tests/lsan.supp). RTLD_NOLOAD opens nothing new,
   and the extra reference is never given back: the driver is already
   loaded, and unloading it at the end saves nothing. Called through
   dl_iterate_phdr for every loaded module. */
static int KeepDriverModule(struct dl_phdr_info *module, size_t, void *) {
  if (module->dlpi_name != nullptr && strstr(module->dlpi_name, "/dri/") != nullptr)
    dlopen(module->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return 0; /* every module */
}

void TRSysKeepGlDriver(void) { dl_iterate_phdr(KeepDriverModule, nullptr); }
