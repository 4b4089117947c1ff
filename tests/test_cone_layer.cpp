/*******************************************************************************
 * test_cone_layer.cpp - the guards' cones drawn in one layer against their
 * strips drawn one by one
 *
 * Covers: the mission's frame with the cones drawn in one layer is within a
 *         few levels of the reference (the 180 strips of each cone drawn one
 *         by one, gTRGfxBatchDisabled): at least 99.9 % of the pixels within
 *         8 levels in every channel and a mean difference of at most 0.5 a
 *         channel, in a yard mission whose walls cut the cones and where
 *         cones overlap, the target's long one among them, at the start and
 *         after the guards have walked, and in every shipped mission with
 *         the view on each guard in turn, at the start and later in the
 *         patrols; a layer drawn from cones of the wrong shape (shorter
 *         rays, the fan turned, a narrower fan) is caught by the same
 *         comparison. With VEXLOR_CONE_PICTURES set, the frames compared
 *         are written there.
 * Needs:  ConeLayer (through the mission's draw), Mission (the shipped
 *         missions, one of the test's own), EngineTestSupport (window,
 *         read-back frames), GoogleTest.
 ******************************************************************************/
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "EngineTestSupport.h"
#include "TREngine.h"
#include "missions/Mission.h"

namespace {

/* How two frames differ: the share of pixels whose every channel is within
   8 levels, the mean difference a channel, the largest. */
struct FrameDifference {
  double withinShare = 0.0;
  double mean = 0.0;
  int largest = 0;
  long pixels = 0;
};

FrameDifference Compare(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b) {
  FrameDifference d;
  if (a.size() != b.size() || a.empty()) return d;
  const size_t pixels = a.size() / 4;
  size_t within = 0;
  double sum = 0.0;
  for (size_t p = 0; p < pixels; ++p) {
    int most = 0;
    for (int c = 0; c < 3; ++c) {
      const int diff = std::abs((int)a[p * 4 + c] - (int)b[p * 4 + c]);
      sum += diff;
      if (diff > most) most = diff;
    }
    if (most <= 8) ++within;
    if (most > d.largest) d.largest = most;
  }
  d.pixels = (long)pixels;
  d.withinShare = (double)within / (double)pixels;
  d.mean = sum / (double)(pixels * 3);
  return d;
}

/* With VEXLOR_CONE_PICTURES naming a folder, the two frames of a
   comparison are written there (NAME-strips.ppm, NAME-layer.ppm) for a
   person to look at; nothing is written otherwise. */
void KeepPictures(const std::string &name, const std::vector<unsigned char> &strips,
                  const std::vector<unsigned char> &layer) {
  const char *folder = getenv("VEXLOR_CONE_PICTURES");
  if (!folder || !*folder) return;
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize((SDL_Window *)TRSysGetWindowHandle(), &width, &height);
  for (int which = 0; which < 2; ++which) {
    const std::vector<unsigned char> &frame = which ? layer : strips;
    const std::string path =
        std::string(folder) + "/" + name + (which ? "-layer" : "-strips") + ".ppm";
    FILE *file = fopen(path.c_str(), "wb");
    if (!file) continue;
    fprintf(file, "P6 %d %d 255\n", width, height);
    for (size_t p = 0; p + 3 < frame.size(); p += 4) fwrite(&frame[p], 1, 3, file);
    fclose(file);
  }
}

bool WithinTolerance(const FrameDifference &d) { return d.withinShare >= 0.999 && d.mean <= 0.5; }

std::string Describe(const FrameDifference &d) {
  char text[160];
  snprintf(text, sizeof text, "%.4f%% of %ld pixels within 8 levels, mean %.3f, largest %d",
           100.0 * d.withinShare, d.pixels, d.mean, d.largest);
  return text;
}

/* A frame drawn by draw(), read back; on the reference path (every strip
   drawn one by one) or with the cones in one layer. */
template <typename Draw>
std::vector<unsigned char> DrawFrame(bool reference, Draw draw) {
  const int before = gTRGfxBatchDisabled;
  gTRGfxBatchDisabled = reference ? 1 : 0;
  draw();
  int width = 0, height = 0;
  std::vector<unsigned char> frame = TestReadFrame(&width, &height);
  TestEndFrame();
  gTRGfxBatchDisabled = before;
  return frame;
}

/* The cones of mission n's frame as last stepped, with the view on each
   point in turn: the strips one by one against the layer. */
void ExpectViewsLikeTheStrips(int n, const std::vector<std::pair<float, float>> &views,
                              const std::string &name) {
  Mission *m = &gMissions[n - 1];
  for (size_t v = 0; v < views.size(); ++v) {
    m->viewX = views[v].first;
    m->viewY = views[v].second;
    const auto draw = [&] {
      TestBeginFrame();
      TRGfxSetRenderMode(TR_RENDER_NONE); /* the next drawing takes the camera */
      MissionDraw(n);
    };
    const std::vector<unsigned char> strips = DrawFrame(true, draw);
    const std::vector<unsigned char> layer = DrawFrame(false, draw);
    const FrameDifference d = Compare(strips, layer);
    KeepPictures(name + "-view" + std::to_string(v), strips, layer);
    EXPECT_TRUE(WithinTolerance(d)) << name << ", view on (" << views[v].first << ", "
                                    << views[v].second << "): " << Describe(d);
    long lit = 0; /* the view is not empty: the HUD and the ground at least */
    for (size_t p = 0; p < strips.size(); p += 4) lit += strips[p] > 8;
    EXPECT_GT(lit, 10000) << name;
  }
}

/* One frame of mission n's world, not drawn. */
void StepMission(int n) {
  TRFrameRateControllerStart();
  TestBeginFrame();
  TRInputUpdate();
  MissionUpdate(n);
  TestEndFrame();
  TRFrameRateControllerEnd();
}

void WriteFile(const std::string &path, const std::string &text) {
  FILE *file = fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr) << path;
  fputs(text.c_str(), file);
  fclose(file);
}

/* A run folder whose mission 1 is the yard below: 30 x 20 cells, a room
   open to the south, pillars, a wall with a gap; six guards about them
   whose cones the walls cut and which overlap, the last one mission 1's
   target with its long cone. The working folder is its bin/ while the
   object lives. */
struct YardMission {
  std::string root, home;
  YardMission() {
    char cwd[PATH_MAX];
    home = getcwd(cwd, sizeof cwd) ? cwd : ".";
    char real[PATH_MAX];
    const std::string resources = realpath("../Vexlor/resources", real) ? real : "";
    char name[] = "/tmp/vexlor-cones-XXXXXX";
    root = mkdtemp(name) ? name : "";
    const std::string dump = root + "/Vexlor/resources/dump";
    EXPECT_EQ(system(("mkdir -p " + root + "/bin " + dump).c_str()), 0);
    EXPECT_EQ(symlink((resources + "/img").c_str(), (root + "/Vexlor/resources/img").c_str()), 0);
    EXPECT_EQ(symlink((resources + "/audio").c_str(), (root + "/Vexlor/resources/audio").c_str()),
              0);
    const char *art[] = {
        "##############################", "#S...........................#",
        "#............................#", "#...######...................#",
        "#...#....#..........#........#", "#...#....#..........#........#",
        "#...#...............#........#", "#...#.......##......#........#",
        "#...######..##...............#", "#...................#........#",
        "#...................#........#", "#..........########.#........#",
        "#............................#", "#............................#",
        "#.......##...................#", "#.......##...................#",
        "#............................#", "#............................#",
        "#...........................X#", "##############################",
    };
    std::string map = "30 20\n";
    for (const char *row : art)
      for (int c = 0; c < 30; ++c) {
        map += row[c] == '#' ? '1' : row[c] == 'S' ? '2' : row[c] == 'X' ? '8' : '0';
        map += c < 29 ? ' ' : '\n';
      }
    /* each guard walks from its first point toward its second: its facing */
    const float routes[][4] = {
        {1225, 475, 1425, 525}, /* in the open, toward the east wall      */
        {325, 675, 425, 675},   /* in the room, out through its door      */
        {575, 375, 875, 375},   /* along the wall with the gap            */
        {1075, 725, 1275, 725}, /* three cones overlapping ...            */
        {1325, 775, 1125, 775}, /*                                        */
        {1175, 575, 1175, 825}, /*                                        */
        {275, 125, 575, 125},   /* the target, past the pillar            */
    };
    std::string counter = "7\n", data;
    for (const auto &r : routes) {
      counter += "2\n";
      char line[96];
      snprintf(line, sizeof line, "%.0f %.0f\n%.0f %.0f\n", r[0], r[1], r[2], r[3]);
      data += line;
    }
    WriteFile(dump + "/MapData.txt", map);
    WriteFile(dump + "/EnemyCounterData.txt", counter);
    WriteFile(dump + "/EnemyData.txt", data);
    EXPECT_EQ(chdir((root + "/bin").c_str()), 0);
  }
  ~YardMission() {
    EXPECT_EQ(chdir(home.c_str()), 0);
    EXPECT_EQ(system(("rm -rf " + root).c_str()), 0);
  }
};

/* The views of the yard: on each guard and between the overlapping ones. */
const std::vector<std::pair<float, float>> YARD_VIEWS = {
    {1225, 475}, {400, 675}, {700, 400}, {1200, 700}, {500, 200}};

class ConeLayerYard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
    TestReleaseAllKeys();
    yard = new YardMission();
    MissionLoad(1);
    MissionInit(1);
    StepMission(1);
    ASSERT_EQ(gMissions[0].enemyCount, 7);
  }
  void TearDown() override {
    MissionFree();
    MissionUnload(1);
    delete yard;
    gGameStateNext = GS_SPLASH;
    gGameExitStatus = 0;
  }
  YardMission *yard = nullptr;
};

TEST_F(ConeLayerYard, CutByWallsAndOverlappingTheLayerLooksAsTheStrips) {
  ExpectViewsLikeTheStrips(1, YARD_VIEWS, "yard");
  for (int f = 0; f < 120; ++f) StepMission(1); /* the guards have walked and turned */
  ExpectViewsLikeTheStrips(1, YARD_VIEWS, "yard-later");
}

TEST_F(ConeLayerYard, ALayerOfTheWrongShapeIsCaught) {
  Mission *m = &gMissions[0];
  const struct {
    const char *what;
    void (*spoil)(VisionCone *);
  } errors[] = {
      {"rays 4 % short",
       [](VisionCone *c) {
         for (float &length : c->rayLengths) length *= 0.96f;
       }},
      {"the fan turned by 2 degrees",
       [](VisionCone *c) {
         const float a = 2.0f * 3.14159265f / 180.0f;
         const float fx = c->facingX, fy = c->facingY;
         c->facingX = fx * std::cos(a) - fy * std::sin(a);
         c->facingY = fx * std::sin(a) + fy * std::cos(a);
       }},
      {"a fan 3 degrees narrower", [](VisionCone *c) { c->shape.halfAngle -= 0.0262f; }},
  };
  m->viewX = 1200;
  m->viewY = 650;
  const auto draw = [&] {
    TestBeginFrame();
    TRGfxSetRenderMode(TR_RENDER_NONE);
    MissionDraw(1);
  };
  const std::vector<unsigned char> strips = DrawFrame(true, draw);
  EXPECT_TRUE(WithinTolerance(Compare(strips, DrawFrame(false, draw))));
  for (const auto &e : errors) {
    std::vector<VisionCone> kept;
    for (int i = 0; i < m->enemyCount; ++i) {
      kept.push_back(m->enemies[i].cone);
      e.spoil(&m->enemies[i].cone);
    }
    /* the reference of the true cones, the layer of the spoilt ones */
    const FrameDifference d = Compare(strips, DrawFrame(false, draw));
    for (int i = 0; i < m->enemyCount; ++i) m->enemies[i].cone = kept[(size_t)i];
    EXPECT_FALSE(WithinTolerance(d)) << e.what << " passed: " << Describe(d);
  }
}

/* Every shipped mission, the view on each guard in turn, as the mission
   draws its frame: at the start and after 300 frames of the patrols. */
TEST(ConeLayerMissions, EveryShippedMissionLooksAsWithTheStrips) {
  ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
  TestReleaseAllKeys();
  for (int n = 1; n <= MISSION_COUNT; ++n) {
    MissionLoad(n);
    MissionInit(n);
    const Mission *m = &gMissions[n - 1];
    ASSERT_GT(m->enemyCount, 0) << "mission " << n;
    for (int later = 0; later < 2; ++later) {
      for (int f = 0; f < (later ? 300 : 1); ++f) StepMission(n);
      std::vector<std::pair<float, float>> views;
      for (int i = 0; i < m->enemyCount; ++i)
        views.push_back({m->enemies[i].object.x, m->enemies[i].object.y});
      ExpectViewsLikeTheStrips(n, views,
                               "mission" + std::to_string(n) + (later ? "-later" : "-start"));
    }
    MissionFree();
    MissionUnload(n);
  }
  gGameStateNext = GS_SPLASH;
  gGameExitStatus = 0;
}

}  // namespace
