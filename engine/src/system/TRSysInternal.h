/*******************************************************************************
 * TRSysInternal.h - Tavrel Engine: what the system modules share inside the
 * engine (not part of the public interface).
 ******************************************************************************/
#ifndef TR_SYS_INTERNAL_H
#define TR_SYS_INTERNAL_H

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

/* The engine's window, null before TRSysInit created it. */
SDL_Window *TRSysWindow(void);

/* The virtual-key code of an SDL scancode, 0 for an unmapped key
   (TRKeyMap.cpp). */
unsigned char TRInputVirtualKeyOf(int scancode);

/* Takes what an event says about the keyboard, the mouse and the pads; the
   message pump hands it every event (TRInput.cpp, TRPad.cpp). */
void TRInputHandleEvent(const SDL_Event *event);
void TRPadHandleEvent(const SDL_Event *event);

/* A window destroyed by another program (TRSysX11.cpp), also while it is
   made and readied (TRSysWindowLost asks the server). */
void TRSysWatchWindowMaking(void);
void TRSysWatchWindow(SDL_Window *window);
int TRSysWindowLost(void);
int TRSysMapWindow(void);
void TRSysHoldWindow(int hold);
int TRSysWindowDestroyedOutside(const SDL_Event *event);
void TRSysDestroyWindow(SDL_Window *window);

/* Keeps the OpenGL driver's module loaded until the program ends
   (TRSysX11.cpp): called by TRGfxCoreInit once the context exists, and by a
   start that ends because the window was destroyed early (the driver is
   loaded with the window's visual, before any context). */
void TRSysKeepGlDriver(void);

/* The window manager's view of the window (TRSysX11.cpp): whether an event
   is a change of the window's state (_NET_WM_STATE), and whether that state
   now holds full screen (1, 0; -1 when there is no manager's state to read). */
int TRSysWindowStateChanged(const SDL_Event *event);
int TRSysWindowManagerFullScreen(SDL_Window *window);

/* Whether a window manager runs that puts windows in full screen itself. */
int TRSysManagerDoesFullScreen(void);

/* The client size the X server gives the window now; 0 when unknown. */
int TRSysWindowClientSize(int *width, int *height);

/* Gives the window every icon size at once (_NET_WM_ICON), replacing the one
   SDL set; does nothing off X11. */
void TRSysSetWindowIconSizes(SDL_Window *window, SDL_Surface *const *icons, int count);

#endif
