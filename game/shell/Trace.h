/*******************************************************************************
 * Trace.h - Vexlor: the per-frame trace of a run
 *
 * Owns:   the trace file and the writing of one JSON object per frame (JSON
 *         Lines): the frame number and state, the real time, the sound and
 *         display settings, the device used last, the title's and the level select's menus (with
 *         the progress), and in a mission the player, the guards, the
 *         explosion, the mission's own state with its figures, the debrief
 *         once won, the camera and, while paused, the pause menu.
 * Needs:  GameStates (state ids), Mission (the running mission's data),
 *         Enemy (state names), the screens' snapshots (PauseMenu: the pause
 *         menu and its pages; TitleScreen, LevelSelect: the menus), Settings
 *         (its snapshot), ProgressFile (the progress), Audio (the volume
 *         heard), TREngine (the device used last, camera, presentation
 *         scale), SDL (the real clock).
 * Sections: the trace file, one frame, the parts of a frame.
 *
 * A line looks like
 *   {"frame":12,"state":"GS_MISSION_1","realTime":3.25,"settings":{"volume":1,
 *    "volumeLevel":5,"soundOff":false,"fullScreen":false,"scaleX":1,"scaleY":1},
 *    "input":{"device":"keys"},"window":{"width":1280,"height":720},
 *    "player":{"x":125,"y":375,...,"aim":{"x":1,"y":0}},
 *    "guards":[{"x":300,"y":400,"state":"ENEMY_PATROL"},...],"explosion":false,
 *    "mission":{"won":false,"objectiveCount":0,"fade":0.8,"paused":false,
 *    "stats":{"time":3.1,"seen":0,"alerts":0,"shots":1,"kills":0,"stuns":0,
 *    "damage":0,"restarts":0}},"camera":{"x":125,"y":375}}
 * and once the mission is won "debrief":{"rating":"GHOST"} after "mission".
 * and, while a mission is paused, ends with
 *    "pause":{"selection":2,"open":"options","options":{"selection":1,"volume":5}},
 *    "pauseMenu":{"restarting":false,"fade":0}
 * On the title a "title" part and on the level select a "levelSelect" part
 * follow the settings and the window.
 * Each part of a line is written by a function of its own. Fields are only
 * ever added, never renamed or dropped.
 ******************************************************************************/
#ifndef VEXLOR_TRACE_H
#define VEXLOR_TRACE_H

#include <stdio.h>

#include "missions/Mission.h"
#include "shell/GameStates.h"

/* ---- the trace file ---------------------------------------------------------- */

/* Opens (creating or emptying) the trace file; false when it cannot be
   written. Called by the scripted-run set-up before the window opens. */
bool OpenTrace(const char *path);

/* True while a trace file is open. */
bool TraceIsOpen(void);

/* True once a line could not be written in full (a full disk, /dev/full);
   *error (may be null) receives the errno the failed write left. Asked by
   the scripted run after every frame. */
bool TraceWriteFailed(int *error);

/* Closes the trace file; false when something could not be written. Called
   at the end of the run. */
bool CloseTrace(void);

/* ---- one frame ----------------------------------------------------------------- */

/* Writes the line of one frame (counting from 1) in the running state and
   flushes it, so a run that dies still leaves every frame it finished.
   Called after every frame while a trace is open. Allocates nothing. */
void WriteTraceFrame(long frame);

/* ---- the parts of a frame (each writes ,"name":value) ---------------------------- */

/* The name of a state id ("GS_MISSION_1"), or "GS_UNKNOWN". */
const char *StateIdName(GameStateId state);

/* ,"player":{x, y, health, ammo, throwables, mode, objectiveDone, detected,
   reloading, shot{active, x, y}, aim{x, y} (the unit aim direction in world
   coordinates, y up)}. */
void WriteTracePlayer(FILE *file, const Mission *mission);

/* The name of a guard state ("ENEMY_PATROL"), or "ENEMY_UNKNOWN". */
const char *EnemyStateName(EnemyState state);

/* ,"guards":[{x, y, state, seesPlayer, marked, alertedBy}, ...] in array
   order (seesPlayer: its cone held the player this frame; marked: its mark
   shows at the screen's edge; alertedBy: what put it on alert last, "none",
   "sight", "sprint", "gunshot", "blast" or "body"), then
   ,"explosion":bool (the explosion effect shows). */
void WriteTraceGuards(FILE *file, const Mission *mission);

/* ,"mission":{won, objectiveCount, escapeTimer (mission 2), spotted
   (mission 3), fade (the fade's transparency), paused, stats}. */
void WriteTraceMission(FILE *file, const Mission *mission);

/* ,"stats":{time, seen, alerts, shots, kills, stuns, damage, restarts}: the
   run's figures (MissionStats), inside "mission". */
void WriteTraceStats(FILE *file, const MissionStats *stats);

/* ,"debrief":{rating ("GHOST", "SHADOW", "OPERATIVE")}: once the mission is
   won, after "mission" (nothing before). */
void WriteTraceDebrief(FILE *file, const Mission *mission);

/* ,"camera":{x, y}: where the camera looks; in a mission, after "mission". */
void WriteTraceCamera(FILE *file);

/* ,"pause":{selection, open ("none", "instructions", "options", "quit"),
   and while the options are open options{selection, volume (level 0..5)}}.
   Written only while the game is paused. */
void WriteTracePause(FILE *file);

/* ,"pauseMenu":{restarting (the restart fade runs), fade (its
   transparency), and while the quit question is open quitChoice ("yes",
   "no")}. Written only while the game is paused, after "pause". */
void WriteTracePauseMenu(FILE *file);

/* ,"realTime":seconds,"settings":{volume, volumeLevel, soundOff, fullScreen,
   scaleX, scaleY}: every frame. realTime is real time on SDL's clock (it
   starts with the sound system), not the game's fixed step. */
void WriteTraceSettings(FILE *file);

/* ,"input":{device ("keys" or "pad": whichever the player used last)}:
   every frame, after "settings". */
void WriteTraceInput(FILE *file);

/* ,"window":{width, height}: the window's client area in pixels (the picture
   is letterboxed in it, scaled by the settings' scaleX and scaleY), every
   frame after the input. */
void WriteTraceWindow(FILE *file);

/* ,"title":{splashDone, selection (1..5), chosen, fade (the black overlay),
   logo (the logo's transparency), and while the options page is open over
   the title options{selection, volume (level 0..5)}}: on the title. */
void WriteTraceTitle(FILE *file);

/* ,"levelSelect":{selection (1..4), chosen, fade, progress}: on the level
   select. */
void WriteTraceLevelSelect(FILE *file);

/* ,"progress":[{won, bestRating ("GHOST", "SHADOW", "OPERATIVE"), bestTime
   (seconds)}, ...]: the three missions' progress, bestRating and bestTime
   null before a win; inside "levelSelect". */
void WriteTraceProgress(FILE *file);

#endif
