/*******************************************************************************
 * test_progress_file.cpp - the progress kept in progress.ini: a win bettering
 * what is kept (a better rating or a shorter time replaces a worse one, never
 * the reverse, each on its own), the text written and read back, a table of
 * broken files each refused with one line naming it and the progress
 * afresh, the file written whole into a folder made for it, and wins kept in
 * the profile's file and found again at the next start (and, without a
 * profile, nothing written).
 *
 * Every file is in a fresh folder under /tmp; the profile is always given
 * (as --profile gives it), so no player's own file is touched.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "FileTestSupport.h"
#include "shell/ProfileFolder.h"
#include "shell/ProgressFile.h"

namespace {

/* ---- a win kept ------------------------------------------------------------ */

TEST(ProgressFile, AWinBettersWhatIsKeptAndNeverWorsensIt) {
  // Each row starts from kept, offers one win of rating and time, and gives the expected result
  // and whether a change is reported. The rows treat rating and time apart: GHOST at 60.0 offered
  // OPERATIVE at 45.5 keeps GHOST and takes 45.5, which still counts as a change. An equal win
  // does not.
  const struct {
    const char *what;
    MissionProgress kept;
    int rating;
    double time;
    MissionProgress after;
    bool changed;
  } cases[] = {
      {"the first win",
       {false, RATING_NONE, 0.0},
       RATING_OPERATIVE,
       80.0,
       {true, RATING_OPERATIVE, 80.0},
       true},
      {"a better rating, a faster time",
       {true, RATING_OPERATIVE, 80.0},
       RATING_GHOST,
       60.0,
       {true, RATING_GHOST, 60.0},
       true},
      {"a worse rating, a slower time: nothing",
       {true, RATING_SHADOW, 60.0},
       RATING_OPERATIVE,
       90.0,
       {true, RATING_SHADOW, 60.0},
       false},
      {"a worse rating but faster: the time alone",
       {true, RATING_GHOST, 60.0},
       RATING_OPERATIVE,
       45.5,
       {true, RATING_GHOST, 45.5},
       true},
      {"a better rating but slower: the rating alone",
       {true, RATING_OPERATIVE, 45.0},
       RATING_SHADOW,
       99.0,
       {true, RATING_SHADOW, 45.0},
       true},
      {"the same again: nothing",
       {true, RATING_SHADOW, 45.0},
       RATING_SHADOW,
       45.0,
       {true, RATING_SHADOW, 45.0},
       false},
      {"no rating is no win",
       {false, RATING_NONE, 0.0},
       RATING_NONE,
       10.0,
       {false, RATING_NONE, 0.0},
       false},
      {"a negative time is no win",
       {true, RATING_SHADOW, 45.0},
       RATING_GHOST,
       -1.0,
       {true, RATING_SHADOW, 45.0},
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // A copy, since the table is const and BetterMissionProgress changes the progress it is given
    // in place.
    MissionProgress kept = c.kept;
    EXPECT_EQ(BetterMissionProgress(&kept, c.rating, c.time), c.changed);
    EXPECT_EQ(kept.won, c.after.won);
    EXPECT_EQ(kept.bestRating, c.after.bestRating);
    // Exact comparison of doubles holds here because the expected time is one of the two times put
    // in, not a computed one.
    EXPECT_EQ(kept.bestTime, c.after.bestTime);
  }
}

/* ---- the text ------------------------------------------------------------- */

bool Same(const GameProgress &a, const GameProgress &b) {
  // Times are compared exactly, so a test that goes through the text needs times that three
  // decimals hold without loss, such as 35.25 written as 35.250.
  for (int m = 0; m < MISSION_COUNT; ++m) {
    const MissionProgress &x = a.missions[m], &y = b.missions[m];
    if (x.won != y.won || x.bestRating != y.bestRating || x.bestTime != y.bestTime) return false;
  }
  return true;
}

TEST(ProgressFile, TheTextWrittenReadsBackAsTheSameProgress) {
  // The array counts from 0 and the text from 1: missions[0] is written as mission1. missions[1]
  // stays zeroed, which gives the "mission2.won = no" looked for below.
  GameProgress progress = {};
  progress.missions[0] = {true, RATING_GHOST, 35.25};
  progress.missions[2] = {true, RATING_OPERATIVE, 125.5};
  char text[PROGRESS_TEXT_ROOM];
  // The returned length is handed on to ReadProgressText, which is given strlen of its text
  // elsewhere, so it must not count the closing zero. 0 is kept for text that does not fit: in the
  // last check the won and rating lines of mission 1 alone need 19 + 24 = 43 characters, and the
  // room is 40.
  const size_t length = FormatProgressText(&progress, text, sizeof text);
  ASSERT_GT(length, 0u);
  // One search over three joined lines also fixes their order and that nothing stands between
  // them.
  EXPECT_NE(strstr(text, "mission1.won = yes\nmission1.rating = GHOST\nmission1.time = 35.250\n"),
            nullptr)
      << text;
  EXPECT_NE(strstr(text, "mission2.won = no\n"), nullptr) << text;
  GameProgress read = {};
  char problem[PROGRESS_PROBLEM_SIZE] = "";
  ASSERT_TRUE(ReadProgressText(text, length, &read, problem, sizeof problem)) << problem;
  EXPECT_TRUE(Same(read, progress));
  /* a text too long for the room is not cut short */
  EXPECT_EQ(FormatProgressText(&progress, text, 40), 0u);
}

TEST(ProgressFile, ATableOfTextsEachReadOrRefusedAsBroken) {
  // A refused row must give a problem containing the listed words. A row that is read lists "",
  // which strstr finds in any text, so there only the return value decides.
  const struct {
    const char *what;
    const char *text;
    bool read;
    const char *problem; /* part of what is said */
  } cases[] = {
      {"empty", "", true, ""},
      {"by hand, in any case, with comments",
       "# mine\n MISSION2.Won = YES \nmission2.rating = shadow # nice\nmission2.time = 61\n", true,
       ""},
      {"keys of another version passed over", "mission1.won = no\nmission1.medal = gold\n", true,
       ""},
      {"no key = value line", "mission1.won = no\nwon\n", false, "line 2"},
      {"won neither yes nor no", "mission1.won = maybe\n", false, "won must be yes or no"},
      {"an unknown rating", "mission1.won = yes\nmission1.rating = HERO\nmission1.time = 5\n",
       false, "GHOST, SHADOW or OPERATIVE"},
      {"a time that is no number",
       "mission3.won = yes\nmission3.rating = GHOST\nmission3.time = fast\n", false,
       "number of seconds"},
      {"a negative time", "mission3.won = yes\nmission3.rating = GHOST\nmission3.time = -5\n",
       false, "number of seconds"},
      {"won without a time", "mission1.won = yes\nmission1.rating = GHOST\n", false,
       "mission 1: won without"},
      {"a rating but not won", "mission2.rating = GHOST\n", false, "mission 2: a rating"},
      {"a byte that is no text", "mission1.won = no\x01\n", false, "not text"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    GameProgress progress = {};
    // Mission 2 is won beforehand so that a refusal which merely left the progress alone would
    // show: a refused text has to clear this win too, not just skip its own lines.
    progress.missions[1] = {true, RATING_GHOST, 1.0}; /* what reading replaces */
    char problem[PROGRESS_PROBLEM_SIZE] = "";
    EXPECT_EQ(ReadProgressText(c.text, strlen(c.text), &progress, problem, sizeof problem), c.read);
    EXPECT_NE(strstr(problem, c.problem), nullptr) << problem;
    if (!c.read) {
      EXPECT_TRUE(Same(progress, GameProgress{})) << "afresh";
    }
  }
  // The table checks only that the text written by hand is accepted; here its values are checked.
  // The upper-case key, the space before it and the comment after the rating change nothing, 61
  // without decimals reads as 61.0, and mission 1, which the text does not mention, stays not won.
  GameProgress progress = {};
  char problem[PROGRESS_PROBLEM_SIZE];
  const char *byHand =
      "# mine\n MISSION2.Won = YES \nmission2.rating = shadow # nice\nmission2.time = 61\n";
  ASSERT_TRUE(ReadProgressText(byHand, strlen(byHand), &progress, problem, sizeof problem));
  EXPECT_TRUE(progress.missions[1].won);
  EXPECT_EQ(progress.missions[1].bestRating, RATING_SHADOW);
  EXPECT_EQ(progress.missions[1].bestTime, 61.0);
  EXPECT_FALSE(progress.missions[0].won);
}

/* ---- the player's file ----------------------------------------------------- */

class ProgressFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the folder's real name over
    // the X's.
    char name[] = "/tmp/vexlor-progress-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
  }
  void TearDown() override {
    // rm can empty the folder only while its owner may write and search it, so those rights are
    // set first.
    chmod(folder_.c_str(), 0700);
    EXPECT_EQ(system(("rm -rf " + folder_).c_str()), 0);
    // The chosen folders and the running progress outlive a test. Choosing no profile and then
    // starting again, in that order, keeps this test's wins and its deleted folder from reaching
    // the next one.
    ChooseProfileFolders(nullptr, true);
    StartProgressFromProfile();
  }
  void Write(const std::string &name, const std::string &text) {
    // Binary mode and an explicit size put the bytes down unchanged, including the zero byte in
    // the garbage row below.
    FILE *file = fopen((folder_ + "/" + name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
  }
  // A missing file reads as "(none)", so a test can tell it from an empty one.
  std::string Read(const std::string &path) { return ReadTestFile(path, "(none)"); }
  std::vector<std::string> Names(const std::string &folder) { return FolderNames(folder); }
  std::string folder_;
};

// Counts line ends, so a message lacking its final newline counts as 0 and fails a check for one
// line.
int Lines(const std::string &text) { return (int)std::count(text.begin(), text.end(), '\n'); }

TEST_F(ProgressFileTest, ABrokenOrUnreadableFileIsSaidInOneLineNamingItAndTheProgressStartsAfresh) {
  // Filled with comment lines just past the limit, so that the size is the only reason to refuse
  // it.
  std::string huge;
  while (huge.size() <= PROGRESS_FILE_MAX) huge += "# a comment line that goes on and on\n";
  mkdir((folder_ + "/a-folder").c_str(), 0700);
  // A missing file is the one row that is not read and yet says nothing, as a player without wins
  // has no file. The garbage row gives its length because it ends in a zero byte, which would
  // otherwise be dropped.
  const struct {
    const char *what;
    const char *name;
    std::string text; /* written unless the name is a folder or missing */
    bool read;
    const char *said; /* part of the line said; "" for silence */
  } cases[] = {
      {"missing: silent", "missing.ini", "", false, ""},
      {"good", "good.ini", "mission1.won = yes\nmission1.rating = SHADOW\nmission1.time = 12.5\n",
       true, ""},
      {"broken", "broken.ini", "mission1.won = yes\n", false, "won without its rating and time"},
      {"garbage", "garbage.ini", std::string("\x7f\x45\x4c\x46\x02\x01\x01\x00", 8), false,
       "line 1"},
      {"too large", "huge.ini", huge, false, "larger than"},
      {"a folder", "a-folder", "", false, "cannot be read"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder_ + "/" + c.name;
    // Rows without text write nothing: the missing file stays missing, and a-folder stays the
    // folder made above.
    if (!c.text.empty()) Write(c.name, c.text);
    GameProgress progress = {};
    progress.missions[2] = {true, RATING_GHOST, 3.0};
    // Only the load is captured, and the text is taken back before the checks, so their own output
    // cannot mix with it.
    testing::internal::CaptureStderr();
    const bool read = LoadProgressFile(path.c_str(), &progress);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(read, c.read);
    if (c.said[0]) {
      EXPECT_EQ(Lines(said), 1) << said;
      EXPECT_NE(said.find(path), std::string::npos) << "names the file: " << said;
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
      EXPECT_NE(said.find("starts afresh"), std::string::npos) << said;
    } else {
      EXPECT_EQ(said, "");
    }
    if (!c.read) {
      EXPECT_TRUE(Same(progress, GameProgress{})) << "afresh";
    }
  }
}

TEST_F(ProgressFileTest, TheFileIsWrittenWholeIntoAFolderMadeForIt) {
  GameProgress progress = {};
  progress.missions[1] = {true, RATING_SHADOW, 75.0};
  // Neither data nor data/vexlor exists yet, so saving has to make both levels.
  const std::string path = folder_ + "/data/vexlor/progress.ini";
  ASSERT_TRUE(SaveProgressFile(path.c_str(), &progress));
  EXPECT_EQ(Names(folder_ + "/data/vexlor"), std::vector<std::string>{"progress.ini"})
      << "no temporary file left beside it";
  GameProgress read = {};
  EXPECT_TRUE(LoadProgressFile(path.c_str(), &read));
  EXPECT_TRUE(Same(read, progress));
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions: read and write for
  // the owner, nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the player's own file";

  /* a folder that cannot be made (a file stands in its way): said once in
     a run, naming the file, and nothing left behind */
  Write("in-the-way", "a file\n");
  const std::string blocked = folder_ + "/in-the-way/vexlor/progress.ini";
  // One capture spans both saves: each must return false, but together they may say only one line.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveProgressFile(blocked.c_str(), &progress));
  EXPECT_FALSE(SaveProgressFile(blocked.c_str(), &progress));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(said), 1) << said;
  EXPECT_NE(said.find(blocked + ": the progress cannot be written (Not a directory)"),
            std::string::npos)
      << said;
  EXPECT_EQ(Read(folder_ + "/in-the-way"), "a file\n");
}

TEST_F(ProgressFileTest, WinsAreKeptInTheProfileAndFoundAgainAtTheNextStart) {
  const std::string profile = folder_ + "/profile";
  const std::string path = profile + "/progress.ini";
  // The folder is chosen before the start, because the start reads from whichever profile is
  // chosen at that moment.
  ChooseProfileFolders(profile.c_str(), true);
  StartProgressFromProfile();
  EXPECT_TRUE(Same(SnapshotProgress(), GameProgress{})) << "no file yet: nothing won";
  EXPECT_EQ(Read(path), "(none)") << "nothing written before a win";

  // KeepMissionWin counts missions from 1, so 2 here is missions[1] in a snapshot. This first win
  // also makes the profile folder, which the Write below relies on, as it makes no folders itself.
  KeepMissionWin(2, RATING_SHADOW, 80.0);
  EXPECT_NE(
      Read(path).find("mission2.won = yes\nmission2.rating = SHADOW\nmission2.time = 80.000\n"),
      std::string::npos)
      << Read(path);
  /* a worse win leaves the file as it is; a better one replaces it */
  Write("profile/progress.ini", Read(path) + "# untouched\n");
  // Worse in both rating and time, so nothing changes and the marker line added by hand must
  // survive.
  KeepMissionWin(2, RATING_OPERATIVE, 95.0);
  EXPECT_NE(Read(path).find("# untouched"), std::string::npos) << "not written again";
  // Better in rating but slower than 80.0, so GHOST is joined with the old time. The marker goes
  // because the file is written anew from the progress, not edited.
  KeepMissionWin(2, RATING_GHOST, 90.0);
  const std::string written = Read(path);
  EXPECT_EQ(written.find("# untouched"), std::string::npos);
  EXPECT_NE(written.find("mission2.rating = GHOST\nmission2.time = 80.000\n"), std::string::npos)
      << written;

  StartProgressFromProfile(); /* the next start */
  const GameProgress again = SnapshotProgress();
  EXPECT_TRUE(again.missions[1].won);
  EXPECT_EQ(again.missions[1].bestRating, RATING_GHOST);
  EXPECT_EQ(again.missions[1].bestTime, 80.0);
  EXPECT_FALSE(again.missions[0].won);

  /* a scripted run without --profile: the progress lives for the run alone */
  ChooseProfileFolders(nullptr, true);
  // Starting without a profile also drops the wins still held from the earlier start, which is why
  // mission 2 is no longer won.
  StartProgressFromProfile();
  EXPECT_FALSE(SnapshotProgress().missions[1].won) << "nothing read";
  KeepMissionWin(1, RATING_GHOST, 10.0);
  EXPECT_TRUE(SnapshotProgress().missions[0].won) << "kept for the run";
  // The old profile's file still exists, so comparing it with the text saved earlier shows that
  // the win on mission 1 did not reach it.
  EXPECT_EQ(Read(path), written) << "nothing written";
}

}  // namespace
