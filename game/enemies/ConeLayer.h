/*******************************************************************************
 * ConeLayer.h - Vexlor: a guard's vision cone drawn as one layer
 *
 * Owns:   the drawing of a cone's 180 overlapping strips as one mesh of the
 *         light they add up to, and what it keeps of the strips' picture.
 * Needs:  Enemy (the cone as last built), Vision (the rays' directions),
 *         GameObject (the strips' picture and transparency, the screen
 *         test), TREngine (a vertex list drawn, the picture's pixels).
 * Sections: drawing.
 *
 * The strips are drawn over each other at 0.2 of their picture's alpha, so
 * where they overlap (near the guard, dozens of them) the floor is filled
 * dozens of times over. The light they add up to at a point is worked out
 * on the processor from the strips that cover it (each one's texel there,
 * blended in drawing order), at the corners of a mesh over the fan: a line
 * of corners along every ray near the fan's sides and where a wall cuts the
 * fan, along every eighth ray elsewhere, two bands beside the outer rays
 * for the strips' outer halves, and corners out along each line closer
 * together near the guard. The mesh is then filled once, blended once.
 ******************************************************************************/
#ifndef VEXLOR_CONE_LAYER_H
#define VEXLOR_CONE_LAYER_H

#include "enemies/Enemy.h"

/* ---- drawing -------------------------------------------------------------- */

/* Draws the guard's cone as its strips drawn one by one would look (within
   a few levels a channel): one draw call of one layer, nothing when it
   cannot touch the screen. Returns false, drawing nothing, when the cone's
   picture cannot be read (the caller then draws the strips). Called by
   DrawEnemy. */
bool DrawConeLayer(const VisionCone *cone);

#endif
