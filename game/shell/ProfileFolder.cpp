/*******************************************************************************
 * ProfileFolder.cpp - Vexlor: the player's config and data folders
 *
 * Owns:   the chosen folders.
 * Needs:  ProfileFolder.h, FileText (WriteFileTextWhole), the C library
 *         (getenv, snprintf), POSIX (mkdir, stat).
 * Sections: choosing them, making a folder, writing a file.
 ******************************************************************************/
#include "shell/ProfileFolder.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "shell/FileText.h"

/* ---- choosing them -------------------------------------------------------- */
static char sFolders[2][PROFILE_PATH_MAX];
static bool sChosen[2] = {false, false};

/* Where each kind lives under the XDG variable, or under HOME without it. */
static const char *const PROFILE_UNDER_HOME[2] = {".config/vexlor", ".local/share/vexlor"};

/* An XDG variable counts only when it holds an absolute path. */
static bool IsAbsolute(const char *path) { return path != nullptr && path[0] == '/'; }

/* Writes the text into folder; false (and folder empty) when it does not fit. */
static bool PutPath(char *folder, size_t size, int written) {
  if (written < 0 || (size_t)written >= size) {
    if (size) folder[0] = 0;
    return false;
  }
  return true;
}

bool ProfileFolderFor(const ProfileSources *sources, int kind, char *folder, size_t size) {
  if (size == 0) return false;
  folder[0] = 0;
  if (kind != PROFILE_CONFIG && kind != PROFILE_DATA) return false;
  if (sources->profileOption && sources->profileOption[0])
    return PutPath(folder, size, snprintf(folder, size, "%s", sources->profileOption));
  if (sources->scripted) return false;
  const char *xdg = kind == PROFILE_CONFIG ? sources->xdgConfigHome : sources->xdgDataHome;
  if (IsAbsolute(xdg)) return PutPath(folder, size, snprintf(folder, size, "%s/vexlor", xdg));
  if (!IsAbsolute(sources->home)) return false;
  return PutPath(folder, size,
                 snprintf(folder, size, "%s/%s", sources->home, PROFILE_UNDER_HOME[kind]));
}

void ChooseProfileFolders(const char *profileOption, bool scripted) {
  const ProfileSources sources = {profileOption, scripted, getenv("XDG_CONFIG_HOME"),
                                  getenv("XDG_DATA_HOME"), getenv("HOME")};
  for (int kind = PROFILE_CONFIG; kind <= PROFILE_DATA; ++kind)
    sChosen[kind] = ProfileFolderFor(&sources, kind, sFolders[kind], sizeof sFolders[kind]);
}

const char *ProfileFolder(int kind) {
  if (kind != PROFILE_CONFIG && kind != PROFILE_DATA) return nullptr;
  return sChosen[kind] ? sFolders[kind] : nullptr;
}

bool ProfileFilePath(int kind, const char *name, char *path, size_t size) {
  const char *folder = ProfileFolder(kind);
  if (folder == nullptr || size == 0) return false;
  return PutPath(path, size, snprintf(path, size, "%s/%s", folder, name));
}

/* ---- making a folder ------------------------------------------------------ */

static bool IsFolder(const char *path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeProfileFolder(const char *folder) {
  char path[PROFILE_PATH_MAX];
  if (!PutPath(path, sizeof path, snprintf(path, sizeof path, "%s", folder))) {
    errno = ENAMETOOLONG;
    return false;
  }
  /* Every folder on the way, from the top down; one that is there already
     is passed over. */
  for (char *slash = strchr(path + 1, '/');; slash = strchr(slash + 1, '/')) {
    if (slash) *slash = 0;
    if (path[0] && mkdir(path, 0700) != 0 && errno != EEXIST) return false;
    if (!slash) break;
    *slash = '/';
    if (slash[1] == 0) break; /* a trailing slash */
  }
  if (IsFolder(path)) return true;
  errno = ENOTDIR;
  return false;
}

/* ---- writing a file ------------------------------------------------------- */

/* The folder part of a path (what is before its last slash) into folder. */
static bool FolderOf(const char *path, char *folder, size_t size) {
  const char *slash = strrchr(path, '/');
  if (slash == nullptr || (size_t)(slash - path) >= size) return false;
  memcpy(folder, path, (size_t)(slash - path));
  folder[slash - path] = 0;
  return true;
}

bool WriteProfileFile(const char *path, const char *text, size_t length) {
  char folder[PROFILE_PATH_MAX];
  if (FolderOf(path, folder, sizeof folder) && folder[0] != 0 && !MakeProfileFolder(folder))
    return false;
  return WriteFileTextWhole(path, text, length);
}
