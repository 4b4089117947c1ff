/*******************************************************************************
 * ConeLayer.cpp - Vexlor: a guard's vision cone drawn as one layer
 *
 * Owns:   the strips' picture as the layer reads it (each texel's colour and
 *         alpha, learnt once per texture), the light of an open fan at the
 *         distances of the mesh (worked out once per shape), the mesh's
 *         lines and corners of the cone being drawn, the vertex lists.
 * Needs:  ConeLayer, Vision (ConeRayDirection, the strips' width), GameObject
 *         (the strips' transparency, SpriteMayShow), TREngine
 *         (TRGfxTextureReadPixels, TRGfxTextureSerial, TRGfxDrawVertexArrays,
 *         render state).
 * Sections: the strips' picture, the light at a point, the mesh's lines, the
 *           corners, the triangles, drawing.
 *
 * A strip j is the rectangle 0 <= x <= len_j, |y| <= 3.5 in the frame of its
 * ray (x along the ray from the guard, y across it), its texture coordinate
 * u = x / len_j along it and v = 0.5 - y / 7 across, sampled nearest. Drawn
 * in the order of the rays, strip after strip, each blends its texel's
 * colour at 0.2 of its alpha over what lies below; what they leave over the
 * floor is one colour at one alpha, which is what a corner of the mesh
 * carries. Between corners the renderer interpolates: the faint stripes of
 * the overlaps (a strip more or less, a few levels a channel) are smoothed
 * to their mean, which a player cannot see and the pixel comparison of the
 * tests bounds.
 ******************************************************************************/
#include "enemies/ConeLayer.h"

#include <math.h>
#include <string.h>

#include <initializer_list>

#include "TREngine.h"
#include "enemies/Vision.h"
#include "shell/GameObject.h"

/* ---- the strips' picture ------------------------------------------------------ */

/* The largest picture the layer reads (the game's is 64 x 8). */
constexpr int CONE_PICTURE_MAX_TEXELS = 64 * 64;

struct StripPicture {
  unsigned long serial; /* TRGfxTextureSerial of the texture read (0: none yet) */
  bool usable;
  int width, height;
  float alpha[CONE_PICTURE_MAX_TEXELS];     /* the texel's alpha times the strips' transparency */
  float colour[CONE_PICTURE_MAX_TEXELS][3]; /* its colour, 0 to 1                               */
};
static StripPicture sPicture;
static unsigned char sPixels[CONE_PICTURE_MAX_TEXELS * 4];

/* The texel table of the cone's picture, read when a texture not read
   before comes (a load's first draw); false when it cannot be read. */
static bool LearnPicture(const TRGfxTexture *texture) {
  const unsigned long serial = TRGfxTextureSerial(texture);
  if (serial == 0) return false;
  if (serial == sPicture.serial) return sPicture.usable;
  sPicture.serial = serial;
  sPicture.usable = false;
  int width = 0, height = 0;
  if (!TRGfxTextureReadPixels(texture, sPixels, (int)sizeof sPixels, &width, &height)) return false;
  for (int t = 0; t < width * height; ++t) {
    sPicture.alpha[t] = (float)sPixels[t * 4 + 3] / 255.0f * SPRITE_SEGMENT_TRANSPARENCY;
    for (int c = 0; c < 3; ++c) sPicture.colour[t][c] = (float)sPixels[t * 4 + c] / 255.0f;
  }
  sPicture.width = width;
  sPicture.height = height;
  sPicture.usable = true;
  return true;
}

/* ---- the light at a point -------------------------------------------------------- */

/* The rays of the cone being drawn: directions and lengths. */
struct ConeRays {
  float dx[ENEMY_RAY_COUNT], dy[ENEMY_RAY_COUNT];
  float length[ENEMY_RAY_COUNT];
};

/* What strips leave over the floor: the share of the floor still showing
   (transmit) and the colour they add, already weighted (r, g, b). */
struct Light {
  float transmit, r, g, b;
};

constexpr float CONE_HALF_WIDTH = VISION_STRIP_WIDTH * 0.5f;
/* The most strips either side of a point's ray looked at: farther ones only
   reach points within about 10 units of the guard, under its body. */
constexpr int CONE_STRIPS_EITHER_SIDE = 40;

/* Blends strips first .. last over (px, py) (from the guard) in drawing
   order into *light. */
static void AddStrips(const ConeRays *rays, float px, float py, int first, int last, Light *light) {
  const int w = sPicture.width, h = sPicture.height;
  for (int j = first; j <= last; ++j) {
    const float length = rays->length[j];
    const float x = px * rays->dx[j] + py * rays->dy[j];
    if (!(x >= 0.0f && x < length)) continue;
    const float y = py * rays->dx[j] - px * rays->dy[j];
    if (fabsf(y) > CONE_HALF_WIDTH) continue;
    int column = (int)(x / length * (float)w);
    int row = (int)((0.5f - y / VISION_STRIP_WIDTH) * (float)h);
    if (column > w - 1) column = w - 1;
    if (row < 0) row = 0;
    if (row > h - 1) row = h - 1;
    const int t = row * w + column;
    const float a = sPicture.alpha[t], keep = 1.0f - a;
    light->transmit *= keep;
    light->r = light->r * keep + sPicture.colour[t][0] * a;
    light->g = light->g * keep + sPicture.colour[t][1] * a;
    light->b = light->b * keep + sPicture.colour[t][2] * a;
  }
}

/* The strips either side of ray i that can cover a point r from the guard
   (those whose rays pass within a half strip's width of it). */
static void StripsNear(int i, float r, float step, int *first, int *last) {
  int reach = CONE_STRIPS_EITHER_SIDE;
  if (r > CONE_HALF_WIDTH + 0.5f) {
    const float angle = asinf((CONE_HALF_WIDTH + 0.5f) / r);
    const int n = (int)(angle / step) + 2;
    if (n < reach) reach = n;
  }
  *first = i - reach < 0 ? 0 : i - reach;
  *last = i + reach > ENEMY_RAY_COUNT - 1 ? ENEMY_RAY_COUNT - 1 : i + reach;
}

/* ---- the mesh's lines ---------------------------------------------------------------
 * A line runs out from the guard along ray i, moved sideways by offset
 * (the bands beside the outer rays). Its corners lie at the distances of
 * CONE_DISTANCES short of its ray's length, and at that length. */

constexpr float CONE_DISTANCES[] = {0,  4,   8,   12,  17,  23,  30,  40,  52, 68,
                                    90, 120, 160, 210, 270, 340, 420, 520, 650};
constexpr int CONE_DISTANCE_COUNT = (int)(sizeof CONE_DISTANCES / sizeof CONE_DISTANCES[0]);
/* Short of its end, a line has a corner where the light starts to fall off
   toward the wall it ends on: from about a half strip's width off the wall
   the strips on the wall's side of a point end before it. Along the ray
   that lies CONE_END_RAMP / sin (the angle the ray meets the wall at) from
   the end, at most CONE_END_RAMP_MOST. */
constexpr float CONE_END_RAMP = CONE_HALF_WIDTH;
constexpr float CONE_END_RAMP_MOST = 40.0f;
constexpr int CONE_CORNERS_A_LINE = CONE_DISTANCE_COUNT + 3;
/* Every ray near the sides and around a cut is a line; elsewhere every
   CONE_LINE_STEP-th. */
constexpr int CONE_LINE_STEP = 8;
constexpr int CONE_SIDE_RAYS = 8;
constexpr int CONE_CUT_RAYS = 3;
constexpr int CONE_LINE_MAX = ENEMY_RAY_COUNT + 4;

struct ConeLine {
  int ray;
  float offset; /* sideways, outward from the fan (0 on a ray)  */
  float ox, oy; /* the offset as a vector                       */
};

/* Rays whose end does not lie on the straight line through its
   neighbours' ends: a wall's corner, the end of a wall. */
static bool EndBends(const ConeRays *rays, int i) {
  if (i <= 0 || i >= ENEMY_RAY_COUNT - 1) return false;
  const float ex = rays->dx[i] * rays->length[i], ey = rays->dy[i] * rays->length[i];
  const float mx =
      0.5f * (rays->dx[i - 1] * rays->length[i - 1] + rays->dx[i + 1] * rays->length[i + 1]);
  const float my =
      0.5f * (rays->dy[i - 1] * rays->length[i - 1] + rays->dy[i + 1] * rays->length[i + 1]);
  return (ex - mx) * (ex - mx) + (ey - my) * (ey - my) > 0.25f;
}

/* The lines of the cone's mesh, from the outer band beside ray 0 to the
   outer band beside the last ray. Returns their count. */
static int ChooseLines(const ConeRays *rays, ConeLine *lines) {
  bool wanted[ENEMY_RAY_COUNT] = {};
  for (int i = 0; i < ENEMY_RAY_COUNT; ++i) {
    if (i < CONE_SIDE_RAYS || i >= ENEMY_RAY_COUNT - CONE_SIDE_RAYS || i % CONE_LINE_STEP == 0)
      wanted[i] = true;
    if (EndBends(rays, i))
      for (int k = i - CONE_CUT_RAYS; k <= i + CONE_CUT_RAYS; ++k)
        if (k >= 0 && k < ENEMY_RAY_COUNT) wanted[k] = true;
  }
  int count = 0;
  const int last = ENEMY_RAY_COUNT - 1;
  /* outward beside ray 0 is its direction turned a quarter clockwise,
     beside the last ray a quarter the other way */
  for (float offset : {CONE_HALF_WIDTH, CONE_HALF_WIDTH * 0.5f})
    lines[count++] = {0, offset, rays->dy[0] * offset, -rays->dx[0] * offset};
  for (int i = 0; i < ENEMY_RAY_COUNT; ++i)
    if (wanted[i]) lines[count++] = {i, 0.0f, 0.0f, 0.0f};
  for (float offset : {CONE_HALF_WIDTH * 0.5f, CONE_HALF_WIDTH})
    lines[count++] = {last, offset, -rays->dy[last] * offset, rays->dx[last] * offset};
  return count;
}

/* ---- the corners ---------------------------------------------------------------------- */

struct Corner {
  float x, y; /* from the guard */
  float r;    /* along its line */
  float colour[4];
};

/* The light of an open fan (every ray its full reach) along a ray far from
   the sides, at each of CONE_DISTANCES: the same for every such ray of
   every guard of one shape, so worked out once. */
struct OpenFanLight {
  unsigned long serial;
  float reach, halfAngle;
  Light light[CONE_DISTANCE_COUNT];
};
static OpenFanLight sOpenFan[2];
static ConeRays sOpenRays;

/* Points across one ray's step at which a corner's light is taken. */
constexpr int CONE_SAMPLES = 6;

/* The light at a corner r out along ray i: the mean of the stripes the
   overlaps make, the strips near it blended at CONE_SAMPLES points spread
   evenly over the step from half a step before the ray to half after. */
static Light LightAlongRay(const ConeRays *rays, int i, float r, float step) {
  int first, last;
  StripsNear(i, r, step, &first, &last);
  Light total = {0.0f, 0.0f, 0.0f, 0.0f};
  const float share = 1.0f / (float)CONE_SAMPLES;
  for (int n = 0; n < CONE_SAMPLES; ++n) {
    const float a = step * (((float)n + 0.5f) * share - 0.5f);
    const float c = cosf(a), s = sinf(a);
    const float dx = rays->dx[i] * c - rays->dy[i] * s;
    const float dy = rays->dy[i] * c + rays->dx[i] * s;
    Light light = {1.0f, 0.0f, 0.0f, 0.0f};
    AddStrips(rays, dx * r, dy * r, first, last, &light);
    total.transmit += share * light.transmit;
    total.r += share * light.r;
    total.g += share * light.g;
    total.b += share * light.b;
  }
  return total;
}

/* The open fan's light for the cone's shape, made when first asked. */
static const OpenFanLight *OpenFan(const ConeShape *shape, float step) {
  for (OpenFanLight &fan : sOpenFan)
    if (fan.serial == sPicture.serial && fan.reach == shape->reach &&
        fan.halfAngle == shape->halfAngle)
      return &fan;
  OpenFanLight *fan = &sOpenFan[0];
  if (sOpenFan[0].serial != 0) {
    sOpenFan[0] = sOpenFan[1]; /* the older one goes */
    fan = &sOpenFan[1];
  }
  fan->serial = sPicture.serial;
  fan->reach = shape->reach;
  fan->halfAngle = shape->halfAngle;
  for (int i = 0; i < ENEMY_RAY_COUNT; ++i) {
    const float a = ConeRayAngle(shape, i);
    sOpenRays.dx[i] = cosf(a);
    sOpenRays.dy[i] = sinf(a);
    sOpenRays.length[i] = shape->reach;
  }
  for (int k = 0; k < CONE_DISTANCE_COUNT; ++k)
    fan->light[k] = LightAlongRay(&sOpenRays, ENEMY_RAY_COUNT / 2, CONE_DISTANCES[k], step);
  return fan;
}

/* A corner's colour from the light there: the colour the strips add over
   the share they cover. */
static void SetColour(Corner *corner, const Light &light) {
  const float alpha = 1.0f - light.transmit;
  corner->colour[3] = alpha;
  if (alpha > 0.0f) {
    corner->colour[0] = light.r / alpha;
    corner->colour[1] = light.g / alpha;
    corner->colour[2] = light.b / alpha;
  } else {
    corner->colour[0] = corner->colour[1] = corner->colour[2] = 1.0f;
  }
}

static ConeLine sLines[CONE_LINE_MAX];
static Corner sCorners[CONE_LINE_MAX][CONE_CORNERS_A_LINE];
static int sShortRaysBefore[ENEMY_RAY_COUNT + 1]; /* rays short of the reach below each index */

/* How far before its end along ray i the light starts to fall off: the
   wall's face taken through the neighbouring rays' ends. */
static float RampBeforeEnd(const ConeRays *rays, int i) {
  const int a = i > 0 ? i - 1 : i, b = i < ENEMY_RAY_COUNT - 1 ? i + 1 : i;
  const float tx = rays->dx[b] * rays->length[b] - rays->dx[a] * rays->length[a];
  const float ty = rays->dy[b] * rays->length[b] - rays->dy[a] * rays->length[a];
  const float t = sqrtf(tx * tx + ty * ty);
  if (!(t > 0.0f)) return CONE_END_RAMP;
  const float sine = fabsf(rays->dx[i] * ty - rays->dy[i] * tx) / t;
  if (sine * CONE_END_RAMP_MOST <= CONE_END_RAMP) return CONE_END_RAMP_MOST;
  return CONE_END_RAMP / sine;
}

/* Every corner of every line. A corner on a ray far enough from the sides
   whose near strips all reach the full length takes the open fan's light;
   the others are worked out. */
static void PlaceCorners(const ConeRays *rays, const ConeShape *shape, int lineCount, float step) {
  const OpenFanLight *fan = OpenFan(shape, step);
  sShortRaysBefore[0] = 0;
  for (int i = 0; i < ENEMY_RAY_COUNT; ++i)
    sShortRaysBefore[i + 1] = sShortRaysBefore[i] + (rays->length[i] < shape->reach ? 1 : 0);
  for (int l = 0; l < lineCount; ++l) {
    const ConeLine &line = sLines[l];
    const int i = line.ray;
    const float length = rays->length[i];
    const float ramp = RampBeforeEnd(rays, i);
    const float rampStart = length - 2.0f * ramp, rampMiddle = length - ramp;
    for (int k = 0; k < CONE_CORNERS_A_LINE; ++k) {
      Corner *corner = &sCorners[l][k];
      const float previous = k > 0 ? sCorners[l][k - 1].r : -1.0f;
      float r = k < CONE_DISTANCE_COUNT ? CONE_DISTANCES[k] : length;
      if (r >= rampStart) {
        if (previous < rampStart && rampStart > 0.0f) r = rampStart;
        else if (previous < rampMiddle && rampMiddle > 0.0f) r = rampMiddle;
        else r = length;
      }
      const bool end = r == length;
      if (r == previous) {
        *corner = sCorners[l][k - 1]; /* the line has ended: the same corner again */
        continue;
      }
      corner->r = r;
      corner->x = rays->dx[i] * r + line.ox;
      corner->y = rays->dy[i] * r + line.oy;
      /* the light just inside the strips' ends and outer edges */
      const float inside = end ? r - 0.02f : r;
      int first, last;
      StripsNear(i, inside, step, &first, &last);
      if (line.offset == 0.0f) {
        const bool open = !end && k < CONE_DISTANCE_COUNT && r == CONE_DISTANCES[k] && first > 0 &&
                          last < ENEMY_RAY_COUNT - 1 &&
                          sShortRaysBefore[last + 1] == sShortRaysBefore[first];
        SetColour(corner, open ? fan->light[k] : LightAlongRay(rays, i, inside, step));
      } else {
        const float scale = (line.offset - 0.01f) / line.offset;
        Light light = {1.0f, 0.0f, 0.0f, 0.0f};
        AddStrips(rays, rays->dx[i] * inside + line.ox * scale,
                  rays->dy[i] * inside + line.oy * scale, first, last, &light);
        SetColour(corner, light);
      }
    }
  }
}

/* ---- the triangles ----------------------------------------------------------------------- */

constexpr int CONE_VERTEX_MAX = (CONE_LINE_MAX - 1) * CONE_DISTANCE_COUNT * 6;
static float sPositions[CONE_VERTEX_MAX * 3];
static float sColours[CONE_VERTEX_MAX * 4];
static float sCoordinates[CONE_VERTEX_MAX * 2]; /* unused by the colour program: zeros */

/* Appends one corner, placed from the guard at (ex, ey). */
static void AddVertex(const Corner &corner, float ex, float ey, int *count) {
  float *p = &sPositions[*count * 3];
  p[0] = ex + corner.x;
  p[1] = ey + corner.y;
  p[2] = 0.0f;
  memcpy(&sColours[*count * 4], corner.colour, sizeof corner.colour);
  *count += 1;
}

/* Two corners in the same place (a line ended, the lines' common start). */
static bool Same(const Corner &a, const Corner &b) { return a.x == b.x && a.y == b.y; }

/* The triangles between each line and the next, corner k to k + 1 of both;
   those of no area left out. Returns the vertices written. */
static int BuildTriangles(int lineCount, float ex, float ey) {
  int count = 0;
  for (int l = 0; l + 1 < lineCount; ++l) {
    const Corner *a = sCorners[l], *b = sCorners[l + 1];
    for (int k = 0; k + 1 < CONE_CORNERS_A_LINE; ++k) {
      const bool aEnded = Same(a[k], a[k + 1]), bEnded = Same(b[k], b[k + 1]);
      if (aEnded && bEnded) continue;
      if (!Same(a[k], b[k]) && !bEnded) {
        AddVertex(a[k], ex, ey, &count);
        AddVertex(b[k], ex, ey, &count);
        AddVertex(b[k + 1], ex, ey, &count);
      }
      if (!aEnded && !Same(a[k + 1], b[k + 1])) {
        AddVertex(a[k], ex, ey, &count);
        AddVertex(b[k + 1], ex, ey, &count);
        AddVertex(a[k + 1], ex, ey, &count);
      }
    }
  }
  return count;
}

/* ---- drawing ---------------------------------------------------------------------------- */

static ConeRays sRays;

bool DrawConeLayer(const VisionCone *cone) {
  const Archetype *archetype = cone->object.archetype;
  if (!archetype || !archetype->texture || !LearnPicture(archetype->texture)) return false;
  /* the fan's box, as a sprite's, against the screen */
  const float reach = cone->shape.reach + VISION_STRIP_WIDTH;
  TRMtx33 box;
  RotationFromFacing(&box, 1.0f, 0.0f);
  BuildTurnedTransform(&box, &box, 2.0f * reach, 2.0f * reach, cone->originX, cone->originY);
  if (!SpriteMayShow(&box)) return true;

  for (int i = 0; i < ENEMY_RAY_COUNT; ++i) {
    ConeRayDirection(cone, i, &sRays.dx[i], &sRays.dy[i]);
    sRays.length[i] = cone->rayLengths[i];
  }
  const float step = 2.0f * cone->shape.halfAngle / (float)(ENEMY_RAY_COUNT - 1);
  const int lineCount = ChooseLines(&sRays, sLines);
  PlaceCorners(&sRays, &cone->shape, lineCount, step);
  const int vertices = BuildTriangles(lineCount, cone->originX, cone->originY);

  TRGfxSetBlendMode(TR_BLEND_ALPHA);
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  TRGfxSetPosition(0.0f, 0.0f);
  TRGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
  TRGfxSetTransparency(1.0f);
  TRGfxDrawVertexArrays(sPositions, sColours, sCoordinates, (unsigned int)vertices,
                        TR_DRAW_TRIANGLES);
  /* the world matrix as after the last strip */
  TRGfxSetTransform(&cone->rayTransforms[ENEMY_RAY_COUNT - 1]);
  return true;
}
