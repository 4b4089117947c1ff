/*******************************************************************************
 * Objectives.h - Vexlor: the objective sites of missions 2 and 3, mission 2's
 * escape countdown and blast, mission 3's spotted failure, and the texts
 * both missions print
 *
 * Owns:   what the Mission record keeps for these (objective count, the three
 *         sites with their marks and shared record, the mission font and
 *         text buffer, the escape timer and blast-sound flag, the spotted
 *         flag): their reset at load, their release at unload, their
 *         per-frame steps and their drawing; and which objective cells of
 *         the map stay (those of the sites; the others are floor).
 * Needs:  Mission (record, MissionConfig), Player, TileMap (objective
 *         cells), Enemy (ENEMY_ALERTED, ENEMY_DEAD), Audio (the blast sound), GameObject
 *         (records, drawing), GameClock (frame time), TREngine (fonts, text,
 *         input, render state).
 * Sections: constants, load and release, objective sites, escape, spotted
 *           failure, mission texts.
 *
 * The failures restart the mission in place. These steps never do that
 * themselves: they return true when the restart is due, and the mission
 * frame then runs its restart (unload, load, init) in the same frame.
 ******************************************************************************/
#ifndef VEXLOR_OBJECTIVES_H
#define VEXLOR_OBJECTIVES_H

#include "enemies/Enemy.h"
#include "missions/Mission.h"
#include "shell/Audio.h"
#include "world/Player.h"
#include "world/TileMap.h"

/* ---- constants ------------------------------------------------------------ */
constexpr float SITE_SIZE = 80.0f;     /* the device inside the reach ring fits its cell  */
constexpr float SITE_REACH = 83.0f;    /* added to the player's reach, squared */
constexpr float SITE_MARK_OPEN = 0.0f; /* left half of the picture: not done   */
constexpr float SITE_MARK_DONE = 0.5f; /* right half: done                     */
constexpr double ESCAPE_TIME = 30.0;   /* seconds after the third bomb         */
constexpr double ESCAPE_TIME_RESOLUTION = 1e-6; /* less time left than this is none    */
constexpr unsigned int SITE_USE_KEY = 0x45;     /* E                                    */

#define MISSION_TEXT_ESCAPE_FORMAT "Escape!  -  %.3g"
#define MISSION_TEXT_SPOTTED "Detected!"
#define MISSION_TEXT_STEALTH "Do not get detected!"
#define MISSION_TEXT_NO_KILLS "A kill is noticed too!"

/* ---- load and release ----------------------------------------------------- */

/* The objective reset of the mission load: no site done, the mission font
   made from mission->config (its face and height, bold, not italic; none
   when the config names no face), the escape timer back to 30 with the
   blast-sound flag cleared, and the spotted flag cleared (a mission left
   while its spotted fade ran must not fail again at its next start). A font
   still held is given back first. Called first in the mission load of
   missions 2 and 3. */
void ResetObjectives(Mission *mission);

/* Keeps the first `kept` objective cells of the map, in the order of the
   map file (top row down, each row left to right), and turns the others
   into floor: a mission draws a site on each of its sites' cells only, and
   an objective cell without a site would stop the player unseen. Called by
   the mission load once the map is checked, with the mission's site count
   (MISSION_SITE_COUNT for missions 2 and 3, 0 for mission 1). */
void FloorObjectiveCellsBeyond(TileMap *map, int kept);

/* Loads the sites' picture (mission->config's site image, two frames side by
   side) and places the three sites on the first three objective cells in the
   order of the map file (top row down, each row left to right), on the
   cell's centre, 80 x 80, open: the device the picture shows inside its
   reach ring then lies within the cell, which alone stops the player, and
   the reach is measured from the device. Further objective cells are
   ignored (the mission load has made them floor). Returns false when the
   map holds fewer than three: the mission load refuses such a map (the
   sites not placed are left at the origin with size 0). Called by the
   mission load after the map. */
bool LoadObjectiveSites(Mission *mission, const TileMap *map);

/* Releases the sites' picture and quad and gives back the mission font;
   safe twice. Called by the mission unload of missions 2 and 3. */
void FreeObjectives(Mission *mission);

/* ---- objective sites ------------------------------------------------------ */

/* The sites' frame: each shows whether it was done before this frame and is
   placed; for each open site within reach, when acceptUse is true, the
   player's use prompt is asked for, and E pressed this frame marks it done
   and counts it (every open site in reach is used by the same press; the
   site shows done from the next frame). acceptUse is false while the game
   is paused, the player is down or the mission is won: then E does nothing
   and no prompt shows. Three sites done set the player's objectiveDone.
   Called by the mission's end-of-frame steps after the win test, also while
   paused. */
void UpdateObjectiveSites(Mission *mission, Player *player, bool acceptUse);

/* Draws the three sites as their step left them. Called by the mission draw
   after the walls. */
void DrawObjectiveSites(const Mission *mission);

/* ---- escape (mission 2) --------------------------------------------------- */

/* Once the three bombs are planted: counts the escape time down by the
   game's step of the frame (GameStepTime: not while paused) and not once
   won, keeps the player detected and writes "Escape!  -  <seconds left>"
   into the mission's text. At 0 the bombs go off: the camera shakes, the
   player freezes, blastSound plays once (it is the mission frame's
   "explosionBullet.ogg", played on the effect channel) and the screen fades
   to black (by the game's step too); on the frame the fade is full the timer and count are reset and
   true is returned: the caller then restarts the mission in place. Returns
   false otherwise. Called by the mission's end-of-frame steps after the
   explosion effect, also while paused. */
bool UpdateEscapePhase(Mission *mission, Sound *blastSound);

/* Prints the countdown (the mission's text) in red in the screen's
   bottom-right corner while the three bombs are planted. Sets the render state text needs
   first. Called by the mission draw after the explosion effect. */
void DrawEscapeText(const Mission *mission);

/* ---- spotted failure (mission 3) ------------------------------------------ */

/* When the guard is alerted, or dead (a kill counts as being noticed),
   and the mission is not yet spotted, the failure begins: the spotted flag is set and the mission's opening fade is
   let go (the fade clear, the fade-in done), so the failure fades out from
   a visible picture over a full second; a mission whose start a guard sees
   restarts once a second, the picture showing in between, and not every
   frame on a black screen. Never clears the flag. Called by the mission
   update after each guard's update and after the player's shot has met the
   guards, for a mission that fails when spotted (nothing happens for the
   others). */
void CheckSpotted(Mission *mission, const Enemy *enemy);

/* While spotted, fades the screen to black; on the frame the fade is full the
   count and the flag are reset and true is returned: the caller then
   restarts the mission in place. Returns false otherwise. Called by the
   mission update after all guards. */
bool UpdateSpottedFailure(Mission *mission);

/* True while the spotted failure is fading the screen out. The mission
   frame's opening fade-in must not lower the fade then (it would undo the
   failure's step every frame and the screen would stay half dark); the
   failure's start has let the opening fade go already. Called by the
   mission update's fade-in step. */
bool SpottedFailureRuns(const Mission *mission);

/* ---- mission texts (mission 3) -------------------------------------------- */

/* Prints "Detected!" over the player while spotted and, always, "Do not
   get detected!" with "A kill is noticed too!" below it in the screen's
   bottom-right corner, in red in the mission font. Sets
   the render state text needs first, whatever the draws before left behind
   (the explosion's additive blending, the win picture's transparency).
   Called by the mission draw after the escape text. */
void DrawMissionTexts(const Mission *mission);

#endif
