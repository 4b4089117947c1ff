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

/* Fills keys[256] (virtual-key codes, bit 0x80 = down) from SDL's keyboard
   state and the given mouse button mask. */
void TRInputReadKeyboard(unsigned char keys[256], unsigned int mouseButtons);

/* A window destroyed by another program (TRSysX11.cpp). */
void TRSysWatchWindow(SDL_Window *window);
int TRSysWindowDestroyedOutside(const SDL_Event *event);
void TRSysDestroyWindow(SDL_Window *window);

#endif
