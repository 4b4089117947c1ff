/*******************************************************************************
 * Recording.h - Vexlor: a run's input written down as a script (--record)
 *
 * Owns:   the recording file, its buffer, what the frame's input snapshot
 *         held and what the file has said so far.
 * Needs:  ScriptedRun (the script's names of keys, pad buttons and axes),
 *         PauseSteps (whether the window went to the background), Settings
 *         (what the run started with, for the file's opening comment),
 *         TREngine (the input snapshot and its watcher, the frame clock).
 * Sections: the recording.
 *
 * The file is a script in the format --script reads (ScriptedRun.h), so
 * that playing it back gives the same run frame for frame: for every frame,
 * from the first to the last, the lines of what changed since the frame
 * before, in the order
 *   F step SECONDS          when the frame's time step was not the fixed
 *                           1/60 s (every frame but the first of a run on
 *                           the real clock), written so it reads back as
 *                           the very same number
 *   F focus lost            when the window went to the background
 *   F mouse X Y             the cursor in pixels of the 1280 x 720 design
 *                           area, whatever the window's size
 *   F key NAME down|up, F button left|right down|up
 *   F pad button NAME down|up, F pad axis NAME VALUE
 * against the script's own start (cursor at 640 360, everything up, every
 * axis at 0). What the frame read is what is written: a key pressed and let
 * go between two frames is down in one frame and up in the next. Keys the
 * script has no name for (Tab, the function keys...) and the pad's guide
 * button are left out: the game acts on none of them.
 *
 * Lines gather in a buffer that is written out every 60 frames or
 * when it fills, and at the end; no frame allocates anything.
 ******************************************************************************/
#ifndef VEXLOR_RECORDING_H
#define VEXLOR_RECORDING_H

/* ---- the recording -------------------------------------------------------- */

/* Opens (creates or empties) the recording file. False, with errno's value
   in *error, when it cannot be written (its folder missing, no right to
   write). Called by PrepareScriptedRun before the window opens. */
bool OpenRecording(const char *path, int *error);

/* True between OpenRecording and CloseRecording. */
bool RecordingIsOpen(void);

/* Starts the recording of the run: the opening comment (how to play it
   back: mission is --mission's number, 0 none; the settings the run
   started with), and the input watcher that keeps every frame's snapshot.
   Called by StartScriptedRun once the engine and the settings are up. */
void StartRecording(long mission);

/* Writes frame F's lines (the snapshot the watcher kept, the window's
   focus as the window step found it). Called once after every frame, with
   the frame's number, by the scripted run's frame step. */
void RecordFrame(long frame);

/* True once a write has failed (a full disk), with errno's value. */
bool RecordingWriteFailed(int *error);

/* Writes what is left and the closing comment (the number of frames, for
   --frames), stops the watcher and closes the file. False when the file
   could not be written in full. Called by FinishScriptedRun. */
bool CloseRecording(void);

#endif
