/*******************************************************************************
 * ResourceFolder.h - Vexlor: finding, before the window opens, the folder the
 * game reads its pictures, sounds and missions from
 *
 * Owns:   the search for the data folder, its start-up check and message.
 * Needs:  ResourcePaths (the folders' names), the working folder, the
 *         program's own path (/proc/self/exe), VEXLOR_DATA_DIR, TRSystem (the
 *         data folder its readers open files in).
 * Sections: the places looked at, the check.
 *
 * Every picture, sound and mission file is named from "../Vexlor/resources/"
 * (ResourcePaths.h). That folder is looked for, in this order:
 *   1. "../Vexlor/resources/" from the working folder, as the build lays it
 *      out (cd build/bin && ./vexlor);
 *   2. the data folder beside the program, VEXLOR_DATA_FROM_EXE (built in,
 *      "../share/vexlor/" for `make install`, "../share/games/vexlor/" for
 *      the Debian package) from the folder /proc/self/exe is in, so an
 *      installed tree works moved as a whole;
 *   3. the folder $VEXLOR_DATA_DIR names.
 * The first that holds the img, audio and dump folders is used: when it is
 * not the first, every "../Vexlor/resources/" path is read from it
 * (TRSysSetDataFolder). Started where none holds them, the game would open
 * a window that shows nothing and then stop on its first mission; the check
 * says so at once instead.
 ******************************************************************************/
#ifndef VEXLOR_RESOURCE_FOLDER_H
#define VEXLOR_RESOURCE_FOLDER_H

/* ---- the places looked at ------------------------------------------------- */

/* The built-in path of the data folder from the program's folder, with its
   closing slash (CMake sets it from the install layout). */
#ifndef VEXLOR_DATA_FROM_EXE
#define VEXLOR_DATA_FROM_EXE "../share/vexlor/"
#endif

/* The variable that names a data folder of the player's choosing. */
#define VEXLOR_DATA_VARIABLE "VEXLOR_DATA_DIR"

/* ---- the check ------------------------------------------------------------ */

/* True when one of the three places holds the data folder with its img,
   audio and dump folders; the engine then reads every resource path from
   it. Otherwise says (ReportFailure: on standard error, and in a message
   box when the game was started from a desktop) for every place what is
   wrong with it (a folder missing, a file in its place, one that cannot be
   looked at), where it was looked for (full paths, when they can be named)
   and how to start the game, and returns false: the game then ends with
   status 1 before its window opens. Called by the entry point after the
   command line is read (and by the soak tool). */
bool CheckResourceFolder(void);

#endif
