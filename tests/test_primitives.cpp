// The immediate debugging primitives: the shape writers fill pending slots
// without counting them, the sphere's segment clamp and result, the line
// drawn at once only by the colour program, the axes, and colour blending.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <math.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "EngineTestSupport.h"
#include "TREngine.h"

namespace {

// The position, colour and texture values that mark a slot as untouched. U and V get values of
// their own because the shape writers must leave them as they found them.
const float SENTINEL_U = 7.0f, SENTINEL_V = 8.0f;
const unsigned int SENTINEL_COLOR = 0x12345678;

// Fills the pending list with recognisable slots and empties its count.
void FillSentinels() {
  TRGfxReset();
  // The whole list is filled, not only the part a shape uses, so that a write past the shape's end
  // shows up in whichever slot it lands.
  for (unsigned int i = 0; i < TR_GFX_VERTEX_MAX; ++i)
    gTRGfxVertexPending[i] = {-1.0f, -2.0f, -3.0f, SENTINEL_COLOR, SENTINEL_U, SENTINEL_V};
}

// Leaves u and v out of the comparison: a shape keeps them, so they match even in a slot it has
// written. Only a changed position or colour tells. The slot must be below TR_GFX_VERTEX_MAX, as
// nothing here checks it.
bool IsSentinel(unsigned int slot) {
  const TRGfxVertex &v = gTRGfxVertexPending[slot];
  return v.x == -1.0f && v.y == -2.0f && v.z == -3.0f && v.color == SENTINEL_COLOR;
}

struct Slot {
  float x, y, z;
  unsigned int color;
};

// Compares from slot 0, where a shape starts when the count is 0. An empty list passes without
// checking anything, so the cone relies on the sentinel check that follows in its test.
void ExpectSlots(const std::vector<Slot> &expected) {
  for (size_t i = 0; i < expected.size(); ++i) {
    const TRGfxVertex &v = gTRGfxVertexPending[i];
    SCOPED_TRACE("slot " + std::to_string(i));
    EXPECT_FLOAT_EQ(v.x, expected[i].x);
    EXPECT_FLOAT_EQ(v.y, expected[i].y);
    EXPECT_FLOAT_EQ(v.z, expected[i].z);
    EXPECT_EQ(v.color, expected[i].color);
  }
}

TEST(PrimitiveShapes, WriteTheirSlotsKeepTextureCoordinatesAndNeverCount) {
  // The box case is centred on (10, 20, 30) with full sizes 2, 4, 6, so its corners lie half a
  // size away: x 9 or 11, y 18 or 22, z 27 or 33. The first colour goes to the corners at y 22,
  // the second to those at y 18.
  struct Case {
    const char *name;
    std::function<void()> draw;
    std::vector<Slot> slots;
  } cases[] = {
      {"point", [] { TRGfxPoint(1, 2, 3, 0xFF0000FF); }, {{1, 2, 3, 0xFF0000FF}}},
      {"triangle",
       [] { TRGfxTri(1, 2, 3, 0xA, 4, 5, 6, 0xB, 7, 8, 9, 0xC); },
       {{1, 2, 3, 0xA}, {4, 5, 6, 0xB}, {7, 8, 9, 0xC}}},
      {"quad (slots hold vertices 1, 2, 4, 3)",
       [] { TRGfxQuad(1, 1, 0, 0x1, 2, 2, 0, 0x2, 3, 3, 0, 0x3, 4, 4, 0, 0x4); },
       {{1, 1, 0, 0x1}, {2, 2, 0, 0x2}, {4, 4, 0, 0x4}, {3, 3, 0, 0x3}}},
      {"box",
       [] { TRGfxBox(10, 20, 30, 2, 4, 6, 0xC0, 0xC1); },
       {{11, 22, 33, 0xC0},
        {9, 18, 33, 0xC1},
        {11, 18, 33, 0xC1},
        {11, 18, 27, 0xC1},
        {11, 22, 27, 0xC0},
        {9, 22, 27, 0xC0},
        {9, 22, 33, 0xC0},
        {9, 18, 27, 0xC1}}},
      {"cone", [] { TRGfxCone(); }, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FillSentinels();
    c.draw();
    EXPECT_EQ(gTRGfxVertexPendingCount, 0u);
    ExpectSlots(c.slots);
    for (size_t i = 0; i < c.slots.size(); ++i) {
      EXPECT_EQ(gTRGfxVertexPending[i].u, SENTINEL_U);
      EXPECT_EQ(gTRGfxVertexPending[i].v, SENTINEL_V);
    }
    // The slot just after the shape must be untouched. For the cone that is slot 0, which shows
    // that it writes nothing at all.
    EXPECT_TRUE(IsSentinel((unsigned int)c.slots.size())) << "nothing written past the shape";
  }
}

TEST(PrimitiveShapes, BoxHasAllEightCornersColouredTopAndBottom) {
  FillSentinels();
  TRGfxBox(0, 0, 0, 2, 2, 2, 0xAAAAAAAA, 0xBBBBBBBB);
  // A set drops repeated positions, so eight entries from eight slots mean that no corner is
  // written twice and none is left out, whatever their order.
  std::set<std::tuple<float, float, float>> corners;
  for (int i = 0; i < 8; ++i) {
    const TRGfxVertex &v = gTRGfxVertexPending[i];
    corners.insert({v.x, v.y, v.z});
    EXPECT_EQ(v.color, v.y > 0 ? 0xAAAAAAAAu : 0xBBBBBBBBu) << "slot " << i;
  }
  EXPECT_EQ(corners.size(), 8u);
}

class PrimitivesOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine());
    TestBeginCleanFrame(TR_BLEND_NONE);
  }
  void TearDown() override { TestEndFrame(); }
};

// Pixels along a window row that are lit.
int LitInRow(int row, int fromX, int toX) {
  int lit = 0;
  for (int x = fromX; x <= toX; ++x) {
    TestPixel p = TestReadPixel(x, row);
    if (p.r + p.g + p.b > 60) ++lit;
  }
  return lit;
}

// A mesh takes only counted vertices. A point alone therefore gives a mesh that exists but has no
// vertices, although slot 0 has been written.
TEST_F(PrimitivesOnScreen, PointLeavesTheCountSoTheNextMeshIsEmpty) {
  TRGfxReset();
  TRGfxPoint(5, 6, 0, 0xFFFFFFFF);
  EXPECT_EQ(gTRGfxVertexPendingCount, 0u);
  TRGfxVertexList *mesh = TRGfxMeshEnd();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount, 0u);
  TRGfxMeshFree(mesh);

  // Slots written over counted vertices are what the mesh takes.
  TRGfxTriAdd(0, 0, 0xFF00FF00, 0, 0, 1, 0, 0xFF00FF00, 1, 0, 0, 1, 0xFF00FF00, 0, 1);
  // The three counted vertices do not move the point along to slot 3: it goes over slot 0, so the
  // mesh's first vertex is at (5, 6) instead of (0, 0).
  TRGfxPoint(5, 6, 0, 0xFFFF0000);
  EXPECT_EQ(gTRGfxVertexPendingCount, 3u);
  mesh = TRGfxMeshEnd();
  ASSERT_EQ(mesh->vertexCount, 3u);
  float first[3] = {0, 0, 0};
  glBindBuffer(GL_ARRAY_BUFFER, mesh->bufferNames[0]);
  glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof first, first);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  EXPECT_EQ(first[0], 5.0f);
  EXPECT_EQ(first[1], 6.0f);
  TRGfxMeshFree(mesh);
}

// The segment count n is held between 4 and 32 and the result is n / 4 rounded down, so 31 gives
// 7. The largest unsigned value must clamp to 32; read as a signed number it would be -1 and end
// up at 4.
TEST(PrimitiveSphere, ClampsItsSegmentsAndReturnsAQuarter) {
  struct Case {
    unsigned int segments, n;
    int q;
  } cases[] = {
      {0, 4, 1},
      {2, 4, 1},
      {3, 4, 1},
      {4, 4, 1},
      {5, 5, 1},
      {8, 8, 2},
      {31, 31, 7},
      {32, 32, 8},
      {33, 32, 8},
      {100, 32, 8},
      {0xFFFFFFFFu, 32, 8},
  };
  const float cx = 10, cy = -20, cz = 5, radius = 3;
  for (const Case &c : cases) {
    SCOPED_TRACE("segments " + std::to_string(c.segments));
    FillSentinels();
    EXPECT_EQ(TRGfxSphere(cx, cy, cz, radius, 0xFF000000, 0xFFFFFFFF, c.segments), c.q);
    // With 8 segments q is 2, which makes 4 bands of 18 slots: 72 written, and slot 72 is the
    // first that must still be a sentinel.
    unsigned int written = 2 * c.q * 2 * (c.n + 1);
    EXPECT_EQ(gTRGfxVertexPendingCount, 0u);
    EXPECT_TRUE(IsSentinel(written)) << "exactly 2q bands of 2(n+1) slots";
    for (unsigned int i = 0; i < written; ++i) {
      const TRGfxVertex &v = gTRGfxVertexPending[i];
      float d = sqrtf((v.x - cx) * (v.x - cx) + (v.y - cy) * (v.y - cy) + (v.z - cz) * (v.z - cz));
      ASSERT_NEAR(d, radius, 1e-4) << "slot " << i << " on the sphere";
      ASSERT_EQ(v.u, SENTINEL_U);
    }
    // The first slot: upper point of the southernmost band at longitude 0;
    // the second: the south pole, in c1; the equator's points are in c0.
    float g = 3.1415925f / (2 * c.q);
    // g is the height of one band as an angle, the half circle from pole to pole split into 2q.
    // For q = 2 it is 45 degrees, so the lowest band's upper edge is at -45 degrees; for q = 1 it
    // is the equator itself.
    EXPECT_NEAR(gTRGfxVertexPending[0].y, cy + radius * sinf((1 - c.q) * g), 1e-5);
    EXPECT_NEAR(gTRGfxVertexPending[0].x, cx, 1e-5);
    EXPECT_NEAR(gTRGfxVertexPending[1].y, cy - radius, 1e-5);
    EXPECT_EQ(gTRGfxVertexPending[1].color, 0xFFFFFFFFu);
    // Skips the q bands south of the equator. Within a band the upper and lower points alternate,
    // so the odd slot after this start is a lower point, on the equator. For n = 8 that is slot 36
    // + 1.
    unsigned int equatorBand = (unsigned int)c.q * 2 * (c.n + 1);  // band i = 0
    EXPECT_EQ(gTRGfxVertexPending[equatorBand + 1].color, 0xFF000000u);
    EXPECT_NEAR(gTRGfxVertexPending[equatorBand + 1].y, cy, 1e-5);
  }
}

TEST(PrimitiveSphere, NoSegmentCountWritesMoreThan1056Slots) {
  // The comment of the shape writers promises that no shape can write past
  // the list; the largest sphere is what bounds it.
  unsigned int most = 0;
  std::vector<unsigned int> counts;
  for (unsigned int n = 0; n <= 100; ++n) counts.push_back(n);
  // Huge counts, including those with the top bit set, must not get past the clamp. At the limit n
  // = 32 and q = 8, so 16 bands of 66 slots make the 1056 expected below.
  for (unsigned int n : {1000u, 65536u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) counts.push_back(n);
  for (unsigned int segments : counts) {
    FillSentinels();
    TRGfxSphere(0, 0, 0, 1, 0xFF000000, 0xFFFFFFFF, segments);
    unsigned int written = 0;
    // Finds the last changed slot rather than counting changed ones, so a gap would not hide a far
    // write. A sphere of radius 1 round the origin never reaches y = -2, so no written slot can
    // pass for a sentinel.
    for (unsigned int i = 0; i < TR_GFX_VERTEX_MAX; ++i)
      if (!IsSentinel(i)) written = i + 1;
    most = std::max(most, written);
  }
  EXPECT_EQ(most, 1056u);
}

TEST_F(PrimitivesOnScreen, LineDrawsOnlyInColourMode) {
  struct Case {
    int mode;
    bool drawn;
  } cases[] = {{TR_RENDER_COLOR, true}, {TR_RENDER_TEXTURE, false}, {TR_RENDER_NONE, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    TestBeginFrame();
    TRGfxSetRenderMode(c.mode);
    TRGfxSetPosition(0, 100);  // the world matrix applies
    // World y is 100 + 0.5 and the screen centre is row 360 with y upwards, so the line runs
    // through the middle of row 259, from x 340 to 940. The half unit keeps it off the edge
    // between two rows.
    TRGfxLine(-300, 0.5f, 0, 1, 0, 0, 1, 300, 0.5f, 0, 0, 0, 1, 1);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    EXPECT_EQ(Shader::renderMode, c.mode);
    int lit = LitInRow(259, 340, 940);
    if (c.drawn) {
      EXPECT_GT(lit, 580);
      // Both samples lie 20 pixels in from an end, about 3% of the 600 pixel line, so the colour
      // of the far end has hardly mixed in yet.
      TestPixel left = TestReadPixel(360, 259), right = TestReadPixel(920, 259);
      EXPECT_GT(left.r, 200);
      EXPECT_LT(left.b, 40);
      EXPECT_GT(right.b, 200);
      EXPECT_LT(right.r, 40);
    } else {
      EXPECT_EQ(lit, 0);
    }
    // Row 359 is where the line would fall if its own y of 0.5 were used without the position set
    // above.
    EXPECT_EQ(LitInRow(359, 340, 940), 0) << "only where the world matrix puts it";
    // The line must leave no buffer bound and attributes 0 to 3 switched off, whether it was drawn
    // or not, so that later drawing does not pick up its state.
    GLint buffer = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
    EXPECT_EQ(buffer, 0);
    for (GLuint a = 0; a < 4; ++a) {
      GLint enabled = 1;
      glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
      EXPECT_EQ(enabled, 0) << "attribute " << a;
    }
    // Mode and position outlast a case, so they are put back before the next one.
    TRGfxSetRenderMode(TR_RENDER_COLOR);
    TRGfxSetPosition(0, 0);
  }
}

TestPixel Brighter(TestPixel a, TestPixel b) { return a.r + a.g + a.b >= b.r + b.g + b.b ? a : b; }

TEST_F(PrimitivesOnScreen, AxisDrawsRedXAndGreenYAndWritesItsSphere) {
  FillSentinels();
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  TRGfxAxis(100);  // lines 80 long, sphere of radius 10 and 8 segments
  EXPECT_EQ(gTRGfxVertexPendingCount, 0u);
  // The sphere of 8 segments fills 4 bands of 18 slots, so slot 71 is its last and slot 72 must be
  // untouched.
  EXPECT_FALSE(IsSentinel(2 * 2 * 2 * 9 - 1));
  EXPECT_TRUE(IsSentinel(2 * 2 * 2 * 9));
  EXPECT_NEAR(gTRGfxVertexPending[1].y, -10.0f, 1e-5) << "radius 0.1 x scale";
  EXPECT_EQ(gTRGfxVertexPending[1].color, 0xFFFFFFFFu);
  // The axes run along pixel edges, so either neighbouring row or column.
  TestPixel x = Brighter(TestReadPixel(640 + 60, 359), TestReadPixel(640 + 60, 360));
  TestPixel y = Brighter(TestReadPixel(639, 360 - 60), TestReadPixel(640, 360 - 60));
  EXPECT_GT(x.r, 200);
  EXPECT_LT(x.g, 40);
  EXPECT_GT(y.g, 200);
  EXPECT_LT(y.r, 40);
  // Looks from 90 to 200 pixels right of the centre, leaving 10 pixels to spare after the line's
  // end, and in both rows that the axis could fall in.
  EXPECT_EQ(LitInRow(359, 640 + 90, 640 + 200) + LitInRow(360, 640 + 90, 640 + 200), 0)
      << "the x axis ends at 80";
}

TEST(PrimitiveColours, InterpolateLinearlyWithClampedT) {
  struct Case {
    unsigned int c0, c1;
    float t;
    unsigned int expected;
  } cases[] = {
      {0xFF000000, 0xFFFFFFFF, 0.0f, 0xFF000000},   {0xFF000000, 0xFFFFFFFF, 1.0f, 0xFFFFFFFF},
      {0xFF000000, 0xFFFFFFFF, 0.5f, 0xFF808080},   {0x00FF8040, 0xFF0000C0, 0.25f, 0x40BF6060},
      {0x11223344, 0x55667788, -3.0f, 0x11223344},  {0x11223344, 0x55667788, 7.0f, 0x55667788},
      {0x11223344, 0x55667788, NAN, 0x11223344},    {0xFFFFFFFF, 0x00000000, 0.999f, 0x00000000},
      {0xFFFFFFFF, 0x00000000, 0.001f, 0xFFFFFFFF},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TRGfxColInterp(c.c0, c.c1, c.t), c.expected)
        << std::hex << c.c0 << " -> " << c.c1 << " at " << c.t;
}

}  // namespace
