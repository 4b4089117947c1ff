/*******************************************************************************
 * FileTestSupport.h - reading back what the tests' player files left behind
 *
 * Needs:  FileText (the game's own whole-file reader), dirent.
 *
 * The settings and progress tests write into scratch folders of their own and
 * check afterwards what a folder holds and what a file says.
 ******************************************************************************/
#ifndef FILE_TEST_SUPPORT_H
#define FILE_TEST_SUPPORT_H

#include <string>
#include <vector>

/* The whole file at path, or ifUnreadable when it cannot be read. */
std::string ReadTestFile(const std::string &path, const char *ifUnreadable);

/* The names in the folder ("." and ".." left out), sorted; none when the
   folder cannot be opened. */
std::vector<std::string> FolderNames(const std::string &folder);

#endif
