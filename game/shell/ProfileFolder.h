/*******************************************************************************
 * ProfileFolder.h - Vexlor: where the player's own files live
 *
 * Owns:   the two folders of the player's profile: the config folder (the
 *         settings file) and the data folder (the progress file), the
 *         making of a folder on the way, and the writing of a profile file
 *         into its folder.
 * Needs:  FileText (a file written whole), the environment
 *         (XDG_CONFIG_HOME, XDG_DATA_HOME, HOME), POSIX (mkdir, stat).
 * Sections: the folders, choosing them, making a folder, writing a file.
 *
 * The folders are the XDG base directories' "vexlor" folders:
 *   config  $XDG_CONFIG_HOME/vexlor   (~/.config/vexlor when it is unset)
 *   data    $XDG_DATA_HOME/vexlor     (~/.local/share/vexlor when unset)
 * A variable that is empty or holds a relative path counts as unset, as the
 * XDG rules say. --profile DIR puts both in DIR instead. A scripted run
 * (--script, --frames or --capture) without --profile has no profile: it
 * reads and writes no file of the player's, so that tests never touch one.
 ******************************************************************************/
#ifndef VEXLOR_PROFILE_FOLDER_H
#define VEXLOR_PROFILE_FOLDER_H

#include <stddef.h>

/* ---- the folders ---------------------------------------------------------- */
constexpr size_t PROFILE_PATH_MAX = 4096;

enum ProfileFolderKind { PROFILE_CONFIG = 0, PROFILE_DATA = 1 };

/* What the folders are chosen from: the command line and the environment
   (null where a value is not given). */
struct ProfileSources {
  const char *profileOption; /* --profile DIR, or null           */
  bool scripted;             /* --script, --frames or --capture  */
  const char *xdgConfigHome;
  const char *xdgDataHome;
  const char *home;
};

/* ---- choosing them -------------------------------------------------------- */

/* The folder of a kind for the given sources into folder (at most size
   bytes); false, with folder empty, when there is none: a scripted run
   without --profile, or no absolute XDG folder and no HOME to find one
   under. Touches no file. Used by ChooseProfileFolders and the tests. */
bool ProfileFolderFor(const ProfileSources *sources, int kind, char *folder, size_t size);

/* Chooses both folders from the command line's values and the process's
   environment; called once by the entry point before the settings are read. */
void ChooseProfileFolders(const char *profileOption, bool scripted);

/* The chosen folder of a kind, or null when there is none (a scripted run
   without --profile, or before ChooseProfileFolders). */
const char *ProfileFolder(int kind);

/* The path of a file in the chosen folder of a kind into path; false when
   there is no such folder or the path does not fit. */
bool ProfileFilePath(int kind, const char *name, char *path, size_t size);

/* ---- making a folder ------------------------------------------------------ */

/* Makes the folder and every missing folder above it (new ones readable by
   the player alone). True when it is a folder afterwards; false with errno
   saying why otherwise. Called before a profile file is written. */
bool MakeProfileFolder(const char *folder);

/* ---- writing a file ------------------------------------------------------- */

/* Replaces the profile file at path with length bytes of text, whole or not
   at all (WriteFileTextWhole: a new file beside it, then renamed over it),
   its folder made first when missing (MakeProfileFolder). False with errno
   saying why when it cannot be written. Allocates nothing. Called by the
   settings file and the progress file. */
bool WriteProfileFile(const char *path, const char *text, size_t length);

#endif
