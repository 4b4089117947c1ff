/*******************************************************************************
 * EdgeMarkers.h - Vexlor: marks at the screen's edge for what lies off it
 *
 * Owns:   the point on the screen's edge toward a place off the screen, the
 *         guard marks (one per guard: whether it shows this frame, and
 *         where), their room, their update and their drawing, and the place
 *         marks (the exit and the unfinished objective sites).
 * Needs:  Enemy (the guards, what they see, their shots), GameObject
 *         (drawing at a transform), ScreenSize (the design screen).
 * Sections: the edge point, guard marks, place marks.
 *
 * The camera is on the player, so the screen shows SCREEN_WIDTH x
 * SCREEN_HEIGHT world units around the view centre (in full screen the same
 * units, enlarged). A guard that sees the player, or whose shot flies at
 * him, while standing off that screen, is marked at the screen's edge on the
 * line from the centre toward him: his own picture inside the throw
 * target's ring, turned as he faces. The places the player has to reach,
 * the exit and the objective sites not yet done, are marked the same way
 * while off the screen: their own picture, small and without the ring,
 * drawn upright at the edge toward them.
 ******************************************************************************/
#ifndef VEXLOR_EDGE_MARKERS_H
#define VEXLOR_EDGE_MARKERS_H

#include "enemies/Enemy.h"
#include "shell/GameObject.h"

/* ---- the edge point ------------------------------------------------------- */
constexpr float EDGE_MARK_SIZE = 44.0f;  /* the guard's picture in a mark         */
constexpr float EDGE_MARK_RING = 64.0f;  /* the ring around it                    */
constexpr float EDGE_MARK_INSET = 36.0f; /* a mark's centre from the screen's edge */

/* True when (x, y) lies off the screen seen from the view centre (viewX,
   viewY); then (*edgeX, *edgeY) is where the line from the centre toward it
   meets the screen's edge moved `inset` units in. False (and the edge point
   left alone) for a place on the screen. Used by the guard marks; any other
   mark toward an off-screen place takes its point from here too. */
bool EdgePointToward(float viewX, float viewY, float x, float y, float inset, float *edgeX,
                     float *edgeY);

/* ---- guard marks ---------------------------------------------------------- */

/* One mark per guard of the mission, in its array order. The room is made
   when the mission loads, so a frame allocates nothing. */
struct GuardMarks {
  TRMtx33 *ringPlaces;  /* the ring's transform                   */
  TRMtx33 *guardPlaces; /* the guard's picture's transform        */
  unsigned char *shown; /* the mark shows this frame              */
  int count;
};

/* Makes room for count marks, none shown (what it held is freed first).
   Called by the mission load once the guards are read. */
void ReserveGuardMarks(GuardMarks *marks, int count);

/* Frees the room; safe twice. Called by the mission unload. */
void FreeGuardMarks(GuardMarks *marks);

/* True for a guard to be marked when off the screen: one that sees the
   player this frame (seesPlayer) or whose shot is in flight. */
bool GuardWatchesPlayer(const Enemy *enemy);

/* Shows the mark of every guard that watches the player from off the
   screen seen from (viewX, viewY), and hides the others'. Called by the
   mission update after the guards' step. */
void UpdateGuardMarks(GuardMarks *marks, const Enemy *enemies, int count, float viewX, float viewY);

/* Draws the marks shown: the ring (the guide's target half), then the
   guard's own picture. Reads the marks and the guards only. Called by the
   mission draw after the HUD. */
void DrawGuardMarks(const GuardMarks *marks, const Enemy *enemies, int count,
                    const GameObject *ring);

/* ---- place marks ---------------------------------------------------------- */
constexpr float PLACE_MARK_SIZE = 40.0f; /* the place's picture in a mark           */
constexpr int PLACE_MARK_EXIT = 0;       /* the slot of the exit                    */
constexpr int PLACE_MARK_SITES = 1;      /* the first of the objective sites' slots */
constexpr int PLACE_MARK_COUNT = 4;      /* the exit and three sites                */

/* One mark per place to reach, in fixed slots (no room to allocate). */
struct PlaceMarks {
  TRMtx33 places[PLACE_MARK_COUNT]; /* the picture's transform */
  unsigned char shown[PLACE_MARK_COUNT];
};

/* Hides every mark. Called by the mission load and its restart. */
void ResetPlaceMarks(PlaceMarks *marks);

/* Shows slot's mark at the edge toward (x, y) when `wanted` and the place
   lies off the screen seen from (viewX, viewY); hides it otherwise. Called
   by the mission update for the exit and each site, every frame the world
   steps. */
void UpdatePlaceMark(PlaceMarks *marks, int slot, bool wanted, float x, float y, float viewX,
                     float viewY);

/* Draws slot's mark, if shown, with the place's own picture (its texture
   offset and transparency). Reads the mark only. Called by the mission draw
   after the HUD. */
void DrawPlaceMark(const PlaceMarks *marks, int slot, const GameObject *picture);

#endif
