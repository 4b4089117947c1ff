/*******************************************************************************
 * FileTestSupport.cpp - reading back what the tests' player files left behind
 *
 * Needs:  FileText, dirent.
 ******************************************************************************/
#include "FileTestSupport.h"

#include <dirent.h>
#include <string.h>

#include <algorithm>

#include "shell/FileText.h"

/* Reads the file with the game's reader, so any size reads whole. */
std::string ReadTestFile(const std::string &path, const char *ifUnreadable) {
  FileText file;
  if (!ReadFileText(path.c_str(), FILE_TEXT_ANY_SIZE, &file)) return ifUnreadable;
  std::string text(file.text, file.length);
  FreeFileText(&file);
  return text;
}

/* Lists the folder's entries in name order. */
std::vector<std::string> FolderNames(const std::string &folder) {
  std::vector<std::string> names;
  DIR *dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent *entry = readdir(dir))
    if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
      names.push_back(entry->d_name);
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}
