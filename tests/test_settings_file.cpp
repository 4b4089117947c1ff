/*******************************************************************************
 * test_settings_file.cpp - the settings kept in the player's profile: a table
 * of file texts read (good, written by hand with comments, bad values,
 * binary garbage, lines that are no setting), the text written back (the
 * lines the game does not know kept in place), then real files: missing,
 * good, bad, garbage, huge, unreadable, in a folder that cannot be written;
 * the whole-file write that fails halfway and leaves the old file; the
 * profile's folders chosen from a table of command lines and environments;
 * a change kept and found again at the next start; the settings module's
 * keeper told of real changes only.
 *
 * Needs:  SettingsFile, Settings, ProfileFolder, FileText, a scratch folder
 *         under /tmp (never the player's own folders).
 ******************************************************************************/
#include <gtest/gtest.h>

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TREngine.h"
#include "FileTestSupport.h"
#include "shell/FileText.h"
#include "shell/ProfileFolder.h"
#include "shell/Settings.h"
#include "shell/SettingsFile.h"

namespace {

// The values are positional: sound off, volume level, full screen. The tables use this as the
// expected result, and the tests also start from it, so a setting left untouched and one reset to
// its default look the same here. EverySettingReadsBackAsWritten starts from opposite values
// instead.
const GameSettings DEFAULTS = {false, SETTINGS_VOLUME_TOP, false};

// Compares field by field, so a field added to GameSettings goes unchecked in every test below
// until it is added here, and to Describe for the failure text.
bool Same(const GameSettings &a, const GameSettings &b) {
  return a.soundOff == b.soundOff && a.volumeLevel == b.volumeLevel && a.fullScreen == b.fullScreen;
}

std::string Describe(const GameSettings &s) {
  return std::string("sound ") + (s.soundOff ? "off" : "on") + ", volume " +
         std::to_string(s.volumeLevel) + ", fullscreen " + (s.fullScreen ? "on" : "off");
}

/* ---- reading text ----------------------------------------------------------------- */

TEST(SettingsText, ATableOfFilesReadsAsTheirGoodLinesSayAndTheDefaultsForTheRest) {
  const struct {
    const char *what;
    std::string text;
    GameSettings want;
    int badLines, firstBadLine;
    const char *problem; /* the start of what the first bad line is told */
  } cases[] = {
      {"as the game writes it",
       "sound = off\nvolume = 3\nfullscreen = on\n",
       {true, 3, true},
       0,
       0,
       ""},
      {"by hand: comments, any case, spaces, tabs, CRLF, a comment after a value",
       "# my settings\r\n\r\n   Sound=OFF   # quiet at night\r\n\tVOLUME =  2\r\nfullScreen= On\r\n",
       {true, 2, true},
       0,
       0,
       ""},
      {"one setting: the others keep their defaults", "volume = 4", {false, 4, false}, 0, 0, ""},
      {"empty", "", DEFAULTS, 0, 0, ""},
      {"bad values each keep the default", "sound = maybe\nvolume = 9\nfullscreen = 1\n", DEFAULTS,
       3, 1, "sound must be on or off, not \"maybe\""},
      {"a volume that is not a single digit 0..5",
       "volume = -1\nvolume = 05\nvolume = 3.0\nvolume =\n", DEFAULTS, 4, 1,
       "volume must be a whole number from 0 to 5, not \"-1\""},
      {"a line that is no setting, then a good one",
       "hello there\nvolume = 2\n",
       {false, 2, false},
       1,
       1,
       "it is not a \"key = value\" line"},
      {"a key that is no word", "so und = off\n= on\n", DEFAULTS, 2, 1,
       "it is not a \"key = value\" line"},
      {"keys the game does not know are no fault",
       "colour = blue\nvolume = 1\nnew.key-2 = x\n",
       {false, 1, false},
       0,
       0,
       ""},
      {"the last line of a key wins", "volume = 1\nvolume = 4\n", {false, 4, false}, 0, 0, ""},
      {"binary garbage",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0volume = 2\n\x01\x02\x03",
                   24),
       DEFAULTS, 2, 1, "it holds a byte that is not text"},
      {"a NUL in the middle of a good line", std::string("volume = 2\0\n", 12), DEFAULTS, 1, 1,
       "it holds a byte that is not text"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    GameSettings settings = DEFAULTS;
    SettingsReading reading;
    // The length is passed along with the bytes because two rows hold NUL bytes. Measured as a C
    // string, "volume = 2" followed by a NUL would end at the 2 and read as a good line, where the
    // row wants it refused.
    ReadSettingsText(c.text.data(), c.text.size(), &settings, &reading);
    EXPECT_TRUE(Same(settings, c.want)) << Describe(settings) << ", want " << Describe(c.want);
    EXPECT_EQ(reading.badLines, c.badLines);
    EXPECT_EQ(reading.firstBadLine, c.firstBadLine);
    // Only the beginning is compared, as long as the row's own text, so the reader may add more
    // after it. A row with an empty problem therefore checks nothing about the wording and relies
    // on the two counts above.
    EXPECT_EQ(std::string(reading.firstProblem).substr(0, strlen(c.problem)), c.problem)
        << reading.firstProblem;
  }
}

/* ---- writing text ----------------------------------------------------------------- */

std::string Format(const std::string &old, const GameSettings &settings, size_t room = 4096) {
  // The buffer is exactly as large as the room announced, so a test can pass a small room to see
  // what happens when the text does not fit.
  std::vector<char> out(room);
  // An empty old text is passed as a null pointer with length 0, which stands for a profile with
  // no file yet and brings out the header lines.
  const size_t length = FormatSettingsText(old.empty() ? nullptr : old.data(), old.size(),
                                           &settings, out.data(), room);
  // Built from the returned length rather than up to a NUL, so a length that does not match the
  // bytes written shows up as a difference in the text.
  return std::string(out.data(), length);
}

// A known key is rewritten where it first stands, and its later repeats are dropped. Keys not
// found are added at the end in the order sound, volume, fullscreen. So "volume = 1", "nonsense",
// "volume = 3", "# end" becomes "volume = 2", "# end", "sound = off", "fullscreen = on".
TEST(SettingsText, WritingKeepsWhatTheGameDoesNotKnowAndRewritesWhatItDoes) {
  const GameSettings quiet = {true, 2, true};
  const struct {
    const char *what;
    std::string old, want;
  } cases[] = {
      {"a new file: the header and the three settings", "",
       "# Vexlor's settings, written by the game (lines it does not know are kept)\n"
       "# sound = on|off, volume = 0..5, fullscreen = on|off\n"
       "sound = off\nvolume = 2\nfullscreen = on\n"},
      {"comments, blank lines and unknown keys in their places; known keys rewritten",
       "# mine\n\ncolour = blue   # keep me\nVolume=5\nsound = on\nfullscreen = off\nzoom = 2\n",
       "# mine\n\ncolour = blue   # keep me\nvolume = 2\nsound = off\nfullscreen = on\nzoom = 2\n"},
      {"a missing key added at the end, a bad line dropped, a repeated key written once",
       "volume = 1\nnonsense\nvolume = 3\n# end\n",
       "volume = 2\n# end\nsound = off\nfullscreen = on\n"},
      {"CRLF lines come back with plain line breaks, a bad value rewritten",
       "sound = loud\r\n# note\r\nvolume = 4\r\nfullscreen = on\r\n",
       "sound = off\n# note\nvolume = 2\nfullscreen = on\n"},
      {"binary garbage is not carried over", std::string("\x01\x02\0garbage\nvolume = 0\n", 20),
       "volume = 2\nsound = off\nfullscreen = on\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Format(c.old, quiet), c.want);
  }
  // The first header line alone is longer than 40 bytes. The result must be length 0, since a text
  // cut short and then saved would lose the player's lines.
  EXPECT_EQ(Format("", quiet, 40), "") << "too little room: nothing, not a part";
}

TEST(SettingsText, EverySettingReadsBackAsWritten) {
  // Goes through every combination: 2 sound states, 6 levels and 2 window states make 24 settings,
  // each written once as a new file and once into an old text with a comment and an unknown key.
  for (int off = 0; off < 2; ++off)
    for (int level = 0; level <= SETTINGS_VOLUME_TOP; ++level)
      for (int full = 0; full < 2; ++full) {
        const GameSettings written = {off == 1, level, full == 1};
        for (const std::string &old : {std::string(), std::string("# a file\nzoom = 3\n")}) {
          const std::string text = Format(old, written);
          // Every field starts at a value other than the one written, so a key the reader misses
          // cannot pass by luck. Level 2 starts as 5 - 2 = 3, and as the top is odd, a level and
          // its opposite are never equal.
          GameSettings read = {off == 0, SETTINGS_VOLUME_TOP - level, full == 0};
          SettingsReading reading;
          ReadSettingsText(text.data(), text.size(), &read, &reading);
          EXPECT_TRUE(Same(read, written))
              << Describe(written) << " read back as " << Describe(read);
          EXPECT_EQ(reading.badLines, 0) << text;
        }
      }
}

/* ---- files ------------------------------------------------------------------------ */

/* A scratch folder for the files of one test, removed with it. */
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This has to be a writable array and not a pointer to a literal, because mkdtemp puts the
    // name it chose over the X's in place.
    char name[] = "/tmp/vexlor-settings-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
  }
  void TearDown() override {
    // The permissions come back first: tests leave a folder with mode 0500 and a file with mode 0,
    // and rm cannot empty a folder it may not write to. The result is dropped on purpose, as a
    // failed clean-up says nothing about the settings.
    const std::string removal = "chmod -R u+rwx '" + folder_ + "'; rm -rf '" + folder_ + "'";
    (void)!system(removal.c_str());
  }
  // The folder part of the name must exist already, since fopen makes none. The checks are EXPECT
  // because ASSERT cannot be used in a function that returns a value; the path comes back even
  // when the file could not be written, with the failure recorded.
  std::string Write(const std::string &name, const std::string &bytes) {
    const std::string path = folder_ + "/" + name;
    FILE *file = fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file) {
      EXPECT_EQ(fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
      fclose(file);
    }
    return path;
  }
  std::string Read(const std::string &path) { return ReadTestFile(path, "(cannot be read)"); }
  std::vector<std::string> Names(const std::string &folder) { return FolderNames(folder); }
  std::string folder_;
};

/* What loading the file says on standard error, and what it gives. */
struct Loaded {
  bool read;
  GameSettings settings;
  std::string said;
};

// GoogleTest allows one capture of standard error at a time, so Load must not be called between
// another CaptureStderr and its GetCapturedStderr. The settings start as DEFAULTS, which is what a
// refused file must leave behind.
Loaded Load(const std::string &path) {
  Loaded loaded = {false, DEFAULTS, ""};
  testing::internal::CaptureStderr();
  loaded.read = LoadSettingsFile(path.c_str(), &loaded.settings);
  loaded.said = testing::internal::GetCapturedStderr();
  return loaded;
}

// Counts line breaks, so a message without its final break counts as 0 and fails the checks for
// exactly one line.
int Lines(const std::string &text) { return (int)std::count(text.begin(), text.end(), '\n'); }

TEST_F(SettingsFileTest, ATableOfFilesEachReadOrRefusedWithOneLineAndTheGamePlaysOnTheDefaults) {
  std::string garbage(3000, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = (char)((i * 131 + 7) % 256);
  // Filled with comment lines until it is just over the limit, then given one good setting. The
  // row wants DEFAULTS, so a reader that took the part that fits, or picked out the volume, would
  // be caught.
  std::string huge;
  while (huge.size() <= SETTINGS_FILE_MAX) huge += "# a comment line that goes on and on\n";
  huge += "volume = 1\n";
  // Reading a folder as a file fails for root too, so this row covers the unreadable case even
  // where the permission check further down is skipped.
  mkdir((folder_ + "/a-folder").c_str(), 0700);
  // The Write calls run while the table is being built, so all the files exist before the first
  // row is loaded. The read flag is about the file as a whole: one full of bad lines still counts
  // as read, while a missing, oversized or unreadable one does not.
  const struct {
    const char *what;
    std::string path;
    bool read;
    GameSettings want;
    const char *said; /* what the one line says after the path; "" for silence */
  } cases[] = {
      {"no file yet (the first start)", folder_ + "/none.ini", false, DEFAULTS, ""},
      {"good",
       Write("good.ini", "sound = off\nvolume = 1\nfullscreen = on\n"),
       true,
       {true, 1, true},
       ""},
      {"written by hand",
       Write("hand.ini", "# mine\n  VOLUME = 3 # softer\nzoom = 2\n"),
       true,
       {false, 3, false},
       ""},
      {"bad values", Write("bad.ini", "sound = on\nvolume = 11\nfullscreen = yes\n"), true,
       DEFAULTS,
       ": line 2: volume must be a whole number from 0 to 5, not \"11\"; the default is used for it "
       "(and 1 more bad line)"},
      {"binary garbage", Write("garbage.ini", garbage), true, DEFAULTS,
       ": line 1: it holds a byte that is not text"},
      {"huge", Write("huge.ini", huge), false, DEFAULTS, ": larger than 16384 bytes"},
      {"unreadable (a folder where the file should be)", folder_ + "/a-folder", false, DEFAULTS,
       ": the settings cannot be read ("},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const Loaded loaded = Load(c.path);
    EXPECT_EQ(loaded.read, c.read);
    EXPECT_TRUE(Same(loaded.settings, c.want)) << Describe(loaded.settings);
    if (c.said[0] == 0) {
      EXPECT_EQ(loaded.said, "");
    } else {
      EXPECT_EQ(Lines(loaded.said), 1) << loaded.said;
      // Position 0 means the message starts with this text. What follows is left open, such as the
      // system's own words for the error after the opening bracket.
      EXPECT_EQ(loaded.said.find("Vexlor: " + c.path + c.said), 0u) << loaded.said;
    }
  }
  if (geteuid() != 0) { /* permissions bind everyone but root */
    const std::string locked = Write("locked.ini", "volume = 1\n");
    // With mode 0 not even the owner can open the file. TearDown gives the permissions back before
    // removing it.
    chmod(locked.c_str(), 0);
    const Loaded loaded = Load(locked);
    EXPECT_FALSE(loaded.read);
    EXPECT_TRUE(Same(loaded.settings, DEFAULTS));
    EXPECT_EQ(loaded.said.find("Vexlor: " + locked + ": the settings cannot be read ("), 0u);
  }
}

TEST_F(SettingsFileTest, WritingMakesTheFoldersAndKeepsTheLinesTheGameDoesNotKnow) {
  const std::string path = folder_ + "/deep/er/settings.ini";
  Write("old.ini", "# hand\ncolour = blue\nvolume = 1\n");
  // This load matters for the save below, which goes to a different path where no file exists yet.
  // The comment and the colour line can reach the new file only because the text read here is
  // remembered for the next save.
  ASSERT_TRUE(Load(folder_ + "/old.ini").read);
  const GameSettings set = {true, 4, false};
  testing::internal::CaptureStderr();
  EXPECT_TRUE(SaveSettingsFile(path.c_str(), &set));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Read(path), "# hand\ncolour = blue\nvolume = 4\nsound = off\nfullscreen = off\n");
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask drops the file type bits, leaving the permissions: read and write for the owner,
  // nothing for anyone else. The folders made on the way must likewise be 0700.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the player's own file";
  ASSERT_EQ(stat((folder_ + "/deep").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(Names(folder_ + "/deep/er"), std::vector<std::string>{"settings.ini"})
      << "no new file left beside it";
}

TEST_F(SettingsFileTest, AFolderThatCannotBeWrittenSaysSoOnceAndThePlayGoesOn) {
  Write("a-file", "not a folder\n");
  // A plain file stands where a folder is needed, so making the folders fails whoever runs the
  // test, root included.
  const std::string path = folder_ + "/a-file/vexlor/settings.ini";
  const GameSettings set = {false, 2, false};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveSettingsFile(path.c_str(), &set));
  // The second failure must return false like the first but print nothing, or a player with a
  // read-only profile would get a message for every change of a setting.
  EXPECT_FALSE(SaveSettingsFile(path.c_str(), &set));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(said), 1) << said;
  EXPECT_EQ(said.find("Vexlor: " + path + ": the settings cannot be written ("), 0u) << said;
  EXPECT_NE(said.find("the game plays on"), std::string::npos);
  if (geteuid() != 0) {
    const std::string locked = folder_ + "/locked";
    // Mode 0500 lets the owner list and enter the folder but create nothing in it. Only the result
    // is checked here, outside the capture.
    mkdir(locked.c_str(), 0500);
    EXPECT_FALSE(SaveSettingsFile((locked + "/settings.ini").c_str(), &set));
  }
}

TEST_F(SettingsFileTest, AWriteThatFailsHalfwayLeavesTheOldFileWholeAndNothingBeside) {
  const std::string old = "volume = 3\n# the old file, whole\n";
  const std::string path = Write("settings.ini", old);
  /* The file size limit cuts the write short partway through, as a full
     disk would (the signal it sends is turned away: the write then fails). */
  std::string text;
  while (text.size() < 64 * 1024) text += "# a long line of the new file that goes on and on\n";
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process, which would take the whole test run with it.
  // Ignored, the write returns an error instead.
  void (*savedSignal)(int) = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays as it was, so the process can raise the
  // soft one again afterwards without special rights. The text is at least 64 KiB, so the write is
  // stopped long before its end.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  errno = 0;
  const bool wrote = WriteFileTextWhole(path.c_str(), text.data(), text.size());
  // Copied at once, because the calls that restore the limit and the signal may change errno
  // before it is checked.
  const int error = errno;
  // The limit holds for the whole process, the test's own output to a file included, so it is
  // lifted before any check that could print. No ASSERT may stand between setting and restoring
  // it, as its early return would leave the limit in force for later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, savedSignal);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(Read(path), old) << "the old file is as it was";
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"settings.ini"}) << "the part written is gone";
  /* Without the limit the same write replaces it whole. */
  EXPECT_TRUE(WriteFileTextWhole(path.c_str(), text.data(), text.size()));
  EXPECT_EQ(Read(path), text);
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"settings.ini"});
}

/* ---- the profile's folders --------------------------------------------------------- */

TEST(ProfileFolders, ATableOfCommandLinesAndEnvironments) {
  // The order of choice the rows spell out: a --profile folder is used exactly as given, even when
  // relative or in a scripted run; otherwise a scripted run has none; otherwise each XDG variable
  // counts if it is absolute; otherwise HOME, if absolute. Config and data are decided separately,
  // so one may come from XDG and the other from HOME.
  const struct {
    const char *what;
    // The values are positional: the --profile folder, whether the run is scripted, the XDG config
    // folder, the XDG data folder, HOME.
    ProfileSources sources;
    const char *config, *data; /* null: none */
  } cases[] = {
      {"the XDG folders",
       {nullptr, false, "/x/config", "/x/data", "/home/p"},
       "/x/config/vexlor",
       "/x/data/vexlor"},
      {"no XDG variables: under HOME",
       {nullptr, false, nullptr, nullptr, "/home/p"},
       "/home/p/.config/vexlor",
       "/home/p/.local/share/vexlor"},
      {"empty XDG variables count as unset",
       {nullptr, false, "", "", "/home/p"},
       "/home/p/.config/vexlor",
       "/home/p/.local/share/vexlor"},
      {"relative XDG variables count as unset",
       {nullptr, false, "rel/config", "data", "/home/p"},
       "/home/p/.config/vexlor",
       "/home/p/.local/share/vexlor"},
      {"--profile: both in it",
       {"/tmp/mine", false, "/x/config", "/x/data", "/home/p"},
       "/tmp/mine",
       "/tmp/mine"},
      {"a scripted run: none",
       {nullptr, true, "/x/config", "/x/data", "/home/p"},
       nullptr,
       nullptr},
      {"a scripted run with --profile: in it",
       {"rel/profile", true, nullptr, nullptr, nullptr},
       "rel/profile",
       "rel/profile"},
      {"no HOME and no XDG: none", {nullptr, false, nullptr, nullptr, nullptr}, nullptr, nullptr},
      {"a relative HOME: none", {nullptr, false, nullptr, nullptr, "home"}, nullptr, nullptr},
      {"one XDG variable only",
       {nullptr, false, nullptr, "/x/data", "/home/p"},
       "/home/p/.config/vexlor",
       "/x/data/vexlor"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    for (int kind : {PROFILE_CONFIG, PROFILE_DATA}) {
      const char *want = kind == PROFILE_CONFIG ? c.config : c.data;
      // Filled beforehand so that a refusal has to clear it: a caller that ignores the result must
      // find an empty path, not an old one.
      char folder[PROFILE_PATH_MAX] = "stale";
      EXPECT_EQ(ProfileFolderFor(&c.sources, kind, folder, sizeof folder), want != nullptr);
      EXPECT_STREQ(folder, want ? want : "");
    }
  }
  // Already longer than the buffer before "/.config/vexlor" is added. The string is a named
  // variable because ProfileSources holds only a pointer into it, which must stay valid during the
  // call.
  const std::string longHome = "/" + std::string(PROFILE_PATH_MAX, 'h');
  const ProfileSources tooLong = {nullptr, false, nullptr, nullptr, longHome.c_str()};
  char folder[PROFILE_PATH_MAX];
  EXPECT_FALSE(ProfileFolderFor(&tooLong, PROFILE_CONFIG, folder, sizeof folder))
      << "a path too long for the folder is none, not a cut one";
  EXPECT_STREQ(folder, "");
}

TEST_F(SettingsFileTest, TheFoldersAreMadeOnTheWayAndAFileInTheWayIsRefused) {
  EXPECT_TRUE(MakeProfileFolder((folder_ + "/a/b/c").c_str()));
  // The trailing slash must not count as one more folder with an empty name.
  EXPECT_TRUE(MakeProfileFolder((folder_ + "/a/b/c/").c_str())) << "there already: fine";
  struct stat info;
  EXPECT_EQ(stat((folder_ + "/a/b/c").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  Write("file", "x");
  errno = 0;
  // The file stands in the middle of the path here, and in the last place in the check below.
  // There the name does exist, so finding it is not enough: it has to be a folder.
  EXPECT_FALSE(MakeProfileFolder((folder_ + "/file/below").c_str()));
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_FALSE(MakeProfileFolder((folder_ + "/file").c_str()));
}

/* ---- a change kept, found again at the next start ---------------------------------- */

/* The game's own start from the profile, the way the entry point does it
   (with --profile, so only the test's folder is touched). */
void StartFromProfileFolder(const std::string &folder) {
  // Settings, keeper and folders last for the whole process, so a second start has to undo the
  // first. With the settings back at DEFAULTS, anything else seen afterwards came from the file;
  // with the keeper removed, a start without a profile leaves none behind to write to the old one.
  StartWithSettings(&DEFAULTS);
  KeepSettingsWith(nullptr);
  // The true marks a scripted run, so the player's own folders are never chosen: a null folder
  // here gives no profile at all.
  ChooseProfileFolders(folder.c_str(), true);
  StartSettingsFromProfile();
}

TEST_F(SettingsFileTest, AChangeIsWrittenAtOnceAndTheNextStartFindsIt) {
  const std::string profile = folder_ + "/profile";
  ASSERT_EQ(mkdir(profile.c_str(), 0700), 0);
  Write("profile/settings.ini", "# by hand\nwindow.size = big\nvolume = 4\n");
  StartFromProfileFolder(profile);
  EXPECT_EQ(SnapshotSettings().volumeLevel, 4) << "read at the start";
  SetVolumeLevel(2);
  SetSoundOff(true);
  // Nothing here asks for a save: the setters alone bring the file up to date. The volume keeps
  // its line, and the two keys the file lacked come after it.
  EXPECT_EQ(Read(profile + "/settings.ini"),
            "# by hand\nwindow.size = big\nvolume = 2\nsound = off\nfullscreen = off\n");
  NoteFullScreen(true); /* the window manager's own switch is kept too */
  EXPECT_NE(Read(profile + "/settings.ini").find("fullscreen = on\n"), std::string::npos);

  StartFromProfileFolder(profile); /* the next start */
  const GameSettings again = SnapshotSettings();
  EXPECT_TRUE(Same(again, GameSettings{true, 2, true})) << Describe(again);

  /* A scripted run without --profile has none: nothing is read or kept. */
  StartWithSettings(&DEFAULTS);
  KeepSettingsWith(nullptr);
  ChooseProfileFolders(nullptr, true);
  EXPECT_EQ(ProfileFolder(PROFILE_CONFIG), nullptr);
  EXPECT_EQ(ProfileFolder(PROFILE_DATA), nullptr);
  StartSettingsFromProfile();
  EXPECT_TRUE(Same(SnapshotSettings(), DEFAULTS));
  SetVolumeLevel(1);
  // The level is now 1, but the file of the earlier profile still says 2, so the change went
  // nowhere.
  EXPECT_NE(Read(profile + "/settings.ini").find("volume = 2\n"), std::string::npos);
  StartWithSettings(&DEFAULTS);
}

/* ---- the keeper ---------------------------------------------------------------------- */
std::vector<GameSettings> gKept;
// Stores a copy, so each entry shows the settings as they were when the keeper was told, whatever
// changes later.
void Keep(const GameSettings *settings) { gKept.push_back(*settings); }

TEST(SettingsKeeper, IsToldOfEveryRealChangeAndNothingElse) {
  StartWithSettings(&DEFAULTS);
  gKept.clear();
  KeepSettingsWith(Keep);
  SetVolumeLevel(SETTINGS_VOLUME_TOP); /* no change */
  SetSoundOff(false);                  /* no change */
  EXPECT_EQ(gKept.size(), 0u);
  SetVolumeLevel(3);
  // 99 is cut to 5, and the level was 3, so the keeper is told. The same call with the level
  // already at 5 would be no change, which is why the level is lowered first.
  SetVolumeLevel(99); /* clamped to the top: a change */
  SetSoundOff(true);
  const unsigned char fullScreenBefore = gTRSysFullScreen;
  NoteFullScreen(true);
  EXPECT_EQ(gTRSysFullScreen, fullScreenBefore) << "the window is left as it is";
  NoteFullScreen(true); /* no change */
  // ASSERT, because the lines below index the four entries and would read past the end of a
  // shorter list.
  ASSERT_EQ(gKept.size(), 4u);
  EXPECT_TRUE(Same(gKept[0], GameSettings{false, 3, false}));
  EXPECT_TRUE(Same(gKept[1], GameSettings{false, SETTINGS_VOLUME_TOP, false}));
  EXPECT_TRUE(Same(gKept[2], GameSettings{true, SETTINGS_VOLUME_TOP, false}));
  EXPECT_TRUE(Same(gKept[3], GameSettings{true, SETTINGS_VOLUME_TOP, true}));
  // The keeper is still attached and this does change the settings, so the unchanged count shows
  // that a start is not reported. Otherwise, loading a profile would write it straight back.
  StartWithSettings(&DEFAULTS);
  EXPECT_EQ(gKept.size(), 4u) << "a start tells nothing";
  // Detached so that setters called by later tests do not reach this list.
  KeepSettingsWith(nullptr);
}

}  // namespace
