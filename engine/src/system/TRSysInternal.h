/*******************************************************************************
 * TRSysInternal.h - Tavrel Engine: what the system modules share inside the
 * engine (not part of the public interface).
 ******************************************************************************/
#ifndef TR_SYS_INTERNAL_H
#define TR_SYS_INTERNAL_H

struct SDL_Window;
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

/* A window destroyed by another program (TRSysX11.cpp). */
void TRSysWatchWindow(SDL_Window *window);
int TRSysWindowDestroyedOutside(const SDL_Event *event);
void TRSysDestroyWindow(SDL_Window *window);

#endif
