/*******************************************************************************
 * ResourceFolder.cpp - Vexlor: is the resource folder where the game reads it?
 *
 * Owns:   nothing beyond the check.
 * Needs:  ResourceFolder.h, ResourcePaths, Failure (the message), POSIX
 *         (stat, getcwd).
 * Sections: paths, the check.
 ******************************************************************************/
#include "shell/ResourceFolder.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/Failure.h"
#include "shell/ResourcePaths.h"

/* ---- paths ---------------------------------------------------------------- */

static bool IsFolder(const char *path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

/* The full path a folder given relative to the working folder stands for:
   a leading "../" is taken off the working folder (getcwd gives the real
   path, so its parent is what ".." names). */
static void FullPath(const char *cwd, const char *relative, char *full, size_t size) {
  char parent[PATH_MAX];
  snprintf(parent, sizeof parent, "%s", cwd);
  while (strncmp(relative, "../", 3) == 0) {
    char *slash = strrchr(parent, '/');
    if (slash == nullptr || slash == parent) {
      parent[0] = 0; /* the root: its parent is itself */
    } else {
      *slash = 0;
    }
    relative += 3;
  }
  snprintf(full, size, "%s/%s", parent, relative);
}

/* ---- the check ------------------------------------------------------------ */
bool CheckResourceFolder(void) {
  static const char *const FOLDERS[] = {RES_ROOT, RES_IMG, RES_AUDIO, RES_DUMP};
  const char *missing = nullptr;
  for (const char *folder : FOLDERS) {
    if (!IsFolder(folder)) {
      missing = folder;
      break;
    }
  }
  if (missing == nullptr) return true;

  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr)
    snprintf(cwd, sizeof cwd, "%s", "(the working folder cannot be named)");
  char full[PATH_MAX + 64];
  FullPath(cwd, missing, full, sizeof full);
  char message[3 * PATH_MAX + 512];
  snprintf(
      message, sizeof message,
      "Vexlor cannot start: it reads its pictures, sounds and missions from \"%s\", relative to "
      "the folder it is started in, and \"%s\" is not there.\n"
      "  started in: %s\n"
      "  looked for: %s\n"
      "Start the game from its own folder, where the build puts it: cd build/bin && ./vexlor "
      "(or run \"make run\" in the source folder).\n",
      RES_ROOT, missing, cwd, full);
  ReportFailure(message);
  return false;
}
