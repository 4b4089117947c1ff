// x11_window - a small X11 helper for the shell tests: finds a top-level
// window by its title (_NET_WM_NAME or WM_NAME) and prints its size, or asks it to close the way a
// window manager's close button does (WM_DELETE_WINDOW).
//
//   x11_window size  TITLE [SECONDS]   prints "WIDTHxHEIGHT" once the window exists
//   x11_window close TITLE [SECONDS]   sends the close request
//   x11_window destroy TITLE [SECONDS] destroys the window outright (as some
//                                      tools and window managers do)
//   x11_window open TITLE [SECONDS]    opens a window of that title (a window
//                                      manager gives it the focus) and keeps
//                                      it SECONDS, or until it is closed
//   x11_window destroy-new STEPS [SECONDS [NTH]]
//                                      prints "listening" once it watches the
//                                      screen, then destroys the NTH (default
//                                      1) top-level window made from then on,
//                                      as soon as STEPS events of that window
//                                      have come (0: the moment it is made;
//                                      each property its owner sets, its
//                                      mapping... is one), so anywhere between
//                                      its making and its first frame
// Exit status 0 on success, 1 when no such window appeared in time.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// Whether the window's title is title: its _NET_WM_NAME (UTF-8, as SDL's
// message box sets it) or its WM_NAME.
static bool TitleIs(Display *display, Window window, const char *title) {
  static Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  static Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  bool match = false;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    match = type == utf8 && strlen(title) == count && memcmp(data, title, count) == 0;
    XFree(data);
    if (match) return true;
  }
  char *name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    match = strcmp(name, title) == 0;
    XFree(name);
  }
  return match;
}

// Searches the window tree below root for a window titled title.
static Window FindWindow(Display *display, Window root, const char *title) {
  if (TitleIs(display, root, title)) return root;
  Window rootReturn, parent, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && !found; ++i)
      found = FindWindow(display, children[i], title);
    if (children) XFree(children);
  }
  return found;
}

// Windows of other programs come and go while the tree is searched; an error
// about one that vanished is no reason to stop.
static int IgnoreXError(Display *, XErrorEvent *) { return 0; }

// Opens a plain window titled title and keeps it until it is closed or the
// time is up.
static int OpenWindow(Display *display, const char *title, double seconds) {
  const int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 100, 100, 400, 300, 0,
                                      BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, title);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  XMapRaised(display, window);
  XFlush(display);
  for (double waited = 0; waited < seconds; waited += 0.05) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == deleteWindow) {
        XCloseDisplay(display);
        return 0;
      }
    }
    usleep(50000);
  }
  XCloseDisplay(display);
  return 0;
}

// Destroys the next window made on the screen once steps of its events have
// come (see the header).
static int DestroyNewWindow(Display *display, int steps, double seconds, int nth) {
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  printf("listening\n");
  fflush(stdout);
  Window window = 0;
  int seen = 0, made = 0;
  for (double waited = 0; waited < seconds;) {
    if (!XPending(display)) {
      usleep(1000);
      waited += 0.001;
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (!window && event.type == CreateNotify && event.xcreatewindow.parent == root &&
        !event.xcreatewindow.override_redirect) {
      if (++made < nth) continue;
      window = event.xcreatewindow.window;
      XSelectInput(display, window, PropertyChangeMask | StructureNotifyMask);
    } else if (!window || event.xany.window != window) {
      continue;
    } else if (event.type == UnmapNotify || event.type == DestroyNotify) {
      fprintf(stderr, "x11_window: window %d went away by itself\n", made);
      XCloseDisplay(display);
      return 1;
    } else {
      ++seen;
    }
    if (seen >= steps) {
      fprintf(stderr, "x11_window: destroyed window %d (0x%lx) after %d of its events\n", made,
              window, seen);
      XDestroyWindow(display, window);
      XSync(display, False);
      XWindowAttributes attributes;
      const bool still = XGetWindowAttributes(display, window, &attributes) != 0;
      if (still) fprintf(stderr, "x11_window: window %d (0x%lx) is still there\n", made, window);
      XCloseDisplay(display);
      return still ? 1 : 0;
    }
  }
  fprintf(stderr, "x11_window: no window was made\n");
  XCloseDisplay(display);
  return 1;
}

int main(int argc, char **argv) {
  if (argc < 3) {
    fprintf(stderr,
            "usage: x11_window size|close|destroy|destroy-new|open TITLE|STEPS [SECONDS]\n");
    return 2;
  }
  double seconds = argc > 3 ? atof(argv[3]) : 10.0;
  Display *display = XOpenDisplay(nullptr);
  if (!display) {
    fprintf(stderr, "x11_window: no display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXError);
  if (strcmp(argv[1], "open") == 0) return OpenWindow(display, argv[2], seconds);
  if (strcmp(argv[1], "destroy-new") == 0)
    return DestroyNewWindow(display, atoi(argv[2]), seconds, argc > 4 ? atoi(argv[4]) : 1);
  Window window = 0;
  for (double waited = 0; waited < seconds && !window; waited += 0.05) {
    window = FindWindow(display, DefaultRootWindow(display), argv[2]);
    if (!window) usleep(50000);
  }
  if (!window) {
    fprintf(stderr, "x11_window: no window titled \"%s\"\n", argv[2]);
    return 1;
  }
  if (strcmp(argv[1], "size") == 0) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    printf("%dx%d\n", attributes.width, attributes.height);
  } else if (strcmp(argv[1], "destroy") == 0) {
    XDestroyWindow(display, window);
    XSync(display, False);
  } else {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
  }
  XCloseDisplay(display);
  return 0;
}
