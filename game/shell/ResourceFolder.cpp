/*******************************************************************************
 * ResourceFolder.cpp - Vexlor: is the resource folder where the game reads it?
 *
 * Owns:   nothing beyond the check.
 * Needs:  ResourceFolder.h, ResourcePaths, Failure (the message), POSIX
 *         (stat, getcwd).
 * Sections: paths, the check.
 ******************************************************************************/
#include "shell/ResourceFolder.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/Failure.h"
#include "shell/ResourcePaths.h"

/* ---- paths ---------------------------------------------------------------- */

/* Null when the folder is there; otherwise what is wrong with it, as the
   end of the message's sentence ("is not there", "is a file, not a
   folder"). */
static const char *FolderProblem(const char *path, char *problem, size_t size) {
  struct stat info;
  if (stat(path, &info) == 0) {
    if (S_ISDIR(info.st_mode)) return nullptr;
    return S_ISREG(info.st_mode) ? "is a file, not a folder" : "is not a folder";
  }
  if (errno == ENOENT) return "is not there";
  if (errno == ENOTDIR) {
    /* The folders are named with a closing slash, which a file under that
       name fails with ENOTDIR too: looked at without it. */
    char bare[PATH_MAX];
    snprintf(bare, sizeof bare, "%s", path);
    size_t length = strlen(bare);
    while (length > 1 && bare[length - 1] == '/') bare[--length] = 0;
    if (stat(bare, &info) == 0)
      return S_ISREG(info.st_mode) ? "is a file, not a folder" : "is not a folder";
    return "is not there (a folder on its way is a file)";
  }
  snprintf(problem, size, "cannot be looked at (%s)", strerror(errno));
  return problem;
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
  const char *missing = nullptr, *problem = nullptr;
  char problemText[160];
  for (const char *folder : FOLDERS) {
    problem = FolderProblem(folder, problemText, sizeof problemText);
    if (problem != nullptr) {
      missing = folder;
      break;
    }
  }
  if (missing == nullptr) return true;

  /* A working folder whose path is longer than PATH_MAX cannot be named;
     the folder looked for is then named from it. */
  char cwd[PATH_MAX], full[PATH_MAX + 64];
  if (getcwd(cwd, sizeof cwd) != nullptr) {
    FullPath(cwd, missing, full, sizeof full);
  } else {
    if (errno == ERANGE || errno == ENAMETOOLONG)
      snprintf(cwd, sizeof cwd, "(a folder whose path is longer than the %d bytes a path may have)",
               PATH_MAX);
    else snprintf(cwd, sizeof cwd, "(a folder whose path cannot be named: %s)", strerror(errno));
    snprintf(full, sizeof full, "%s, from that folder", missing);
  }
  char message[3 * PATH_MAX + 512];
  snprintf(
      message, sizeof message,
      "Vexlor cannot start: it reads its pictures, sounds and missions from \"%s\", relative to "
      "the folder it is started in, and \"%s\" %s.\n"
      "  started in: %s\n"
      "  looked for: %s\n"
      "Start the game from its own folder, where the build puts it: cd build/bin && ./vexlor "
      "(or run \"make run\" in the source folder).\n",
      RES_ROOT, missing, problem, cwd, full);
  ReportFailure(message);
  return false;
}
