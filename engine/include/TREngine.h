/*******************************************************************************
 * TREngine.h - Tavrel Engine, version 3.05: the one header a program includes.
 *
 * System (window, frame clock, input, game controllers), graphics (render core, meshes,
 * transforms, textures, fonts, immediate primitives) and math (2D vectors and
 * matrices, scalar helpers, distance and collision tests, 4D types).
 ******************************************************************************/
#ifndef TR_ENGINE_H
#define TR_ENGINE_H

#include "TRMath2D.h"
#include "TRMath.h"
#include "TRCollision.h"
#include "TRMatrix4.h"
#include "TRSystem.h"
#include "TRFrameRateController.h"
#include "TRInput.h"
#include "TRPad.h"
#include "TRGraphics.h"
#include "TRGfxFont.h"
#include "TRGfxPrimitives.h"

#endif
