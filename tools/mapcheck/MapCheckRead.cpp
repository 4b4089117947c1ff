// MapCheckRead.cpp -- reads a mission's map file and its two guard files.
//
// Owns:  the checker's strict reading on top of the game's readers: the
//        files' text (read by the game's own reader, with its limits), the
//        map size checked before any grid is made, the refusal of a file
//        that only reads by accident, and the hand-over of the game's own
//        refusals.
// Needs: MapCheck.h, the game's FileText, LoadTileMapFromText and
//        LoadEnemiesFromText, GameStates (the broken-data handler).
// Sections: file text -- words -- the game's refusals -- map file --
//           guard files -- the mission.
//
// The game reads the map without testing its reads (a missing or broken
// code becomes floor) and reads the guard files only as far as the counter
// file announces. The checker lets the game read every file, so the two can
// never disagree on what a file means, and refuses besides what the game
// would only read by accident: a map whose size is over the game's limit
// (before its grid is made), one that is short or holds a word that is not a
// whole number, and numbers left over after the last one the game reads.
#include "MapCheck.h"

#include "shell/FileText.h"
#include "shell/GameStates.h"

namespace {

// --- file text ----------------------------------------------------------------

// The whole file into text by the game's reader, refused over the game's
// limit for it (largest). False with the sentence in error.
bool ReadWholeFile(const std::string &path, size_t largest, const std::string &what,
                   std::string *text, std::string *error) {
  FileText file;
  if (!ReadFileText(path.c_str(), largest, &file)) {
    if (file.problem == FILE_TEXT_TOO_LARGE) {
      char limit[64];
      DescribeFileTextLimit(largest, limit, sizeof limit);
      *error = "the " + what + " " + path + " is larger than " + limit +
               ", the most the game reads of it";
    } else {
      *error = "cannot open the " + what + " " + path;
    }
    return false;
  }
  text->assign(file.text, file.length);
  FreeFileText(&file);
  return true;
}

// --- words --------------------------------------------------------------------

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Walks the white-space separated words of a text.
struct WordCursor {
  std::string_view text;
  size_t at = 0;
};

// The next word, or false at the end of the text.
bool NextWord(WordCursor *cursor, std::string_view *word) {
  while (cursor->at < cursor->text.size() && IsSpace(cursor->text[cursor->at])) {
    ++cursor->at;
  }
  if (cursor->at >= cursor->text.size()) {
    return false;
  }
  const size_t start = cursor->at;
  while (cursor->at < cursor->text.size() && !IsSpace(cursor->text[cursor->at])) {
    ++cursor->at;
  }
  *word = cursor->text.substr(start, cursor->at - start);
  return true;
}

// The number of words left.
long long CountWords(WordCursor cursor) {
  long long count = 0;
  std::string_view word;
  while (NextWord(&cursor, &word)) {
    ++count;
  }
  return count;
}

// True for a word of an optional sign and decimal digits; its value goes to
// *value, held at the sign's huge value past the int range.
bool ReadDigitsWord(std::string_view word, long long *value) {
  size_t i = 0;
  const bool negative = !word.empty() && word[0] == '-';
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
    i = 1;
  }
  if (i == word.size()) {
    return false;
  }
  long long result = 0;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') {
      return false;
    }
    if (result <= 2147483648LL) {
      result = result * 10 + (word[i] - '0');
    }
  }
  *value = negative ? -result : result;
  return true;
}

// True for a word the game's map reader takes whole in one read: digits
// with an optional sign, within an int.
bool IsWholeNumber(std::string_view word) {
  long long value = 0;
  return ReadDigitsWord(word, &value) && value >= -2147483648LL && value <= 2147483647LL;
}

// --- the game's refusals ----------------------------------------------------------

// The last refusal the game's readers handed over: "PATH: PROBLEM".
std::string gRefusal;

// The broken-data handler the game's readers call while the checker reads:
// keeps the refusal for the checker's report.
void KeepRefusal(const char *path, const char *problem) {
  gRefusal = std::string(path ? path : "(no file)") + ": " + (problem ? problem : "cannot be used");
}

// --- map file -------------------------------------------------------------------

// Checks the map text by the checker's rules and keeps its code words; the
// size is checked before anything else is looked at. Used by ReadMapFile.
bool CheckMapText(const std::string &path, CheckMission *mission, std::string *error) {
  WordCursor cursor{mission->mapText};
  std::string_view widthWord, heightWord;
  long long width = 0, height = 0;
  if (!NextWord(&cursor, &widthWord) || !NextWord(&cursor, &heightWord) ||
      !ReadDigitsWord(widthWord, &width) || !ReadDigitsWord(heightWord, &height) || width <= 0 ||
      height <= 0) {
    *error = "the map file " + path + " does not begin with a usable width and height";
    return false;
  }
  if (width > MAP_MAX_CELLS || height > MAP_MAX_CELLS) {
    *error = "the map file " + path + " is too large: the map is " + std::string(widthWord) +
             " by " + std::string(heightWord) + " cells; the game takes at most " +
             std::to_string(MAP_MAX_CELLS) + " a side";
    return false;
  }
  const long long count = width * height;
  mission->codes.clear();
  mission->codes.reserve(static_cast<size_t>(count));
  std::string_view word;
  while (static_cast<long long>(mission->codes.size()) < count && NextWord(&cursor, &word) &&
         IsWholeNumber(word)) {
    mission->codes.push_back(word);
  }
  if (static_cast<long long>(mission->codes.size()) != count) {
    *error = "the map file " + path + " holds " + std::to_string(mission->codes.size()) +
             " readable cell codes of the " + std::to_string(count) + " its size needs";
    return false;
  }
  if (NextWord(&cursor, &word)) {
    *error = "the map file " + path + " has more after its last cell code";
    return false;
  }
  return true;
}

// Reads the map file by the checker's rules, then through the game's map
// reader (no archetypes: nothing is drawn). Used by ReadMission.
bool ReadMapFile(const std::string &path, CheckMission *mission, std::string *error) {
  if (!ReadWholeFile(path, FILE_TEXT_MAP_LARGEST, "map file", &mission->mapText, error)) {
    return false;
  }
  if (!CheckMapText(path, mission, error)) {
    return false;
  }
  if (!LoadTileMapFromText(path.c_str(), mission->mapText.data(), mission->mapText.size(), nullptr,
                           &mission->map, &mission->walls, &mission->wallCount, &mission->items,
                           &mission->itemCount)) {
    *error = "the game refuses " + gRefusal;
    return false;
  }
  return true;
}

// --- guard files ------------------------------------------------------------------

// Reads both guard files through the game's guard reader, then refuses
// numbers left over after those the game reads. Used by ReadMission.
bool ReadGuardFiles(const std::string &counterPath, const std::string &dataPath,
                    CheckMission *mission, std::string *error) {
  std::string counterText, dataText;
  if (!ReadWholeFile(counterPath, FILE_TEXT_GUARDS_LARGEST, "guard counter file", &counterText,
                     error) ||
      !ReadWholeFile(dataPath, FILE_TEXT_GUARDS_LARGEST, "guard data file", &dataText, error)) {
    return false;
  }
  if (!LoadEnemiesFromText(&mission->guards, nullptr, &mission->guardCount, counterPath.c_str(),
                           counterText.data(), counterText.size(), dataPath.c_str(),
                           dataText.data(), dataText.size())) {
    *error = "the game refuses " + gRefusal;
    return false;
  }
  // The game has read the count, one point count per guard (none when
  // there are no guards) and two numbers per point.
  long long points = 0;
  for (int g = 0; g < mission->guardCount; ++g) {
    for (const PatrolNode *node = mission->guards[g].patrolNode; node; node = node->next) {
      ++points;
    }
  }
  if (CountWords(WordCursor{counterText}) > 1 + mission->guardCount) {
    *error = "the guard counter file " + counterPath + " has more after its " +
             std::to_string(mission->guardCount) +
             (mission->guardCount == 1 ? " point count" : " point counts");
    return false;
  }
  if (CountWords(WordCursor{dataText}) > 2 * points) {
    *error =
        "the guard data file " + dataPath + " holds more points than the counter file announces";
    return false;
  }
  return true;
}

}  // namespace

// --- the mission --------------------------------------------------------------------

// Reads the map and the guard files. Returns false with a sentence in error
// when a file is missing or malformed, by the checker's rules or the game's.
// Called by the command's main step.
bool ReadMission(const std::string &mapPath, const std::string &counterPath,
                 const std::string &dataPath, CheckMission *mission, std::string *error) {
  // The game's readers hand their refusals over instead of printing them
  // for a player and ending a game that is not running.
  gBrokenDataHandler = KeepRefusal;
  const bool read =
      ReadMapFile(mapPath, mission, error) && ReadGuardFiles(counterPath, dataPath, mission, error);
  gBrokenDataHandler = nullptr;
  return read;
}

// Gives back what the game's readers made. Called by the main step.
void FreeMission(CheckMission *mission) {
  FreeEnemies(&mission->guards, &mission->guardCount);
  FreeTileMap(&mission->map, &mission->walls, &mission->wallCount, &mission->items,
              &mission->itemCount);
}

// The code word the map file gives cell (column, row), as written. Used to
// quote the file in problems.
std::string_view CodeWordAt(const CheckMission &mission, int column, int row) {
  const size_t index =
      static_cast<size_t>(mission.map.height - 1 - row) * mission.map.width + column;
  return index < mission.codes.size() ? mission.codes[index] : std::string_view("?");
}
