/*******************************************************************************
 * Debrief.h - Vexlor: the debrief of a won mission, beside its win picture
 *
 * Owns:   the debrief's two panels and their records (Debrief.png, the
 *         figures' panel left of the win picture; Ratings.png, the rating
 *         earned right of it), the debrief's font (the mission font's face),
 *         and what the frame shows of them (the panels' places and fade, the
 *         figures as text).
 * Needs:  GameObject (records, drawing), Mission (the figures, the player),
 *         MissionStats (the rating), EndSequences (the win picture as shown:
 *         the debrief fades in with it), ResourcePaths, TREngine (fonts,
 *         text, render state).
 * Sections: constants, loading and release, the frame's step, drawing.
 *
 * The camera is centred on the player, so the panels sit at fixed offsets
 * from him, between the letterbox bars, clear of the win picture (500 x 260
 * at the centre) on either side of it.
 ******************************************************************************/
#ifndef VEXLOR_DEBRIEF_H
#define VEXLOR_DEBRIEF_H

#include "missions/Mission.h"
#include "shell/ResourcePaths.h"

/* ---- constants ------------------------------------------------------------ */
#define DEBRIEF_PANEL_TEXTURE_PATH RES_IMG "Debrief.png"
#define DEBRIEF_RATINGS_TEXTURE_PATH RES_IMG "Ratings.png"
#define DEBRIEF_FONT_FACE "Agency FB" /* the mission font's face */

constexpr float DEBRIEF_PANEL_WIDTH = 360.0f;
constexpr float DEBRIEF_PANEL_HEIGHT = 420.0f;
constexpr float DEBRIEF_PANEL_DX = 450.0f; /* each panel's centre from the player's */
constexpr int DEBRIEF_FONT_HEIGHT = 26;    /* the figures' text                   */
constexpr int DEBRIEF_ROW_COUNT = 8;       /* time, seen, alerts ... restarts     */
constexpr float DEBRIEF_ROW_TOP = 100.0f;  /* row 0's centre below the panel's top */
constexpr float DEBRIEF_ROW_STEP = 38.0f;  /* between rows                        */
constexpr float DEBRIEF_VALUE_X = 200.0f;  /* values from the panel's left edge   */
constexpr int DEBRIEF_VALUE_SIZE = 24;     /* room for a value's text             */

/* ---- loading and release -------------------------------------------------- */

/* Loads the two panels' pictures (the ratings as three frames side by side)
   and the debrief's font; a debrief still loaded is released first. Called
   by the mission load. */
void LoadDebrief(void);

/* Releases the pictures and gives back the font; safe twice. Called by the
   mission unload. */
void FreeDebrief(void);

/* ---- the frame's step ------------------------------------------------------ */

/* Takes what the frame shows of the won mission's debrief: both panels
   beside the player at the win picture's fade, the rating's frame, and the
   figures written as text (time as minutes, seconds and tenths). Called by
   the mission's end-of-frame steps after the win sequence, once won. */
void UpdateDebrief(const Mission *mission);

/* The figure of row k as the debrief writes it into text (at most size
   bytes): "1:05.3" for the time, whole numbers for the rest. Used by the
   step and the tests. */
void FormatDebriefRow(const MissionStats *stats, int row, char *text, int size);

/* ---- drawing --------------------------------------------------------------- */

/* Draws the two panels and the figures as the step left them, the text in
   white in the debrief's font at the panels' fade. Called by the mission
   draw after the win sequence, once won. */
void DrawDebrief(void);

#endif
