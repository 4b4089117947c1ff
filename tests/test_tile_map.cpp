/*******************************************************************************
 * test_tile_map.cpp - the map file reader (codes, file order, short and
 * broken files, refused sizes, a missing file), and drawing only the walls
 * and ground squares that can show (a map's walls looked at only near the
 * camera): the picture must stay the same, and the ground must lie under
 * maps of any size up to 1000 cells a side.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "EngineTestSupport.h"
#include "SoundTestSupport.h"
#include "TREngine.h"
#include "shell/GameStates.h"
#include "world/Items.h"
#include "world/TileMap.h"

namespace {

/* The game's sound system runs for every test here, started before the first
   as the game's entry point starts it. */
::testing::Environment *const kGameSound = StartGameSoundBeforeTests();

/* What the reader made of one text. */
struct Loaded {
  bool built = false;
  TileMap map = {nullptr, 0, 0};
  GameObject *walls = nullptr;
  int wallCount = 0;
  Item *items = nullptr;
  int itemCount = 0;
  std::string message;

  ~Loaded() { FreeTileMap(&map, &walls, &wallCount, &items, &itemCount); }
  int Type(int column, int row) const { return map.rows[row][column].type; }
};

Archetype gFakeTable[ARCHETYPE_COUNT];

void ResetQuit() {
  gGameStateNext = GS_SPLASH;
  gGameExitStatus = 0;
}

void LoadText(Loaded *out, const std::string &text) {
  ResetQuit();
  testing::internal::CaptureStderr();
  out->built = LoadTileMapFromText("fixture.txt", text.data(), text.size(), gFakeTable, &out->map,
                                   &out->walls, &out->wallCount, &out->items, &out->itemCount);
  out->message = testing::internal::GetCapturedStderr();
}

TEST(TileMapLoad, TwoByOneMapHasAWallAndAThrowableInFileOrder) {
  Loaded m;
  LoadText(&m, "2 1\n1 4\n");
  ASSERT_TRUE(m.built) << m.message;
  ASSERT_EQ(m.map.width, 2);
  ASSERT_EQ(m.map.height, 1);
  ASSERT_EQ(m.wallCount, 1);
  ASSERT_EQ(m.itemCount, 1);
  EXPECT_EQ(m.Type(0, 0), TILE_BUILDING);
  EXPECT_EQ(m.Type(1, 0), TILE_THROWABLE);
  EXPECT_FLOAT_EQ(m.walls[0].x, 25.0f);
  EXPECT_FLOAT_EQ(m.walls[0].y, 25.0f);
  EXPECT_FLOAT_EQ(m.walls[0].scaleX, 50.0f);
  EXPECT_EQ(m.walls[0].archetype, &gFakeTable[ARCH_BUILDING]);
  EXPECT_FLOAT_EQ(m.walls[0].transform.m[0][0], 0.0f) << "a wall is invisible until UpdateWalls";
  EXPECT_FLOAT_EQ(m.items[0].object.x, 75.0f);
  EXPECT_FLOAT_EQ(m.items[0].object.y, 25.0f);
  EXPECT_EQ(m.items[0].itemKind, ITEM_THROWABLE);
  EXPECT_EQ(m.items[0].object.archetype, &gFakeTable[ARCH_ITEMS]);
  EXPECT_FALSE(m.items[0].flying || m.items[0].ammoTaken || m.items[0].inInventory ||
               m.items[0].stunDone);
  EXPECT_FLOAT_EQ(m.items[0].object.transparency, 1.0f);

  UpdateWalls(m.walls, m.wallCount);
  EXPECT_FLOAT_EQ(m.walls[0].transform.m[0][0], 50.0f);
  EXPECT_FLOAT_EQ(m.walls[0].transform.m[0][2], 25.0f);
  EXPECT_FLOAT_EQ(m.walls[0].transform.m[1][2], 25.0f);
}

TEST(TileMapLoad, OneByTwoMapListsTheTopRowFirst) {
  Loaded m;
  LoadText(&m, "1 2 9 4");
  ASSERT_TRUE(m.built) << m.message;
  ASSERT_EQ(m.itemCount, 2);
  EXPECT_EQ(m.items[0].itemKind, ITEM_AMMO);
  EXPECT_FLOAT_EQ(m.items[0].object.x, 25.0f);
  EXPECT_FLOAT_EQ(m.items[0].object.y, 75.0f);
  EXPECT_EQ(m.items[1].itemKind, ITEM_THROWABLE);
  EXPECT_FLOAT_EQ(m.items[1].object.y, 25.0f);
  EXPECT_EQ(m.Type(0, 1), TILE_AMMO);
  EXPECT_EQ(m.map.rows[1][0].row, 1);
  EXPECT_FLOAT_EQ(m.map.rows[1][0].centreY, 75.0f);
}

/* Each text is a map of one row; the types are what the row must hold. */
struct RowCase {
  const char *name;
  const char *text;
  std::vector<int> types;
  const char *said; /* the line on standard error, "" for none */
};

TEST(TileMapLoad, CodesShortFilesAndNonNumbers) {
  const int B = TILE_BUILDING, F = TILE_FLOOR;
  const RowCase cases[] = {
      {"every known code",
       "6 1  1 2 3 4 8 9",
       {B, TILE_PLAYER_START, TILE_OBJECTIVE, TILE_THROWABLE, TILE_END_POINT, TILE_AMMO},
       ""},
      {"unknown codes are floor", "6 1  5 6 7 0 123 -4", {F, F, F, F, F, F}, ""},
      {"a short file gives floor",
       "4 1  1 1",
       {B, B, F, F},
       "Vexlor: fixture.txt: the map has 2 of the 4 cells its size needs; the missing ones are floor\n"},
      {"after a non-number every read is 0",
       "4 1  1 x 1 1",
       {B, F, F, F},
       "Vexlor: fixture.txt: cell 2 (row 1 from the top, column 2) is not a number; it and the 2 cells "
       "after it are floor\n"},
      {"digits stop at a letter",
       "3 1  1abc 1 1",
       {B, F, F},
       "Vexlor: fixture.txt: cell 2 (row 1 from the top, column 2) is not a number; it and the 1 cell "
       "after it are floor\n"},
      {"a number too large fails the reading",
       "3 1  1 99999999999 1",
       {B, F, F},
       "Vexlor: fixture.txt: cell 2 (row 1 from the top, column 2) is too large a number; it and the 1 "
       "cell after it are floor\n"},
      {"signs and leading zeros as a stream reads them", "3 1  +1 -1 001", {B, F, B}, ""},
      {"tabs and carriage returns are white space", "2\t1\r\n1\r\n1\r\n", {B, B}, ""},
      {"text after the last cell is told, by its line, and ignored",
       "2 1\n1 1\n\n  7 8 9\n",
       {B, B},
       "Vexlor: fixture.txt: line 4: \"7\" and what follows come after the last cell code; they are "
       "ignored\n"},
      {"a word after the last cell is quoted as written",
       "1 1 1 end\n",
       {B},
       "Vexlor: fixture.txt: line 1: \"end\" and what follows come after the last cell code; they "
       "are ignored\n"},
  };
  for (const RowCase &c : cases) {
    Loaded m;
    LoadText(&m, c.text);
    ASSERT_TRUE(m.built) << c.name << ": " << m.message;
    ASSERT_EQ(m.map.width, (int)c.types.size()) << c.name;
    int walls = 0;
    for (int col = 0; col < m.map.width; ++col) {
      EXPECT_EQ(m.Type(col, 0), c.types[col]) << c.name << ", column " << col;
      if (c.types[col] == B) ++walls;
    }
    EXPECT_EQ(m.wallCount, walls) << c.name;
    EXPECT_EQ(m.message, c.said) << c.name;
    EXPECT_EQ(gGameStateNext, GS_SPLASH) << c.name << ": a usable file must not end the game";
  }
}

TEST(TileMapLoad, TheCellWhereTheReadingStoppedIsNamedByItsRowFromTheTop) {
  Loaded m;
  LoadText(&m, "3 2\n1 1 1\n1 ? 1\n");
  ASSERT_TRUE(m.built);
  EXPECT_EQ(m.Type(0, 1), TILE_BUILDING);
  EXPECT_EQ(m.Type(0, 0), TILE_BUILDING);
  EXPECT_EQ(m.Type(1, 0), TILE_FLOOR);
  EXPECT_EQ(m.Type(2, 0), TILE_FLOOR);
  EXPECT_EQ(
      m.message,
      "Vexlor: fixture.txt: cell 5 (row 2 from the top, column 2) is not a number; it and the 1 "
      "cell after it are floor\n");
  EXPECT_EQ(gGameStateNext, GS_SPLASH);

  /* The map checker reads the files itself: nothing is printed for it. */
  Loaded checked;
  gBrokenDataHandler = [](const char *, const char *) {};
  LoadText(&checked, "4 1  1 1");
  gBrokenDataHandler = nullptr;
  EXPECT_TRUE(checked.built);
  EXPECT_EQ(checked.message, "");
}

TEST(TileMapLoad, RefusedSizesEndTheGameAndCreateNothing) {
  struct Refusal {
    const char *text;
    const char *said;
  };
  const Refusal cases[] = {
      {"", "width is missing (the file ends before it)"},
      {" \n ", "width is missing (the file ends before it)"},
      {"abc 3", "width \"abc\" is not a number"},
      {"- 3", "width \"-\" is not a number"},
      {"0 3 1 1 1", "width 0 is not between 1 and 1000"},
      {"-2 3", "width -2 is not between 1 and 1000"},
      {"1001 1", "width 1001 is not between 1 and 1000"},
      {"99999999999 1", "width 99999999999 is not between 1 and 1000"},
      {"100000000000000000000000000 1",
       "width 100000000000000000000000000 is not between 1 and 1000"},
      {"3", "height is missing (the file ends before it)"},
      {"3 x", "height \"x\" is not a number"},
      {"3 0", "height 0 is not between 1 and 1000"},
      {"3 1001", "height 1001 is not between 1 and 1000"},
  };
  for (const Refusal &c : cases) {
    Loaded m;
    m.map.width = 7; /* what the map held before must stay */
    m.map.height = 9;
    LoadText(&m, c.text);
    EXPECT_FALSE(m.built) << c.text;
    EXPECT_EQ(m.map.rows, nullptr) << c.text;
    EXPECT_EQ(m.map.width, 7) << c.text;
    EXPECT_EQ(m.map.height, 9) << c.text;
    EXPECT_EQ(m.wallCount + m.itemCount, 0) << c.text;
    EXPECT_EQ(m.walls, nullptr) << c.text;
    EXPECT_EQ(gGameStateNext, GS_QUIT) << c.text;
    EXPECT_EQ(gGameExitStatus, 1) << c.text;
    EXPECT_EQ(m.message, std::string("Vexlor: fixture.txt: the map ") + c.said + "\n") << c.text;
    m.map.width = m.map.height = 0;
  }
  ResetQuit();
}

TEST(TileMapLoad, TheLargestSideIsAccepted) {
  Loaded m;
  LoadText(&m, "1000 2");
  ASSERT_TRUE(m.built) << m.message;
  EXPECT_EQ(m.map.rows[1][999].column, 999);
  EXPECT_EQ(m.map.rows[0][999].type, TILE_FLOOR);
}

/* A temporary folder for map files. */
std::string TempDir() {
  char name[] = "/tmp/vexlor-tilemap-XXXXXX";
  const char *made = mkdtemp(name);
  return made ? made : "";
}

TEST(TileMapLoad, FilesMissingOrUnreadableAreRefusedAndAReadableOneGivesTheSounds) {
  const std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  const std::string missing = dir + "/none.txt";
  for (const std::string &path : {missing, dir}) {
    Loaded m;
    ResetQuit();
    testing::internal::CaptureStderr();
    m.built = LoadTileMap(path.c_str(), gFakeTable, &m.map, &m.walls, &m.wallCount, &m.items,
                          &m.itemCount);
    m.message = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(m.built) << path;
    EXPECT_EQ(m.map.rows, nullptr);
    EXPECT_EQ(gGameStateNext, GS_QUIT);
    EXPECT_EQ(gGameExitStatus, 1);
    EXPECT_EQ(m.message, "Vexlor: " + path + ": the map file cannot be read\n");
  }

  const std::string good = dir + "/map.txt";
  FILE *file = fopen(good.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fputs("3 1\n1 9 1\n", file);
  fclose(file);
  Loaded m;
  ResetQuit();
  gThrowSound = gThrowBlastSound = gPickUpSound = nullptr;
  m.built =
      LoadTileMap(good.c_str(), gFakeTable, &m.map, &m.walls, &m.wallCount, &m.items, &m.itemCount);
  EXPECT_TRUE(m.built);
  EXPECT_EQ(m.wallCount, 2);
  EXPECT_EQ(m.itemCount, 1);
  EXPECT_EQ(gGameStateNext, GS_SPLASH);
  EXPECT_NE(gThrowSound, nullptr) << "throw.ogg";
  EXPECT_NE(gThrowBlastSound, nullptr) << "explosionW.ogg";
  EXPECT_NE(gPickUpSound, nullptr) << "PickupItem.ogg";
  unlink(good.c_str());
  rmdir(dir.c_str());
}

/* What LoadTileMap made of a file. */
void LoadFile(Loaded *out, const std::string &path) {
  ResetQuit();
  testing::internal::CaptureStderr();
  out->built = LoadTileMap(path.c_str(), gFakeTable, &out->map, &out->walls, &out->wallCount,
                           &out->items, &out->itemCount);
  out->message = testing::internal::GetCapturedStderr();
}

TEST(TileMapLoad, AByteOrderMarkBeforeTheWidthIsSkipped) {
  const std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  const std::string path = dir + "/marked.txt";
  FILE *file = fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fputs(
      "\xEF\xBB\xBF"
      "3 1\n1 2 1\n",
      file);
  fclose(file);
  Loaded m;
  LoadFile(&m, path);
  EXPECT_TRUE(m.built) << m.message;
  EXPECT_EQ(m.message, "");
  EXPECT_EQ(m.map.width, 3);
  EXPECT_EQ(m.wallCount, 2);
  unlink(path.c_str());
  rmdir(dir.c_str());
  ResetQuit();
}

TEST(TileMapLoad, AMapFileThatNeverEndsIsRefusedAtItsLimit) {
  if (access("/dev/zero", R_OK) != 0) GTEST_SKIP() << "no /dev/zero";
  Loaded m;
  LoadFile(&m, "/dev/zero");
  EXPECT_FALSE(m.built);
  EXPECT_EQ(m.map.rows, nullptr);
  EXPECT_EQ(gGameStateNext, GS_QUIT);
  EXPECT_EQ(gGameExitStatus, 1);
  EXPECT_EQ(m.message,
            "Vexlor: /dev/zero: the map file is larger than 16 MB (16777216 bytes), the most a map "
            "file may hold\n");
  ResetQuit();
}

TEST(TileMapLoad, FreeingEmptiesEverythingAndIsSafeTwice) {
  Loaded m;
  LoadText(&m, "2 2 1 4 9 1");
  ASSERT_TRUE(m.built);
  FreeTileMap(&m.map, &m.walls, &m.wallCount, &m.items, &m.itemCount);
  EXPECT_EQ(m.map.rows, nullptr);
  EXPECT_EQ(m.map.width + m.map.height + m.wallCount + m.itemCount, 0);
  EXPECT_EQ(m.walls, nullptr);
  EXPECT_EQ(m.items, nullptr);
  FreeTileMap(&m.map, &m.walls, &m.wallCount, &m.items, &m.itemCount);
}

/* ---- drawing only what can show ---------------------------------------------------- */

std::vector<unsigned char> Frame() {
  int w = 0, h = 0;
  return TestReadFrame(&w, &h);
}

/* Differing pixels between two frames. */
int Differences(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (size_t i = 0; i < a.size(); i += 4)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++count;
  return count;
}

int LitPixels(const std::vector<unsigned char> &frame) {
  int count = 0;
  for (size_t i = 0; i < frame.size(); i += 4)
    if (frame[i] + frame[i + 1] + frame[i + 2] > 30) ++count;
  return count;
}

/* Walls on every cell of a wide area around the camera, every other cell, so
   walls straddle each screen edge. The camera is placed for the first drawing
   (which binds the program and fixes the view) and then moved by `lag`, as
   the player's movement moves it later in a frame. */
void DrawWallsBothWays(float camX, float camY, float lagX, float lagY,
                       std::vector<unsigned char> *culled, std::vector<unsigned char> *all) {
  Archetype *table = BuildArchetypeTable();
  ASSERT_NE(table, nullptr);
  std::vector<GameObject> walls;
  for (int r = -20; r < 20; ++r)
    for (int c = -20; c < 20; ++c) {
      if ((r + c) % 2 != 0) continue;
      GameObject wall;
      SetUpGameObject(&wall, &table[ARCH_BUILDING], 50.0f, 50.0f);
      wall.x = camX + 50.0f * (float)c + 13.0f;
      wall.y = camY + 50.0f * (float)r + 7.0f;
      walls.push_back(wall);
    }
  UpdateWalls(walls.data(), (int)walls.size());
  for (int pass = 0; pass < 2; ++pass) {
    TestBeginCleanFrame(TR_BLEND_ALPHA);
    TRGfxSetRenderMode(TR_RENDER_NONE);
    TRGfxSetCamPosition(camX, camY);
    DrawGameObject(&walls[0]); /* the frame's first bind takes this camera */
    TRGfxSetCamPosition(camX + lagX, camY + lagY);
    if (pass == 0) {
      DrawWalls(walls.data(), (int)walls.size());
      *culled = Frame();
    } else {
      for (const GameObject &wall : walls) DrawGameObject(&wall);
      *all = Frame();
    }
    TestEndFrame();
  }
  FreeArchetypeTable(&table);
}

TEST(TileMapDraw, SkippingWallsThatCannotShowKeepsThePicture) {
  ASSERT_TRUE(TestStartEngine());
  const float cases[][4] = {
      {0.0f, 0.0f, 0.0f, 0.0f},
      {1234.5f, 987.25f, 0.0f, 0.0f},
      {-333.3f, 71.9f, 8.5f, -8.5f},  /* a sprint step on both axes */
      {500.0f, 500.0f, -44.0f, 0.0f}, /* a step and the widest shake */
  };
  for (const auto &c : cases) {
    std::vector<unsigned char> culled, all;
    DrawWallsBothWays(c[0], c[1], c[2], c[3], &culled, &all);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(LitPixels(all), 100000) << "the walls must cover much of the screen";
    EXPECT_EQ(Differences(culled, all), 0) << "camera (" << c[0] << ", " << c[1] << ")";
  }
}

/* A map's walls drawn by DrawMapWalls, which looks only at the walls near
   the camera, against every wall of the map drawn one by one: the same
   picture wherever the camera stands (inside, at the edges and corners,
   beyond the map), for a map of 300 x 200 cells walled every few cells. */
TEST(TileMapDraw, DrawingTheWallsNearTheCameraKeepsThePicture) {
  ASSERT_TRUE(TestStartEngine());
  Archetype *table = BuildArchetypeTable();
  ASSERT_NE(table, nullptr);
  const int width = 300, height = 200;
  std::string text = std::to_string(width) + " " + std::to_string(height) + "\n";
  for (int r = height - 1; r >= 0; --r) {
    for (int c = 0; c < width; ++c) {
      const bool wall = r == 0 || c == 0 || r == height - 1 || c == width - 1 ||
                        (c * 7 + r * 3) % 11 == 0 || (c % 17 == 5 && r % 13 < 9);
      text += wall ? "1 " : "0 ";
    }
    text += "\n";
  }
  TileMap map = {nullptr, 0, 0};
  GameObject *walls = nullptr;
  Item *items = nullptr;
  int wallCount = 0, itemCount = 0;
  ASSERT_TRUE(LoadTileMapFromText("walls.txt", text.data(), text.size(), table, &map, &walls,
                                  &wallCount, &items, &itemCount));
  ASSERT_GT(wallCount, 5000);
  UpdateWalls(walls, wallCount);
  const float cameras[][4] = {
      /* camera x, y, then the move later in the frame */
      {5000.0f, 4000.0f, 0.0f, 0.0f},     {7512.5f, 3033.3f, 8.5f, -8.5f},
      {25.0f, 25.0f, 0.0f, 0.0f},         {0.0f, 9975.0f, -44.0f, 0.0f},
      {14990.0f, 9990.0f, 0.0f, 44.0f},   {14990.0f, 0.0f, 0.0f, 0.0f},
      {-700.0f, 5000.0f, 0.0f, 0.0f},     {16000.0f, 12000.0f, 0.0f, 0.0f},
      {-30000.0f, -30000.0f, 0.0f, 0.0f},
  };
  for (const auto &c : cameras) {
    SCOPED_TRACE(::testing::Message() << "camera (" << c[0] << ", " << c[1] << ")");
    std::vector<unsigned char> near, all;
    for (int pass = 0; pass < 2; ++pass) {
      TestBeginCleanFrame(TR_BLEND_ALPHA);
      TRGfxSetRenderMode(TR_RENDER_NONE);
      TRGfxSetCamPosition(c[0], c[1]);
      GameObject nothing = walls[0];
      nothing.transparency = 0.0f;
      DrawGameObject(&nothing); /* the frame's first bind takes this camera */
      TRGfxSetCamPosition(c[0] + c[2], c[1] + c[3]);
      if (pass == 0) {
        DrawMapWalls(&map, walls, wallCount);
        near = Frame();
      } else {
        for (int i = 0; i < wallCount; ++i) DrawGameObject(&walls[i]);
        all = Frame();
      }
      TestEndFrame();
    }
    if (c[0] > 0.0f && c[0] < 15000.0f && c[1] > 0.0f && c[1] < 10000.0f) {
      EXPECT_GT(LitPixels(all), 20000) << "walls on the screen";
    }
    EXPECT_EQ(Differences(near, all), 0);
  }
  FreeTileMap(&map, &walls, &wallCount, &items, &itemCount);
  FreeArchetypeTable(&table);
}

/* The ground drawn by DrawBackground against every square of its lattice
   drawn one by one, for maps of several sizes: the same picture, and ground
   (not black) under the camera. The smallest ground, [-2750, 7250), serves
   every map up to 90 cells a side; a larger map has ground up to 2750 past
   its far edge (a 300 x 300 map: squares up to the one centred on 17500). */
TEST(TileMapDraw, SkippingGroundSquaresThatCannotShowKeepsThePicture) {
  ASSERT_TRUE(TestStartEngine());
  GameObject ground;
  Archetype record = {0, nullptr, nullptr};
  CreateBackground(&ground, &record);
  ASSERT_NE(record.texture, nullptr) << "BG2.jpg";
  const struct {
    int width, height; /* the map's cells; 0: no map */
    float lastCentreX, lastCentreY;
    float cameraX, cameraY;
    bool covered; /* the whole screen lies on the ground */
  } cases[] = {
      /* inside the tiled area, across a square boundary, at its very edge */
      {0, 0, 7000, 7000, 0.0f, 0.0f, true},
      {0, 0, 7000, 7000, 2249.0f, -1234.5f, true},
      {0, 0, 7000, 7000, 7000.0f, 7000.0f, false},
      {0, 0, 7000, 7000, -2750.0f, 100.0f, false},
      {48, 32, 7000, 7000, 2400.0f, 1600.0f, true}, /* a shipped map's far corner */
      /* a 300 x 300 map: far from the origin, at its far corner, across
         where the smallest ground ends */
      {300, 300, 17500, 17500, 14000.0f, 14000.0f, true},
      {300, 300, 17500, 17500, 14975.0f, 14975.0f, true},
      {300, 300, 17500, 17500, 7250.0f, 100.0f, true},
      {300, 40, 17500, 7000, 12000.0f, 1975.0f, true}, /* wide and low */
      {1000, 1000, 52500, 52500, 49975.0f, 25000.0f, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << ", camera (" << c.cameraX
                                      << ", " << c.cameraY << ")");
    const TileMap map = {nullptr, c.width, c.height};
    std::vector<unsigned char> culled, all;
    for (int pass = 0; pass < 2; ++pass) {
      TestBeginCleanFrame(TR_BLEND_ALPHA);
      TRGfxSetRenderMode(TR_RENDER_NONE);
      TRGfxSetCamPosition(c.cameraX, c.cameraY);
      if (pass == 0) {
        DrawBackground(&ground, c.width > 0 ? &map : nullptr);
        culled = Frame();
      } else {
        for (float y = -2500.0f; y <= c.lastCentreY; y += 500.0f)
          for (float x = -2500.0f; x <= c.lastCentreX; x += 500.0f) {
            TRMtx33Scale(&ground.transform, 500.0f, 500.0f);
            TRMtx33TransApply(&ground.transform, &ground.transform, x, y);
            DrawGameObject(&ground);
          }
        all = Frame();
      }
      TestEndFrame();
    }
    EXPECT_GT(LitPixels(all), 100000);
    if (c.covered) {
      EXPECT_GT(LitPixels(culled), 1280 * 720 * 9 / 10) << "ground all over the screen";
    }
    EXPECT_EQ(Differences(culled, all), 0);
  }
  FreeArchetype(&record);
}

}  // namespace
