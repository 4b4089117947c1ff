/*******************************************************************************
 * TRSysDataFolder.cpp - Tavrel Engine: where a program's data files are read
 *
 * Owns:   the one mapping of a path prefix to the folder its files are read
 *         from.
 * Needs:  TRSystem.h.
 * Sections: module state, the mapping, paths.
 ******************************************************************************/
#include <stdio.h>
#include <string.h>

#include "TRSystem.h"

/* ---- module state ------------------------------------------------------------ */
static char sPrefix[TR_SYS_DATA_PATH_MAX]; /* empty: no mapping */
static char sFolder[TR_SYS_DATA_PATH_MAX];
static size_t sPrefixLength = 0;

/* ---- the mapping ------------------------------------------------------------- */

/* Keeps the prefix and the folder (a closing slash of the folder dropped, so
   the mapped path has one slash where they meet). Called by the program
   once it knows where its data is. */
int TRSysSetDataFolder(const char *prefix, const char *folder) {
  sPrefix[0] = sFolder[0] = 0;
  sPrefixLength = 0;
  if (!prefix || !folder || !prefix[0]) return 1;
  const size_t prefixLength = strlen(prefix), folderLength = strlen(folder);
  if (prefixLength >= sizeof sPrefix || folderLength >= sizeof sFolder) return 0;
  memcpy(sFolder, folder, folderLength + 1);
  for (size_t end = folderLength; end > 1 && sFolder[end - 1] == '/'; --end) sFolder[end - 1] = 0;
  memcpy(sPrefix, prefix, prefixLength + 1);
  sPrefixLength = prefixLength;
  return 1;
}

/* ---- paths ------------------------------------------------------------------- */

/* The mapped path: the folder, a slash, and what follows the prefix (which
   may begin with a slash of its own: then it is not doubled). Called by
   every reader of a data file. */
const char *TRSysDataPath(const char *path, char *buffer, size_t size) {
  if (!path || sPrefixLength == 0 || strncmp(path, sPrefix, sPrefixLength) != 0) return path;
  const char *rest = path + sPrefixLength;
  while (*rest == '/') ++rest;
  if (!buffer || size == 0) return "";
  if ((size_t)snprintf(buffer, size, "%s/%s", sFolder, rest) >= size) buffer[0] = 0;
  return buffer;
}
