/*******************************************************************************
 * ResourceFolder.cpp - Vexlor: where is the folder the game reads its data from?
 *
 * Owns:   nothing beyond the search and its message.
 * Needs:  ResourceFolder.h, ResourcePaths, Failure (the message), TRSystem
 *         (the data folder), POSIX (stat, getcwd, readlink, getenv).
 * Sections: paths, the places, the check.
 ******************************************************************************/
#include "shell/ResourceFolder.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TREngine.h"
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

/* ---- the places ----------------------------------------------------------- */

/* The folders a data folder holds, after the folder itself. */
static const char *const DATA_FOLDERS[] = {"", "img/", "audio/", "dump/"};

/* One place the data folder was looked for, and what was wrong there. */
struct DataPlace {
  char folder[PATH_MAX];  /* with its closing slash; empty: it could not be named */
  char missing[PATH_MAX]; /* the folder that is wrong (the place's or one in it) */
  const char *problem;    /* null: the place holds the data */
  char problemText[160];
};

/* Looks at a data folder and the folders it holds; true when all are
   there, else the first that is wrong and what is wrong with it. */
static bool LookAtPlace(DataPlace *place) {
  for (const char *inside : DATA_FOLDERS) {
    snprintf(place->missing, sizeof place->missing, "%s%s", place->folder, inside);
    place->problem = FolderProblem(place->missing, place->problemText, sizeof place->problemText);
    if (place->problem != nullptr) return false;
  }
  return true;
}

/* The data folder beside the program: VEXLOR_DATA_FROM_EXE from the folder
   the running program is in. False (with why in the place's problem) when
   the program's path cannot be read. */
static bool PlaceBesideProgram(DataPlace *place, char *program, size_t programSize) {
  const ssize_t length = readlink("/proc/self/exe", program, programSize - 1);
  if (length <= 0) {
    snprintf(place->problemText, sizeof place->problemText,
             "the program's own path cannot be read (/proc/self/exe: %s)", strerror(errno));
    snprintf(program, programSize, "(the program's path is not known)");
    place->problem = place->problemText;
    place->folder[0] = place->missing[0] = 0;
    return false;
  }
  program[length] = 0;
  char folder[PATH_MAX];
  snprintf(folder, sizeof folder, "%s", program);
  char *slash = strrchr(folder, '/');
  if (slash != nullptr && slash != folder) *slash = 0;
  else snprintf(folder, sizeof folder, "/");
  FullPath(folder, VEXLOR_DATA_FROM_EXE, place->folder, sizeof place->folder);
  return true;
}

/* ---- the check ------------------------------------------------------------ */
bool CheckResourceFolder(void) {
  /* 1. From the working folder, as the build lays it out: the paths are
     read as they are named. */
  DataPlace work;
  snprintf(work.folder, sizeof work.folder, "%s", RES_ROOT);
  if (LookAtPlace(&work)) {
    TRSysSetDataFolder(nullptr, nullptr);
    return true;
  }

  /* 2. Beside the program, then 3. where the variable says: every path is
     read from the one found. */
  DataPlace beside, named;
  char program[PATH_MAX];
  const bool besideKnown = PlaceBesideProgram(&beside, program, sizeof program);
  if (besideKnown && LookAtPlace(&beside) && TRSysSetDataFolder(RES_ROOT, beside.folder))
    return true;
  const char *variable = getenv(VEXLOR_DATA_VARIABLE);
  const bool variableSet = variable != nullptr && variable[0] != 0;
  if (variableSet) {
    const size_t length = strlen(variable);
    snprintf(named.folder, sizeof named.folder, "%s%s", variable,
             variable[length - 1] == '/' ? "" : "/");
    if (LookAtPlace(&named) && TRSysSetDataFolder(RES_ROOT, named.folder)) return true;
  }

  /* None holds it. A working folder whose path is longer than PATH_MAX
     cannot be named; the folder looked for is then named from it. */
  char cwd[PATH_MAX], full[PATH_MAX + 64];
  if (getcwd(cwd, sizeof cwd) != nullptr) {
    FullPath(cwd, work.missing, full, sizeof full);
  } else {
    if (errno == ERANGE || errno == ENAMETOOLONG)
      snprintf(cwd, sizeof cwd, "(a folder whose path is longer than the %d bytes a path may have)",
               PATH_MAX);
    else snprintf(cwd, sizeof cwd, "(a folder whose path cannot be named: %s)", strerror(errno));
    snprintf(full, sizeof full, "%s, from that folder", work.missing);
  }
  char besideText[3 * PATH_MAX + 256], namedText[3 * PATH_MAX + 256];
  if (besideKnown)
    snprintf(besideText, sizeof besideText,
             "Nor are they in the data folder beside the program (%s): \"%s\" %s.\n"
             "  looked for: %s\n",
             program, beside.missing, beside.problem, beside.folder);
  else snprintf(besideText, sizeof besideText, "Nor beside the program: %s.\n", beside.problem);
  if (variableSet)
    snprintf(namedText, sizeof namedText,
             "Nor in the folder " VEXLOR_DATA_VARIABLE " names: \"%s\" %s.\n  looked for: %s\n",
             named.missing, named.problem, named.folder);
  else
    snprintf(namedText, sizeof namedText, "Nor in " VEXLOR_DATA_VARIABLE ", which is not set.\n");
  char message[10 * PATH_MAX + 1024];
  snprintf(
      message, sizeof message,
      "Vexlor cannot start: it reads its pictures, sounds and missions from \"%s\", relative to "
      "the folder it is started in, and \"%s\" %s.\n"
      "  started in: %s\n"
      "  looked for: %s\n"
      "%s%s"
      "Start the game from its own folder, where the build puts it: cd build/bin && ./vexlor "
      "(or run \"make run\" in the source folder); an installed game starts as \"vexlor\" from any "
      "folder while its data folder stays where the installation put it; or set " VEXLOR_DATA_VARIABLE
      " to a folder that holds the game's img, audio and dump folders.\n",
      RES_ROOT, work.missing, work.problem, cwd, full, besideText, namedText);
  ReportFailure(message);
  return false;
}
