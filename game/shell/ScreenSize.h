/*******************************************************************************
 * ScreenSize.h - Vexlor: the size of the design window every picture is laid
 * out for
 *
 * Owns:   the design window's width, height and centre.
 * Needs:  nothing.
 * Sections: sizes.
 *
 * One world unit is one pixel of this window; in a mission the camera looks
 * at the screen's centre, so a cursor at window pixel (x, y), y down, lies
 * (x - SCREEN_CENTRE_X, SCREEN_CENTRE_Y - y) world units from the camera.
 ******************************************************************************/
#ifndef VEXLOR_SCREEN_SIZE_H
#define VEXLOR_SCREEN_SIZE_H

/* ---- sizes ---------------------------------------------------------------- */
constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 720;
constexpr int SCREEN_CENTRE_X = SCREEN_WIDTH / 2;
constexpr int SCREEN_CENTRE_Y = SCREEN_HEIGHT / 2;

#endif
