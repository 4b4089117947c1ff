/*******************************************************************************
 * TRSystem.h - Tavrel Engine: system start-up, the window and its messages
 *
 * Owns:   the process's one window (an SDL window with an OpenGL context),
 *         the windowed / full-screen presentation and its two scale factors,
 *         the message pump and the engine's own window procedure.
 * Needs:  TRGraphics (TRGfxInit, TRGfxExit), TRFrameRateController, TRInput.
 * Sections: types, start and stop, per-frame bundles, window.
 ******************************************************************************/
#ifndef TR_SYSTEM_H
#define TR_SYSTEM_H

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
  TR_MSG_OTHER       /* anything else the platform reports                  */
};

typedef struct TRSysMessage {
  unsigned int type; /* one of TR_MSG_*       */
  int param;         /* TR_MSG_ACTIVATE: active */
} TRSysMessage;

/* A window procedure: receives every message the pump dispatches and returns
   0 when it handled it. Null given to TRSysInit means the engine's own. */
typedef long (*TRSysWindowProc)(const TRSysMessage *message);

/* Presentation state, read by the renderer and by code that converts cursor
   positions: 1.0 in a window, screen size / design size in full screen.
   These names are views of the system's window record (the variables are
   read and written as before). */
extern float &gTRSysScaleX;
extern float &gTRSysScaleY;
extern unsigned char &gTRSysFullScreen;

/* 1 while the window is the active window, 0 otherwise. */
extern int &gTRSysAppActive;

/* ---- start and stop ------------------------------------------------------- */

/* Starts the engine: banner, window, renderer, frame clock. Returns 1 on
   success and 0 when there is no window or the renderer could not start. */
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
void TRSysSetWindowTitle(const char *title);
int TRSysDoesWindowExist(void);
/* The design client size given to TRSysInit (world units of one screen). */
int TRGetWindowWidth(void);
int TRGetWindowHeight(void);

/* Windowed (the design size, centred) or full screen (a borderless window
   covering the screen, the scale factors screen size / design size). */
void TRToggleFullScreen(bool fullScreen);
/* The same under its old, misspelt name: part of the engine's interface,
   kept for the callers that use it. */
void TRToogleFullScreen(bool fullScreen);

/* Installs the icon file (a 32 by 32 .ico, or any picture the decoder reads)
   as the window's icon. Returns 0 and leaves the window as it was when the
   file is missing or unreadable. */
int TRSysSetWindowIcon(const char *path);

/* The engine's own window procedure (what TRSysInit uses when given none). */
long TRSysDefaultWindowProc(const TRSysMessage *message);

#endif
