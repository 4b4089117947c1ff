/*******************************************************************************
 * TRSysInternal.h - Tavrel Engine: what the system modules share inside the
 * engine (not part of the public interface).
 ******************************************************************************/
#ifndef TR_SYS_INTERNAL_H
#define TR_SYS_INTERNAL_H

struct SDL_Window;

/* The engine's window, null before TRSysInit created it. */
SDL_Window *TRSysWindow(void);

/* Fills keys[256] (virtual-key codes, bit 0x80 = down) from SDL's keyboard
   state and the given mouse button mask. */
void TRInputReadKeyboard(unsigned char keys[256], unsigned int mouseButtons);

#endif
