/*******************************************************************************
 * MissionFixtures.cpp - fixture pictures, pixel comparisons and text tile
 * maps for the mission tests.
 *
 * Needs:  TREngine (TRGfxTextureLoadFromMemory), EngineTestSupport.
 ******************************************************************************/
#include "MissionFixtures.h"

#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>

#include "EngineTestSupport.h"
#include "shell/GameStates.h"

/* ---- run folders ---------------------------------------------------------- */

/* Makes the folder from the build's resources and enters its bin/. */
MissionRunFolder::MissionRunFolder(const char *tag) {
  char cwd[PATH_MAX], real[PATH_MAX];
  home = getcwd(cwd, sizeof cwd) ? cwd : ".";
  // Resolved to an absolute path because the links made below lie in another folder, where a
  // relative one would point elsewhere. The test must start in a folder that has
  // ../Vexlor/resources beside it.
  const std::string resources = realpath("../Vexlor/resources", real) ? real : "";
  std::string pattern = std::string("/tmp/vexlor-") + tag + "-XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so pattern must be writable and afterwards holds the
  // folder's real name.
  root = mkdtemp(&pattern[0]) ? pattern : "";
  // dump is a real folder while img and audio are links, so files written to dump stay out of the
  // build's own resources.
  const std::string dump = root + "/Vexlor/resources/dump";
  EXPECT_EQ(system(("mkdir -p " + root + "/bin " + dump).c_str()), 0);
  EXPECT_EQ(symlink((resources + "/img").c_str(), (root + "/Vexlor/resources/img").c_str()), 0);
  EXPECT_EQ(symlink((resources + "/audio").c_str(), (root + "/Vexlor/resources/audio").c_str()), 0);
  // From bin/, the relative path ../Vexlor/resources now leads into this run folder.
  EXPECT_EQ(chdir((root + "/bin").c_str()), 0);
}

/* Leaves and removes the folder; the next state is the logo again. */
MissionRunFolder::~MissionRunFolder() {
  // Leaves before removing, so the process is not left in a deleted folder. rm takes away the
  // links to img and audio, not the folders they point to.
  EXPECT_EQ(chdir(home.c_str()), 0);
  EXPECT_EQ(system(("rm -rf " + root).c_str()), 0);
  gGameStateNext = GS_SPLASH;
  gGameExitStatus = 0;
  gGamePaused = 0;
}

void MissionRunFolder::Write(const std::string &name, const char *text) const {
  // An existing file of that name is replaced.
  const std::string path = root + "/Vexlor/resources/dump/" + name;
  FILE *file = fopen(path.c_str(), "w");
  EXPECT_NE(file, nullptr) << path;
  if (!file) return;
  fputs(text, file);
  fclose(file);
}

/* ---- pictures ------------------------------------------------------------- */

TRGfxTexture *MakeSolidTexture(Rgb colour) {
  return MakeTexture(std::vector<Rgb>(16, colour), 4, 4);
}

TRGfxTexture *MakeSplitTexture(Rgb left, Rgb right) {
  std::vector<Rgb> texels;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 8; ++column) texels.push_back(column < 4 ? left : right);
  return MakeTexture(texels, 8, 4);
}

// Red and green stay those of the base and blue carries the frame number: frame 0 gives 10, frame
// 3 gives 43. Frame 22, with 252, is the last that fits in a byte.
Rgb FrameColour(Rgb base, int frame) { return {base.r, base.g, 10 + 11 * frame}; }

TRGfxTexture *MakeFrameSheet(int frames, Rgb base) {
  std::vector<Rgb> texels;
  for (int frame = 0; frame < frames; ++frame)
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column) texels.push_back(FrameColour(base, frame));
  // The frames are stacked downwards with frame 0 at the top, each 4 by 4 texels.
  return MakeTexture(texels, 4, 4 * frames);
}

/* ---- pixels --------------------------------------------------------------- */

int FrameShownAt(int x, int y, Rgb base) {
  TestPixel p = TestReadPixel(x, y);
  if (std::abs(p.r - base.r) > 2 || std::abs(p.g - base.g) > 2) return -1;
  const int blue = p.b - 10;
  // Neighbouring frames are 11 apart in blue, so a remainder of 1 or 10 is a value one step off
  // and still belongs to a frame; anything further off is no frame's colour.
  if (blue < 0 || (blue % 11 != 0 && blue % 11 != 1 && blue % 11 != 10)) return -1;
  // Adding 5 rounds to the nearest frame: blue values of 42, 43 and 44 on screen all give 3.
  return (blue + 5) / 11;
}

int CountRedPixels(int x0, int y0, int x1, int y1) {
  int w = 0, h = 0;
  std::vector<unsigned char> frame = TestReadFrame(&w, &h);
  int count = 0;
  // The far edges x1 and y1 are not counted, and the rectangle is clipped to the frame, so one
  // that lies partly outside counts just the part inside.
  for (int y = y0 < 0 ? 0 : y0; y < y1 && y < h; ++y)
    for (int x = x0 < 0 ? 0 : x0; x < x1 && x < w; ++x) {
      const unsigned char *p = &frame[(static_cast<size_t>(y) * w + x) * 4];
      if (p[0] > 180 && p[1] < 60 && p[2] < 60) ++count;
    }
  return count;
}

/* ---- tile maps -------------------------------------------------------------- */

FixtureMap::FixtureMap(const std::vector<std::string> &topRowFirst) {
  const int height = static_cast<int>(topRowFirst.size());
  const int width = height > 0 ? static_cast<int>(topRowFirst[0].size()) : 0;
  // Sized once before any row pointer is taken; growing tiles_ later would leave the pointers in
  // rows_ dangling.
  tiles_.resize(static_cast<size_t>(width) * height);
  rows_.resize(height);
  for (int row = 0; row < height; ++row) {
    rows_[row] = &tiles_[static_cast<size_t>(row) * width];
    // The text starts with the top row and the map with the bottom one, so the last line becomes
    // row 0.
    const std::string &line = topRowFirst[height - 1 - row];
    for (int column = 0; column < width; ++column) {
      Tile &tile = rows_[row][column];
      tile = Tile{};
      tile.column = column;
      tile.row = row;
      tile.centreX = TILE_SIZE * column + TILE_SIZE / 2;
      tile.centreY = TILE_SIZE * row + TILE_SIZE / 2;
      // The first line sets the width: shorter lines are filled up with floor, and longer ones are
      // cut off.
      const char code = column < static_cast<int>(line.size()) ? line[column] : '.';
      switch (code) {
        case '#': tile.type = TILE_BUILDING; break;
        case 'S': tile.type = TILE_PLAYER_START; break;
        case 'O': tile.type = TILE_OBJECTIVE; break;
        case 'X': tile.type = TILE_END_POINT; break;
        // Unlike in MakeGridFixture, 'T' and 'A' have no case here and become floor.
        default: tile.type = TILE_FLOOR; break;
      }
    }
  }
  // The map borrows this object's vectors, so it is good only while the FixtureMap lives, and it
  // must not go to FreeGridFixture, which would delete rows that were not made with new.
  map_.rows = rows_.empty() ? nullptr : rows_.data();
  map_.width = width;
  map_.height = height;
}
