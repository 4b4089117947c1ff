/*******************************************************************************
 * test_file_text.cpp - the reader of whole files (map, guard and script
 * files): every byte of a file read, however long, an empty file read as
 * empty, why a file was not read, the largest size a caller accepts (a
 * file that never ends refused with it, the game's own limits, a buffer no
 * larger than the limit), a byte-order mark left out of the text, and the
 * words the readers' messages share.
 *
 * Needs:  FileText, a scratch folder under /tmp.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <errno.h>
#include <stdio.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "shell/FileText.h"

namespace {

/* A scratch folder for the files of one test, removed with it. */
class FileTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/vexlor-file-text-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
  }
  void TearDown() override {
    const std::string removal = "rm -rf '" + folder_ + "'";
    (void)!system(removal.c_str());
  }
  /* Writes the bytes to a file of the folder; returns its path. */
  std::string Write(const char *name, const std::string &bytes) {
    const std::string path = folder_ + "/" + name;
    FILE *file = fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file) {
      EXPECT_EQ(fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
      fclose(file);
    }
    return path;
  }
  std::string folder_;
};

/* Bytes of every value, NULs among them, longer than any one buffer. */
std::string Pattern(size_t length) {
  std::string bytes(length, '\0');
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return bytes;
}

TEST_F(FileTextTest, EveryByteOfAFileIsReadWhateverItsLength) {
  for (size_t length : {size_t(1), size_t(4095), size_t(4096), size_t(4097), size_t(100000)}) {
    SCOPED_TRACE(length);
    const std::string bytes = Pattern(length);
    FileText file;
    ASSERT_TRUE(ReadFileText(Write("pattern", bytes).c_str(), FILE_TEXT_ANY_SIZE, &file));
    EXPECT_EQ(file.problem, FILE_TEXT_READ);
    ASSERT_EQ(file.length, length);
    EXPECT_EQ(std::string(file.text, file.length), bytes);
    EXPECT_EQ(file.text[file.length], '\0') << "the text is ended by a NUL";
    FreeFileText(&file);
    EXPECT_EQ(file.text, nullptr);
    EXPECT_EQ(file.length, 0u);
  }
}

TEST_F(FileTextTest, AnEmptyFileIsReadAsAnEmptyText) {
  FileText file;
  ASSERT_TRUE(ReadFileText(Write("empty", "").c_str(), FILE_TEXT_ANY_SIZE, &file));
  ASSERT_NE(file.text, nullptr);
  EXPECT_EQ(file.length, 0u);
  EXPECT_STREQ(file.text, "");
  FreeFileText(&file);
}

TEST_F(FileTextTest, AFileThatCannotBeReadSaysWhy) {
  struct Case {
    const char *what;
    std::string path;
    int problem;
    int error;
  };
  const Case cases[] = {
      {"no such file", folder_ + "/none.txt", FILE_TEXT_CANNOT_OPEN, ENOENT},
      {"a folder", folder_, FILE_TEXT_CANNOT_READ, EISDIR},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FileText file;
    EXPECT_FALSE(ReadFileText(c.path.c_str(), FILE_TEXT_ANY_SIZE, &file));
    EXPECT_EQ(file.text, nullptr);
    EXPECT_EQ(file.length, 0u);
    EXPECT_EQ(file.problem, c.problem);
    EXPECT_EQ(file.error, c.error);
    FreeFileText(&file); /* harmless on a record that holds nothing */
  }
}

TEST_F(FileTextTest, AFileLargerThanTheCallerAcceptsIsRefused) {
  const std::string path = Write("ten", "0123456789");
  FileText file;
  ASSERT_TRUE(ReadFileText(path.c_str(), 10, &file)) << "exactly the largest size is accepted";
  EXPECT_EQ(file.length, 10u);
  FreeFileText(&file);
  EXPECT_FALSE(ReadFileText(path.c_str(), 9, &file));
  EXPECT_EQ(file.problem, FILE_TEXT_TOO_LARGE);
  EXPECT_EQ(file.text, nullptr);
  EXPECT_FALSE(ReadFileText(path.c_str(), 0, &file));
  EXPECT_EQ(file.problem, FILE_TEXT_TOO_LARGE);
}

TEST_F(FileTextTest, AFileThatNeverEndsIsRefusedAtTheLargestSize) {
  if (access("/dev/zero", R_OK) != 0) GTEST_SKIP() << "no /dev/zero";
  FileText file;
  EXPECT_FALSE(ReadFileText("/dev/zero", 1 << 20, &file));
  EXPECT_EQ(file.problem, FILE_TEXT_TOO_LARGE);
  EXPECT_EQ(file.text, nullptr);
}

TEST_F(FileTextTest, TheGamesLimitsRefuseAFileThatNeverEndsAndTheBufferStopsAtTheLimit) {
  if (access("/dev/zero", R_OK) != 0) GTEST_SKIP() << "no /dev/zero";
  for (size_t largest :
       {FILE_TEXT_MAP_LARGEST, FILE_TEXT_GUARDS_LARGEST, FILE_TEXT_SCRIPT_LARGEST}) {
    SCOPED_TRACE(largest);
    FileText file;
    EXPECT_FALSE(ReadFileText("/dev/zero", largest, &file));
    EXPECT_EQ(file.problem, FILE_TEXT_TOO_LARGE);
  }
  /* A file of exactly the limit is read into a buffer of the limit (and
     the byte past it, and the NUL), not one doubled past it. */
  const std::string path = Write("exact", Pattern(FILE_TEXT_SCRIPT_LARGEST));
  FileText file;
  ASSERT_TRUE(ReadFileText(path.c_str(), FILE_TEXT_SCRIPT_LARGEST, &file));
  EXPECT_EQ(file.length, FILE_TEXT_SCRIPT_LARGEST);
  EXPECT_LE(malloc_usable_size(file.text), FILE_TEXT_SCRIPT_LARGEST + 4096)
      << "the buffer is grown to the limit, not doubled past it";
  FreeFileText(&file);
}

}  // namespace

namespace {

TEST_F(FileTextTest, AByteOrderMarkAtTheStartIsNotPartOfTheText) {
  struct Case {
    const char *what;
    std::string bytes, text;
  };
  const std::string mark = "\xEF\xBB\xBF";
  const Case cases[] = {
      {"a mark, then the text", mark + "20 12\n", "20 12\n"},
      {"the mark alone", mark, ""},
      {"a mark later on stays", "1 " + mark + " 2", "1 " + mark + " 2"},
      {"two marks: the second is text", mark + mark + "3", mark + "3"},
      {"the mark's first two bytes only", "\xEF\xBB", "\xEF\xBB"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FileText file;
    ASSERT_TRUE(ReadFileText(Write("marked", c.bytes).c_str(), FILE_TEXT_ANY_SIZE, &file));
    EXPECT_EQ(std::string(file.text, file.length), c.text);
    EXPECT_EQ(file.text[file.length], '\0');
    FreeFileText(&file);
  }
}

TEST(FileTextWords, TheLimitsLinesAndWordsOfMessages) {
  char text[64];
  DescribeFileTextLimit(FILE_TEXT_MAP_LARGEST, text, sizeof text);
  EXPECT_STREQ(text, "16 MB (16777216 bytes)");
  DescribeFileTextLimit(FILE_TEXT_GUARDS_LARGEST, text, sizeof text);
  EXPECT_STREQ(text, "64 MB (67108864 bytes)");
  DescribeFileTextLimit(FILE_TEXT_SCRIPT_LARGEST, text, sizeof text);
  EXPECT_STREQ(text, "8 MB (8388608 bytes)");
  DescribeFileTextLimit(1000, text, sizeof text);
  EXPECT_STREQ(text, "1000 bytes");

  const char lines[] = "a\nb\n\nc";
  EXPECT_EQ(FileTextLineOf(lines, 0), 1);
  EXPECT_EQ(FileTextLineOf(lines, 1), 1) << "the line break ends its line";
  EXPECT_EQ(FileTextLineOf(lines, 2), 2);
  EXPECT_EQ(FileTextLineOf(lines, 5), 4);

  struct Word {
    std::string word;
    const char *quoted;
  };
  const Word words[] = {
      {"1e308", "1e308"},
      {"a\x01\xff", "a??"},
      {std::string(41, 'x'), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
      {std::string(40, 'y'), "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"},
      {"", ""},
  };
  for (const Word &w : words) {
    char quoted[48];
    QuoteFileTextWord(w.word.data(), w.word.size(), quoted, sizeof quoted);
    EXPECT_STREQ(quoted, w.quoted);
  }
  char small[4];
  QuoteFileTextWord("abcdef", 6, small, sizeof small);
  EXPECT_STREQ(small, "abc") << "cut to the room given";
}

}  // namespace
