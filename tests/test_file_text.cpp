/*******************************************************************************
 * test_file_text.cpp - the reader of whole files (map, guard and script
 * files): every byte of a file read, however long, an empty file read as
 * empty, why a file was not read, and the largest size a caller accepts
 * (a file that never ends refused with it).
 *
 * Needs:  FileText, a scratch folder under /tmp.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <errno.h>
#include <stdio.h>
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

}  // namespace
