/*******************************************************************************
 * ResourceFolder.h - Vexlor: the check, before the window opens, that the
 * game is started where it finds its resources
 *
 * Owns:   the start-up check of the resource folder and its message.
 * Needs:  ResourcePaths (the folders), the working folder.
 * Sections: the check.
 *
 * The game reads every picture, sound and mission file from
 * "../Vexlor/resources/", relative to the folder it is started in (the
 * build's bin folder). Started anywhere else it would open a window that
 * shows nothing and then stop on its first mission; the check says so at
 * once instead.
 ******************************************************************************/
#ifndef VEXLOR_RESOURCE_FOLDER_H
#define VEXLOR_RESOURCE_FOLDER_H

/* ---- the check ------------------------------------------------------------ */

/* True when "../Vexlor/resources/" and its img, audio and dump folders are
   there, seen from the working folder. Otherwise says (ReportFailure: on
   standard error, and in a message box when the game was started from a
   desktop) which folder is missing (or is a file, or cannot be looked at),
   where it was looked for (the working folder and the full path, when the
   working folder's path can be named) and how to start the game, and
   returns false: the game then ends with status 1 before its window opens.
   Called by the entry point after the command line is read (and by the
   soak tool). */
bool CheckResourceFolder(void);

#endif
