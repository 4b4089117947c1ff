/*******************************************************************************
 * EndSequences.h - Vexlor: the exit, the alert overlay, the use prompt and
 * the two end-of-mission sequences
 *
 * Owns:   the exit marker and its record (Endpoint.png) with the win test,
 *         the use prompt and its records (Ebutton.png, and Abutton.png while
 *         a pad plays), the end-of-mission
 *         overlays (the letterbox bar, GGBar.png, and the win picture,
 *         WinScreen.jpg) with the bar offset and the sequence phase the
 *         death and win sequences share, and what the frame shows of them
 *         (the bars' two places, the win picture as shown, the prompt's
 *         place). One set serves the three missions; each mission load
 *         rebuilds it.
 * Needs:  GameObject (records, drawing), Player, TileMap (the exit cell),
 *         GameClock (frame time), TREngine (camera).
 * Sections: constants, shared objects, exit marker, alert overlay, use
 *           prompt, end overlays, letterbox bars, end sequences.
 *
 * The camera is centred on the player, so everything screen-wide here is
 * placed at the player's position plus a fixed offset. The mission's update
 * runs the steps (the end-of-frame ones also while the game is paused); each
 * step first takes the picture the frame shows, then moves on, and the
 * drawing functions draw those pictures and change nothing.
 ******************************************************************************/
#ifndef VEXLOR_END_SEQUENCES_H
#define VEXLOR_END_SEQUENCES_H

#include "shell/GameObject.h"
#include "shell/ResourcePaths.h"
#include "world/Player.h"
#include "world/TileMap.h"

/* ---- constants ------------------------------------------------------------ */
#define EXIT_MARKER_TEXTURE_PATH RES_IMG "Endpoint.png"
#define USE_PROMPT_TEXTURE_PATH RES_IMG "Ebutton.png"
#define USE_PROMPT_PAD_TEXTURE_PATH RES_IMG "Abutton.png" /* while a pad plays */
#define END_BAR_TEXTURE_PATH RES_IMG "GGBar.png"
#define WIN_PICTURE_TEXTURE_PATH RES_IMG "WinScreen.jpg"

constexpr float EXIT_MARKER_SIZE = 50.0f;
constexpr float USE_PROMPT_SIZE = 35.0f;
constexpr float USE_PROMPT_RAISE = 25.0f; /* above the player's centre   */
constexpr float USE_PROMPT_TRANSPARENCY = 0.7f;
constexpr float ALERT_OVERLAY_WIDTH = 1290.0f;
constexpr float ALERT_OVERLAY_HEIGHT = 730.0f;
constexpr float ALERT_PULSE_TOP = 0.4f;       /* overlay transparency peak   */
constexpr float ALERT_PULSE_FLOOR = 0.1f;     /* where a pulse turns round   */
constexpr double ALERT_PULSE_RISE_TIME = 0.5; /* rising part of each pulse   */
constexpr float END_BAR_WIDTH = 1290.0f;
constexpr float END_BAR_HEIGHT = 100.0f;
constexpr float END_BAR_DISTANCE = 415.0f;   /* bar centre from the screen centre at offset 0 */
constexpr float END_BAR_OFFSET_IN = -100.0f; /* the bars fully in           */
constexpr float END_BARS_IN_SPEED = 60.0f;   /* offset units a second       */
constexpr float END_BARS_OUT_SPEED = 70.0f;
constexpr float DEATH_FADE_SPEED = 4.0f;       /* player transparency a second */
constexpr float DEATH_CARRY_RATE = 2.5f;       /* share of the way left, a second */
constexpr float DEATH_ARRIVED_SQUARED = 10.0f; /* squared distance to the spawn */
constexpr float WIN_PICTURE_WIDTH = 500.0f;    /* full size, reached in one second */
constexpr float WIN_PICTURE_HEIGHT = 260.0f;

/* The phases of the end sequences. */
enum {
  END_PHASE_BARS_IN = 1, /* death: bars slide in; win: bars, then the picture grows */
  END_PHASE_CARRY = 2,   /* death: fade out, carry back; win: done              */
  END_PHASE_REVIVE = 3   /* death: fade in, bars out, revive                     */
};

/* ---- shared objects (one set for the three missions) ---------------------- */
extern Archetype gExitMarkerArchetype;
extern GameObject gExitMarker;
extern Archetype gUsePromptArchetype;
extern Archetype gUsePromptPadArchetype; /* the pad's A, shown while the pad is used last */
extern GameObject gUsePrompt;
extern Archetype gEndBarArchetype;
extern GameObject gEndBar; /* drawn twice: above and below the centre  */
extern Archetype gWinPictureArchetype;
extern GameObject gWinPicture;
extern float gEndBarOffset; /* 0 bars just outside the screen, -100 in   */
extern int gEndPhase;       /* END_PHASE_*                              */

/* what the frame shows, as the steps found it before they moved on */
extern TRMtx33 gEndBarTop, gEndBarBottom; /* the two places of the bar      */
extern GameObject gWinPictureShown;       /* the win picture as shown        */
extern bool gUsePromptShows;              /* the prompt is drawn this frame  */

/* ---- exit marker ---------------------------------------------------------- */

/* Loads the marker picture and quad (a marker still loaded is released
   first) and puts the marker, 50 x 50 and placed, on the centre of the exit
   cell; the last exit cell scanning rows upwards, columns rightwards, wins.
   Returns false, the marker left where it was, when the map has no exit
   cell: the mission load refuses such a map. Called by the mission load
   after the map. */
bool LoadExitMarker(const TileMap *map);

/* The win test: a living player (health 1 or more) whose objective is done
   and who stands less than his reach (37) from the marker's centre sets
   *won. Called first in the mission's end-of-frame steps, also while paused
   or won. */
void CheckExitReached(const Player *player, unsigned char *won);

/* Draws the marker. Called by the mission draw after the ground and what
   the world's step showed. */
void DrawExitMarker(void);

/* Releases the marker's texture and mesh; safe twice. Called by the mission
   unload. */
void FreeExitMarker(void);

/* ---- alert overlay -------------------------------------------------------- */

/* Pulses the full-screen alert overlay while the player is detected and his
   alert time runs (up to 0.4 in the first half second of each pulse, back
   down to 0.1, again), fades it out otherwise and counts the alert time
   down. *pulseClock is the mission's pulse clock. Called by the mission
   update while the mission runs; the mission draw draws the overlay. */
void UpdateAlertOverlay(Player *player, GameObject *overlay, double *pulseClock);

/* ---- use prompt ----------------------------------------------------------- */

/* Loads the prompt picture and quad (a prompt still loaded is released
   first): 35 x 35, transparency 0.7. Called by the mission load. */
void LoadUsePrompt(void);

/* Takes this frame's request: when the player's showUsePrompt is set, the
   prompt shows just above him (gUsePromptShows, its transform); then the
   request is cleared, so every frame asks afresh. Called last in the
   mission's end-of-frame steps. */
void PlaceUsePrompt(Player *player);

/* Draws the prompt where PlaceUsePrompt put it, when it shows. Called near
   the end of the mission draw. */
void DrawUsePrompt(void);

/* Releases the prompt's texture and mesh; safe twice. Called by the mission
   unload. */
void FreeUsePrompt(void);

/* ---- end overlays --------------------------------------------------------- */

/* Loads the bar (U span 0.5) and the win picture and points the two objects
   at them (overlays still loaded are released first). Called by the mission
   load. */
void LoadEndOverlays(void);

/* Bar 1290 x 100 and opaque, win picture of size 0 and clear, both at the
   origin with all-zero transforms; bars out (offset 0), phase 1; no prompt
   shown. Called by the mission init. */
void InitEndOverlays(void);

/* Releases the bar's and the win picture's textures and meshes; safe twice.
   Called by the mission unload. */
void FreeEndOverlays(void);

/* ---- letterbox bars ------------------------------------------------------- */

/* Places the two bars above and below the player at the current bar offset
   (gEndBarTop, gEndBarBottom). Called by both end sequences' steps. */
void PlaceLetterboxBars(const Player *player);

/* Draws the bar at its two places. Called by both end sequences' drawing. */
void DrawLetterboxBars(void);

/* ---- end sequences -------------------------------------------------------- */

/* One frame of the death sequence, after placing the bars where they show
   this frame: bars slide in; the player fades out and is carried back to his
   spawn with the camera; he fades in, the bars slide out and he is revived
   with full health, free to move and aim. Ammunition and throwables stay as
   they were. It moves by the game's step of the frame (GameStepTime), so it
   stands while paused. Called by the mission's end-of-frame steps every
   frame while the player's health is 0 or less, also while paused. */
void UpdateDeathSequence(Player *player);

/* Draws the death sequence's frame: the bars. Called by the mission draw in
   a frame whose update ran the sequence. */
void DrawDeathSequence(void);

/* One frame of the win sequence, after placing the bars and the win picture
   where they show this frame: bars slide in, then the win picture grows at
   the centre to 500 x 260 while fading in over one second, and stays; by
   the game's step of the frame, so it stands while paused. Called by the
   mission's end-of-frame steps every frame once the mission is won (the
   mission itself sends Enter to the level select). */
void UpdateWinSequence(const Player *player);

/* Draws the win sequence's frame: the bars, then the win picture as shown.
   Called by the mission draw once the mission is won. */
void DrawWinSequence(void);

#endif
