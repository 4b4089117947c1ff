/*******************************************************************************
 * TRSystem.h - Tavrel Engine: system start-up, the window and its messages
 *
 * Owns:   the process's one window (an SDL window with an OpenGL context),
 *         the windowed / full-screen presentation, the picture's box in the
 *         window (letterboxed to the design shape) with its two scale
 *         factors, the window's focus and minimised state, the message pump,
 *         the engine's own window procedure and the failure message box.
 * Needs:  TRGraphics (TRGfxInit, TRGfxExit), TRFrameRateController, TRInput.
 * Sections: types, start and stop, per-frame bundles, window, the picture
 *           in the window, focus, failures, the data folder.
 *
 * The window is resizable (down to a quarter of the design area); the
 * picture keeps the design shape, scaled to the largest box that fits the
 * window's client area, centred, with black bars on the other sides. Full
 * screen is the window manager's full screen of the desktop (the display
 * mode never changes), letterboxed the same way; a full-screen request
 * made by the window manager itself is followed.
 ******************************************************************************/
#ifndef TR_SYSTEM_H
#define TR_SYSTEM_H

#include <stddef.h>

#define TR_ENGINE_VERSION 3.05

/* ---- types ---------------------------------------------------------------- */

/* The program instance handed to TRSysInit. Opaque; null means "none". */
typedef struct TRSysInstanceRecord *TRSysInstance;

/* Window messages the engine's window procedure answers. */
enum {
  TR_MSG_CREATE = 1, /* the window was created                              */
  TR_MSG_DESTROY,    /* the window was closed; the window-exists flag drops */
  TR_MSG_MOVE,       /* the window moved                                    */
  TR_MSG_ACTIVATE,   /* param: non-zero when activated, 0 when deactivated  */
  TR_MSG_PAINT,      /* the window needs its client area repainted          */
  TR_MSG_OTHER,      /* anything else the platform reports                  */
  TR_MSG_SIZE,       /* the client area changed size (the picture's box too)*/
  TR_MSG_MINIMISE,   /* param: 1 when minimised, 0 when shown again         */
  TR_MSG_FULLSCREEN  /* param: 1 full screen, 0 windowed (also when the
                        window manager switched it)                        */
};

typedef struct TRSysMessage {
  unsigned int type; /* one of TR_MSG_*                                    */
  int param;         /* TR_MSG_ACTIVATE, _MINIMISE, _FULLSCREEN: see above  */
} TRSysMessage;

/* A window procedure: receives every message the pump dispatches and returns
   0 when it handled it. Null given to TRSysInit means the engine's own. */
typedef long (*TRSysWindowProc)(const TRSysMessage *message);

/* Presentation state, read by the renderer and by code that converts cursor
   positions: the picture's box size / design size (1.0 in a window of the
   design size, 1.5 full screen on a 1920 x 1080 screen). These names are
   views of the system's window record (the variables are read and written
   as before). */
extern float &gTRSysScaleX;
extern float &gTRSysScaleY;
extern unsigned char &gTRSysFullScreen;

/* 1 while the window is the active window, 0 otherwise. */
extern int &gTRSysAppActive;

/* ---- start and stop ------------------------------------------------------- */

/* Starts the engine: banner, window, renderer, frame clock. Returns 1 on
   success and 0 when there is no window or the renderer could not start
   (also when another program destroyed the window before the renderer had
   started in it: then TRSysWasWindowDestroyed is true).
   The window opens with the title given to TRSysSetWindowTitle before (else
   "Tavrel Engine"), in full screen when TRToggleFullScreen(true) was called
   before, at width x height or the largest size of that shape that fits the
   screen's usable area. */
int TRSysInit(TRSysInstance instance, int showCommand, int width, int height, int createConsole,
              unsigned int frameRate, TRSysWindowProc windowProcedure);
void TRSysReset(void);
void TRSysUpdate(void);
void TRSysExit(void);

/* ---- per-frame bundles ----------------------------------------------------
 * The frame clock's and the renderer's frame start, and the frame end with
 * the message pump. Part of the engine's interface, kept for callers (the
 * game's loop calls the parts itself). */
void TRSysFrameStart(void);
void TRSysFrameEnd(void);

/* ---- window --------------------------------------------------------------- */
void *TRSysGetWindowHandle(void);
/* The window's title; called before TRSysInit, the title the window opens
   with (so it never shows another). */
void TRSysSetWindowTitle(const char *title);
/* The window's class (X11's WM_CLASS, name and class alike), which a desktop
   entry's StartupWMClass matches; called before TRSysInit. Without it the
   class is the program's file name. */
void TRSysSetWindowClass(const char *name);
int TRSysDoesWindowExist(void);
/* True when another program destroyed the window (X11: outright, without
   asking it to close): while TRSysInit was making and readying it (which
   then returned 0), or since. */
int TRSysWasWindowDestroyed(void);
/* The design client size given to TRSysInit (world units of one screen). */
int TRGetWindowWidth(void);
int TRGetWindowHeight(void);

/* Windowed (the size the window had before) or the window manager's full
   screen of the desktop; the picture's box and scale factors follow the new
   client size. Before TRSysInit it says how the window opens. */
void TRToggleFullScreen(bool fullScreen);
/* The same under its old, misspelt name: part of the engine's interface,
   kept for the callers that use it. */
void TRToogleFullScreen(bool fullScreen);

/* Installs the icon file as the window's icon: every size an .ico file
   holds (the window manager picks the one it shows), or any picture the
   decoder reads. Returns 0 and leaves the window as it was when the file is
   missing or unreadable. */
int TRSysSetWindowIcon(const char *path);

/* The engine's own window procedure (what TRSysInit uses when given none). */
long TRSysDefaultWindowProc(const TRSysMessage *message);

/* ---- the picture in the window -------------------------------------------
 * Where the design area is drawn in the window's client area: client pixels
 * from the top-left corner, and the scale from design pixels to client
 * pixels in each direction. */
typedef struct TRSysPictureBox {
  int x, y;             /* the box's top-left corner in the client area        */
  int width, height;    /* its size in client pixels                           */
  float scaleX, scaleY; /* width / design width, height / design height    */
} TRSysPictureBox;

/* The largest box of the design shape that fits a client area, centred (the
   sides rounded to whole pixels; a side that would be under one pixel is
   one). Used by the window for every client size; given to the tests. */
TRSysPictureBox TRSysFitPicture(int clientWidth, int clientHeight, int designWidth,
                                int designHeight);

/* The picture's box as the window is now, and the client area's size in
   pixels. */
TRSysPictureBox TRSysGetPictureBox(void);
void TRSysGetClientSize(int *width, int *height);

/* ---- focus ----------------------------------------------------------------- */

/* 1 while the window is minimised (nothing is drawn then). */
int TRSysIsWindowMinimised(void);

/* How many times the window went to the background (lost the keyboard focus
   or was minimised) since the engine started. A caller that keeps the last
   count it saw knows whether it happened since, however short it was. */
unsigned int TRSysGetBackgroundCount(void);

/* ---- failures --------------------------------------------------------------
 * A program started from a desktop menu has no terminal: what stops it is
 * also shown in a message box once the program asks for boxes. */

/* Whether failures are shown in a message box too, and its title: null (the
   default) shows none. */
void TRSysSetFailureBoxes(const char *title);

/* Shows text in a message box when boxes are on, after the caller wrote it
   to standard error; returns when the player closed it (at once when there
   is no display to show it on). Called by the renderer's halts and by the
   game's failed start. */
void TRSysShowFailure(const char *text);

/* ---- the data folder -------------------------------------------------------
 * A program names its data files from one fixed folder (a path relative to
 * its working folder, say); installed elsewhere, that folder's files are
 * read from wherever the data really is. Every reader of the engine (the
 * pictures, the window icon) opens its path through TRSysDataPath, and so
 * can a program's own readers. */

/* Paths that start with prefix are read from folder instead: "prefix" "x/y"
   opens folder "/x/y". Null folder (or prefix) takes the mapping away: every
   path is opened as it is. Both are copied; at most TR_SYS_DATA_PATH_MAX
   bytes each. Set once before anything is loaded (the pictures' readers on
   other threads read it too). Returns 0 when either is too long (the
   mapping is then taken away). */
constexpr int TR_SYS_DATA_PATH_MAX = 4096;
int TRSysSetDataFolder(const char *prefix, const char *folder);

/* The path a file given as path is opened at: path itself when no mapping
   covers it, else the mapped path written into buffer (size bytes; the
   empty path, which opens nothing, when the mapped one does not fit).
   Allocates nothing. */
const char *TRSysDataPath(const char *path, char *buffer, size_t size);

#endif
