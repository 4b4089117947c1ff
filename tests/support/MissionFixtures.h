/*******************************************************************************
 * MissionFixtures.h - what the mission tests share: small fixture pictures
 * made in memory, pixel comparisons on the read-back frame, and tile maps
 * written as text.
 *
 * Needs:  TREngine (textures), TileMap, EngineTestSupport (Rgb, MakeTexture,
 *         PixelIs, read-back), GameStates (what a run folder sets back).
 ******************************************************************************/
#ifndef MISSION_FIXTURES_H
#define MISSION_FIXTURES_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "TREngine.h"
#include "world/TileMap.h"

/* ---- run folders ---------------------------------------------------------- */

/* A folder in /tmp laid out as the game runs from: bin/ (the working folder
   while the object lives) beside Vexlor/resources, with the shipped
   pictures and sounds linked in and a dump/ folder of its own for the
   mission files the test writes. Removed when the object ends, the working
   folder and the state loop's globals set back. */
struct MissionRunFolder {
  std::string root, home;
  explicit MissionRunFolder(const char *tag);
  ~MissionRunFolder();
  /* Writes a file into dump/ (e.g. "MapData2.txt"). */
  void Write(const std::string &name, const char *text) const;
};

/* ---- pictures ------------------------------------------------------------- */

/* A picture of one opaque colour, 4 x 4 texels. */
TRGfxTexture *MakeSolidTexture(Rgb colour);

/* A picture whose left half is one colour and right half another (a sheet of
   two frames side by side), 8 x 4 texels. */
TRGfxTexture *MakeSplitTexture(Rgb left, Rgb right);

/* A sheet of `frames` frames stacked vertically, frame 0 at the top, each
   frame 4 texel rows of FrameColour(base, k). */
TRGfxTexture *MakeFrameSheet(int frames, Rgb base);

/* The colour of frame k of a frame sheet: the base's red and green, blue
   10 + 11 k (up to 22 frames stay apart). */
Rgb FrameColour(Rgb base, int frame);

/* ---- pixels (window pixels, (0, 0) top-left) ------------------------------ */

/* The frame of a frame sheet of the given base that the pixel shows, or -1
   when its red and green are not the base's. */
int FrameShownAt(int x, int y, Rgb base);

/* Pixels inside [x0, x1) x [y0, y1) that are text red: red above 180, green
   and blue below 60. */
int CountRedPixels(int x0, int y0, int x1, int y1);

/* ---- tile maps -------------------------------------------------------------- */

/* A tile map built from text, top row first as in a map file: '#' building,
   'S' player start, 'O' objective site, 'X' exit, anything else floor. The
   record owns its tiles. */
class FixtureMap {
 public:
  explicit FixtureMap(const std::vector<std::string> &topRowFirst);
  FixtureMap(const FixtureMap &) = delete;
  FixtureMap &operator=(const FixtureMap &) = delete;
  const TileMap *map() const { return &map_; }
  TileMap *map() { return &map_; }

 private:
  std::vector<Tile> tiles_;
  std::vector<Tile *> rows_;
  TileMap map_;
};

#endif
