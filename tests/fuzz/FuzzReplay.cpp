/*******************************************************************************
 * FuzzReplay.cpp - Vexlor fuzz targets: replaying a corpus without libFuzzer
 *
 * Owns:   the entry point of the replay programs (replay_map_file, ...).
 * Needs:  FuzzCheck (the target's LLVMFuzzerTestOneInput, the report
 *         descriptor), POSIX directories.
 * Sections: sanitizer settings, inputs, the replay.
 *
 * Built with the normal compiler, so the test suite runs every committed
 * corpus file through its target's checks on a machine without clang; in
 * the sanitizer build the replay runs under ASan and UBSan too.
 * Usage: replay_TARGET PATH...   (a PATH is a file or a folder of inputs)
 * Exit status 0 when every input was replayed; a failed check aborts.
 ******************************************************************************/
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FuzzCheck.h"

/* ---- sanitizer settings ------------------------------------------------------ */

/* In the sanitizer build an undefined operation stops the replay like a
   failed check (left alone, UBSan only prints and goes on). */
extern "C" __attribute__((used, visibility("default"))) const char *__ubsan_default_options() {
  return "halt_on_error=1:print_stacktrace=1";
}

/* ---- inputs ------------------------------------------------------------------ */

/* The regular files a path names: itself, or the files of the folder in
   name order. False when the path cannot be read. */
static bool CollectInputs(const char *path, std::vector<std::string> *inputs) {
  struct stat info;
  if (stat(path, &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) {
    inputs->push_back(path);
    return true;
  }
  DIR *folder = opendir(path);
  if (folder == nullptr) return false;
  std::vector<std::string> names;
  while (const dirent *entry = readdir(folder)) {
    const std::string file = std::string(path) + "/" + entry->d_name;
    if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(file);
  }
  closedir(folder);
  std::sort(names.begin(), names.end());
  inputs->insert(inputs->end(), names.begin(), names.end());
  return true;
}

/* The whole file in a buffer of exactly its size (so a read past the end is
   caught in the sanitizer build, as under libFuzzer). False when it cannot
   be read. */
static bool ReadInput(const std::string &path, std::vector<unsigned char> *bytes) {
  FILE *file = fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bytes->clear();
  unsigned char chunk[4096];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes->insert(bytes->end(), chunk, chunk + got);
  const bool broken = ferror(file) != 0;
  fclose(file);
  return !broken;
}

/* Prints one line to the report descriptor. */
static void Report(const std::string &line) {
  const std::string text = line + "\n";
  if (write(FuzzReportFd(), text.data(), text.size()) < 0) {
    /* Nowhere to report to; the exit status still tells. */
  }
}

/* ---- the replay --------------------------------------------------------------- */

/* Runs the target once on every input of every path. The readers' own
   messages (a line for each refused file) are left on standard output and
   standard error, where a failed check's report or a sanitizer's report
   then ends the output. */
int main(int argc, char **argv) {
  if (argc < 2) {
    Report(std::string("usage: ") + argv[0] + " PATH...");
    return 2;
  }
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    if (!CollectInputs(argv[i], &inputs)) {
      Report(std::string(argv[0]) + ": cannot read " + argv[i]);
      return 1;
    }
  }
  if (inputs.empty()) {
    Report(std::string(argv[0]) + ": no inputs to replay");
    return 1;
  }

  std::vector<unsigned char> bytes;
  for (const std::string &input : inputs) {
    if (!ReadInput(input, &bytes)) {
      Report(std::string(argv[0]) + ": cannot read " + input);
      return 1;
    }
    gFuzzInputName = input.c_str();
    Report("replaying " + input); /* a sanitizer's report names no input */
    /* A buffer of exactly the input's size; an empty input still gets a
       valid pointer, as libFuzzer gives it. */
    unsigned char *data = static_cast<unsigned char *>(malloc(bytes.empty() ? 1 : bytes.size()));
    if (data == nullptr) {
      Report(std::string(argv[0]) + ": no memory for " + input);
      return 1;
    }
    if (!bytes.empty()) memcpy(data, bytes.data(), bytes.size());
    LLVMFuzzerTestOneInput(data, bytes.size());
    free(data);
    fflush(stdout);
    fflush(stderr);
  }
  gFuzzInputName = nullptr;
  Report(std::string(argv[0]) + ": " + std::to_string(inputs.size()) +
         " inputs replayed, every check held");
  return 0;
}
