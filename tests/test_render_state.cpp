// The render core's remembered state against a model of the pipeline: a
// frame of many sprites with every kind of state change between draws (both
// programs, transforms, tints, transparency, blend colour and modes, texture
// offsets, texture and mesh changes, setters without a program, a camera
// move before and after a re-bind, freed and rebuilt meshes and textures) is
// drawn by the engine and computed by the model, and the pixels must agree;
// then the calls a run of sprites costs. The tracker's record of the OpenGL
// state agrees with OpenGL after the frame.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <math.h>

#include <vector>

#include "EngineTestSupport.h"
#include "TREngine.h"

namespace {

const int W = 1280, H = 720, STEP = 5; /* the model looks at every 5th pixel */

struct Colour {
  float r, g, b, a;
};

struct Picture {
  int w, h;
  std::vector<unsigned char> rgba;
  TRGfxTexture *texture;
};

struct Quad {
  Colour colour; /* every vertex's colour */
  float span;    /* U span */
  TRGfxVertexList *mesh;
};

/* What one program holds, as the setters define it. */
struct Program {
  Colour tint, blendColour;
  float transparency;
  float offsetU, offsetV;
  TRMtx33 world;
  float camX, camY; /* the camera at the program's last bind */
};

/* One probe pixel of the model's frame; unsure once an edge of a quad or a
   texel came too close to it to tell. */
struct Probe {
  int x, y;
  float r, g, b;
  bool sure;
};

/* Drives the engine and the model with the same calls. */
class Both {
 public:
  explicit Both(int blendMode) : blend_(blendMode) {
    TestBeginCleanFrame(blendMode);
    for (Program &p : programs_) {
      p.tint = {1, 1, 1, 1};
      p.blendColour = {0, 0, 0, 0};
      p.transparency = 1;
      p.offsetU = p.offsetV = 0;
      p.world = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
      p.camX = p.camY = 0;
    }
    mode_ = TR_RENDER_TEXTURE; /* the clean frame leaves the texture program bound */
    for (int y = STEP / 2; y < H; y += STEP)
      for (int x = STEP / 2; x < W; x += STEP) probes_.push_back({x, y, 0, 0, 0, true});
  }

  void Mode(int mode) {
    TRGfxSetRenderMode(mode);
    if (mode == mode_) return;
    mode_ = mode;
    if (mode != TR_RENDER_NONE) {
      programs_[mode].camX = camX_;
      programs_[mode].camY = camY_;
    }
  }
  void Blend(int blend) {
    TRGfxSetBlendMode(blend);
    blend_ = blend;
  }
  void Tint(float r, float g, float b, float a) {
    TRGfxSetTintColor(r, g, b, a);
    if (Active()) Active()->tint = {r, g, b, a};
  }
  void Transparency(float alpha) {
    TRGfxSetTransparency(alpha);
    if (Active()) Active()->transparency = alpha;
  }
  void BlendColour(float r, float g, float b, float a) {
    TRGfxSetBlendColor(r, g, b, a);
    if (Active()) Active()->blendColour = {r, g, b, a};
  }
  void Texture(Picture *picture, float u, float v) {
    TRGfxTextureSet(picture->texture, u, v);
    bound_ = picture;
    if (Active() && mode_ == TR_RENDER_TEXTURE) {
      Active()->offsetU = u > 1 ? u - ceilf(u) + 1 : u;
      Active()->offsetV = v > 1 ? v - ceilf(v) + 1 : v;
    }
  }
  /* A transform of scale (sx, sy), then rotation by degrees, then (x, y). */
  void Place(float x, float y, float sx, float sy, float degrees = 0) {
    float a = degrees * 3.14159265f / 180.0f, c = cosf(a), s = sinf(a);
    TRMtx33 m = {{{c * sx, -s * sy, x}, {s * sx, c * sy, y}, {0, 0, 1}}};
    TRGfxSetTransform(&m);
    if (Active()) Active()->world = m;
  }
  void Position(float x, float y) {
    TRGfxSetPosition(x, y);
    if (Active()) Active()->world = {{{1, 0, x}, {0, 1, y}, {0, 0, 1}}};
  }
  void Camera(float x, float y) {
    TRGfxSetCamPosition(x, y);
    camX_ = x;
    camY_ = y;
  }
  void Draw(const Quad &quad) {
    TRGfxMeshDraw(quad.mesh, TR_DRAW_TRIANGLES);
    if (!Active()) return;
    for (Probe &probe : probes_) Shade(&probe, quad);
  }

  /* Compares every sure probe with the engine's frame; returns how many
     differ by more than `tolerance` in a channel, and counts the sure ones. */
  int CountWrong(int tolerance, int *sure) {
    int w = 0, h = 0;
    std::vector<unsigned char> frame = TestReadFrame(&w, &h);
    int wrong = 0;
    *sure = 0;
    for (const Probe &probe : probes_) {
      if (!probe.sure) continue;
      ++*sure;
      const unsigned char *p = &frame[((size_t)probe.y * w + probe.x) * 4];
      const float want[3] = {probe.r, probe.g, probe.b};
      for (int c = 0; c < 3; ++c) {
        if (std::abs(p[c] - (int)lroundf(want[c] * 255.0f)) > tolerance) {
          if (wrong < 10)
            ADD_FAILURE() << "pixel (" << probe.x << ", " << probe.y << ") is (" << int(p[0])
                          << ", " << int(p[1]) << ", " << int(p[2]) << "), the model says ("
                          << lroundf(probe.r * 255) << ", " << lroundf(probe.g * 255) << ", "
                          << lroundf(probe.b * 255) << ")";
          ++wrong;
          break;
        }
      }
    }
    return wrong;
  }

 private:
  Program *Active() { return mode_ == TR_RENDER_NONE ? nullptr : &programs_[mode_]; }

  /* The quad's local point and texel under a window point (pixel units, y
     down); false when the point is outside the quad. */
  bool Sample(const Program &p, const Quad &quad, float wx, float wy, int *texel) {
    float x = p.camX - W / 2.0f + wx, y = p.camY + H / 2.0f - wy; /* world */
    const TRMtx33 &m = p.world;
    float det = m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0];
    if (det == 0) return false;
    float dx = x - m.m[0][2], dy = y - m.m[1][2];
    float lx = (m.m[1][1] * dx - m.m[0][1] * dy) / det,
          ly = (-m.m[1][0] * dx + m.m[0][0] * dy) / det;
    if (!(fabsf(lx) < 0.5f && fabsf(ly) < 0.5f)) return false;
    *texel = -1;
    if (mode_ == TR_RENDER_TEXTURE && bound_) {
      float u = (lx + 0.5f) * quad.span + p.offsetU, v = (0.5f - ly) + p.offsetV;
      if (u > 1.0f) u -= 1.0f;
      if (v > 1.0f) v -= 1.0f;
      u -= floorf(u); /* the texture repeats */
      v -= floorf(v);
      int tx = std::min((int)(u * bound_->w), bound_->w - 1),
          ty = std::min((int)(v * bound_->h), bound_->h - 1);
      *texel = ty * bound_->w + tx;
    }
    return true;
  }

  void Shade(Probe *probe, const Quad &quad) {
    if (!probe->sure) return;
    const Program &p = *Active();
    int texel = -1, other = -1;
    float cx = probe->x + 0.5f, cy = probe->y + 0.5f;
    bool inside = Sample(p, quad, cx, cy, &texel);
    /* Near an edge or a texel boundary the model cannot tell the outcome. */
    const float d = 0.75f;
    const float around[4][2] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}};
    for (const auto &o : around) {
      if (Sample(p, quad, cx + o[0], cy + o[1], &other) != inside || (inside && other != texel)) {
        probe->sure = false;
        return;
      }
    }
    if (!inside) return;
    Colour c = quad.colour;
    if (mode_ == TR_RENDER_TEXTURE) {
      if (!bound_ || texel < 0) return;
      const unsigned char *t = &bound_->rgba[(size_t)texel * 4];
      c = {t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f, t[3] / 255.0f};
    }
    const Colour &bc = p.blendColour;
    float rgb[3] = {(c.r * (1 - bc.a) + bc.r * bc.a) * p.tint.r,
                    (c.g * (1 - bc.a) + bc.g * bc.a) * p.tint.g,
                    (c.b * (1 - bc.a) + bc.b * bc.a) * p.tint.b};
    float alpha = std::min(1.0f, std::max(0.0f, c.a * p.transparency * p.tint.a));
    float *dst[3] = {&probe->r, &probe->g, &probe->b};
    for (int i = 0; i < 3; ++i) {
      float src = std::min(1.0f, std::max(0.0f, rgb[i]));
      float out = blend_ == TR_BLEND_NONE    ? src
                  : blend_ == TR_BLEND_ALPHA ? src * alpha + *dst[i] * (1 - alpha)
                                             : src * alpha + *dst[i];
      out = std::min(1.0f, std::max(0.0f, out));
      *dst[i] = roundf(out * 255.0f) / 255.0f; /* the frame keeps 8 bits */
    }
  }

  Program programs_[3];
  int mode_, blend_;
  float camX_ = 0, camY_ = 0;
  Picture *bound_ = nullptr;
  std::vector<Probe> probes_;
};

/* A picture of w x h texels, each from the function, top row first. */
template <typename F>
Picture MakePicture(int w, int h, F texel) {
  Picture picture = {w, h, MakeTexels(w, h, texel), nullptr};
  picture.texture = TRGfxTextureLoadFromMemory(picture.rgba.data(), w, h);
  return picture;
}

Quad MakeQuad(unsigned int argb, float span) {
  Quad quad;
  quad.colour = {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                 (argb & 0xFF) / 255.0f, (argb >> 24) / 255.0f};
  quad.span = span;
  TRGfxTriAdd(-0.5f, -0.5f, argb, 0, 1, 0.5f, -0.5f, argb, span, 1, -0.5f, 0.5f, argb, 0, 0);
  TRGfxTriAdd(0.5f, -0.5f, argb, span, 1, 0.5f, 0.5f, argb, span, 0, -0.5f, 0.5f, argb, 0, 0);
  quad.mesh = TRGfxMeshEnd();
  return quad;
}

TEST(RenderState, ManySpritesMatchTheModelOfThePipeline) {
  ASSERT_TRUE(TestStartEngine());
  Picture a = MakePicture(4, 4, [](int x, int y, unsigned char *p) {
    p[0] = (unsigned char)(30 + 60 * x);
    p[1] = (unsigned char)(30 + 60 * y);
    p[2] = (unsigned char)(200 - 40 * (x + y) / 2);
    p[3] = 255;
  });
  Picture b = MakePicture(2, 2, [](int x, int y, unsigned char *p) {
    p[0] = x ? 250 : 10;
    p[1] = y ? 240 : 20;
    p[2] = 128;
    p[3] = (unsigned char)(x + y ? 200 : 90);
  });
  Picture strip = MakePicture(8, 1, [](int x, int, unsigned char *p) {
    p[0] = (unsigned char)(20 + 30 * x);
    p[1] = (unsigned char)(250 - 30 * x);
    p[2] = (unsigned char)(x % 2 ? 220 : 40);
    p[3] = 255;
  });
  Quad whole = MakeQuad(0xFF00FF00, 1.0f), half = MakeQuad(0xC0FF4020, 0.5f);

  Both both(TR_BLEND_NONE);
  /* Opaque sprites: offsets, texture changes and back, tint and back. */
  both.Tint(1, 1, 1, 1);
  both.Texture(&a, 0, 0);
  both.Place(-400, 200, 200, 200);
  both.Draw(whole);
  both.Texture(&a, 0.25f, 0.5f);
  both.Place(-150, 200, 200, 200);
  both.Draw(whole);
  both.Texture(&b, 0.25f, 0.5f);
  both.Place(100, 200, 200, 200);
  both.Draw(whole);
  both.Texture(&a, 2.25f, 0.5f); /* the same offset once reduced */
  both.Place(350, 200, 200, 200);
  both.Draw(half);
  both.Tint(1, 0.5f, 0.25f, 1);
  both.Place(-400, -50, 200, 200);
  both.Draw(whole);
  both.Tint(1, 1, 1, 1);
  both.Place(-150, -50, 200, 200);
  both.Draw(whole);
  /* Translucent and additive sprites, turned, over the opaque ones. */
  both.Blend(TR_BLEND_ALPHA);
  both.Transparency(0.5f);
  both.Texture(&b, 0, 0);
  both.Place(-300, 150, 180, 120, 30);
  both.Draw(whole);
  both.Blend(TR_BLEND_ADD);
  both.Transparency(0.7f);
  both.Place(-50, 150, 180, 120, -20);
  both.Draw(half);
  both.Blend(TR_BLEND_NONE);
  both.Transparency(1);
  /* The colour program keeps its own tint, blend colour and world matrix. */
  both.Mode(TR_RENDER_COLOR);
  both.Tint(0.5f, 1, 1, 1);
  both.BlendColour(1, 0, 1, 0.5f);
  both.Place(100, -50, 180, 90);
  both.Draw(half);
  both.Position(350, -50);
  both.Draw(whole); /* a 1 x 1 quad at the position, as the program's world is */
  both.Place(350, -50, 150, 150, 45);
  both.Draw(whole);
  /* Back in the texture program: its world matrix is still its own. */
  both.Mode(TR_RENDER_TEXTURE);
  both.Texture(&a, 0, 0);
  both.Blend(TR_BLEND_ALPHA);
  both.Transparency(0.6f);
  both.Draw(whole);
  /* Setters without a program change nothing; the re-bind keeps the state. */
  both.Mode(TR_RENDER_NONE);
  both.Place(0, -250, 300, 300);
  both.Tint(0, 0, 0, 1);
  both.Transparency(0);
  both.Mode(TR_RENDER_TEXTURE);
  both.Texture(&strip, 0.5f, 0);
  both.Draw(whole);
  /* The camera moves: the bound program keeps its view until a re-bind. */
  both.Blend(TR_BLEND_NONE);
  both.Camera(100, 50);
  both.Place(-450, -250, 150, 150);
  both.Draw(whole);
  both.Mode(TR_RENDER_COLOR);
  both.Mode(TR_RENDER_TEXTURE);
  both.Place(-150, -200, 150, 150);
  both.Draw(whole);
  /* The same quad in both programs one after the other. */
  both.Mode(TR_RENDER_COLOR);
  both.BlendColour(0, 0, 0, 0);
  both.Place(150, -250, 120, 120);
  both.Draw(whole);
  both.Mode(TR_RENDER_TEXTURE);
  both.Texture(&b, 0, 0);
  both.Place(300, -250, 120, 120);
  both.Draw(half);
  /* The mesh and texture just drawn are freed, and new ones are made in
     their place (OpenGL may hand out the same names again). */
  TRGfxMeshFree(half.mesh);
  TRGfxTextureUnload(b.texture);
  Quad fresh = MakeQuad(0xFF2040FF, 0.25f);
  Picture c = MakePicture(3, 2, [](int x, int y, unsigned char *p) {
    p[0] = (unsigned char)(200 - 50 * x);
    p[1] = (unsigned char)(60 + 90 * y);
    p[2] = (unsigned char)(90 + 40 * x);
    p[3] = 255;
  });
  both.Texture(&c, 0, 0);
  both.Place(500, -150, 200, 200);
  both.Draw(fresh);
  both.Mode(TR_RENDER_COLOR);
  both.Place(500, 100, 100, 100);
  both.Draw(fresh);

  int sure = 0;
  EXPECT_EQ(both.CountWrong(3, &sure), 0);
  EXPECT_GT(sure, W * H / (STEP * STEP) * 9 / 10) << "the model can tell almost every probe";
  /* After all of it the tracker's record is still what OpenGL holds. */
  char what[256] = "";
  EXPECT_EQ(TRGfxTrackedStateMatches(what, sizeof what), 1) << what;
  TestEndFrame();
  EXPECT_EQ(TRGfxTrackedStateMatches(what, sizeof what), 1) << "after the frame end: " << what;

  TRGfxSetCamPosition(0, 0);
  TRGfxMeshFree(whole.mesh);
  TRGfxMeshFree(fresh.mesh);
  TRGfxTextureUnload(a.texture);
  TRGfxTextureUnload(strip.texture);
  TRGfxTextureUnload(c.texture);
}

/* A driver may hand out the names of deleted textures and buffers again at
   once (this one does not, so the test makes the new objects under the old
   names itself): a texture or mesh made under a name the engine last bound
   must still be bound afresh. */
TEST(RenderState, ObjectsUnderTheNamesOfFreedOnesAreBoundAfresh) {
  ASSERT_TRUE(TestStartEngine());
  TestBeginCleanFrame(TR_BLEND_NONE);
  const unsigned char red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 255, 255};
  TRGfxTexture *old = TRGfxTextureLoadFromMemory(red, 1, 1);
  Quad quad = MakeQuad(0xFFFFFFFF, 1.0f);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxTextureSet(old, 0, 0);
  TRMtx33 left = {{{100, 0, -200}, {0, 100, 0}, {0, 0, 1}}},
          right = {{{100, 0, 200}, {0, 100, 0}, {0, 0, 1}}};
  TRGfxSetTransform(&left);
  TRGfxMeshDraw(quad.mesh, TR_DRAW_TRIANGLES);
  ASSERT_EQ(TestReadPixel(440, 360).r, 255);

  /* The bound texture and the mesh just drawn are freed... */
  GLuint textureName = *old->textureName;
  GLuint buffers[3] = {quad.mesh->bufferNames[0], quad.mesh->bufferNames[1],
                       quad.mesh->bufferNames[2]};
  TRGfxTextureUnload(old);
  TRGfxMeshFree(quad.mesh);
  /* ...and new objects take their names: a blue texture, and a quad whose
     texture coordinates differ. */
  glBindTexture(GL_TEXTURE_2D, textureName);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, blue);
  glBindTexture(GL_TEXTURE_2D, 0);
  const float positions[18] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, -0.5f, 0.5f, 0,
                               0.5f,  -0.5f, 0, 0.5f, 0.5f,  0, -0.5f, 0.5f, 0};
  const float colours[24] = {0};
  const float coordinates[12] = {0};
  const float *data[3] = {positions, colours, coordinates};
  const size_t sizes[3] = {sizeof positions, sizeof colours, sizeof coordinates};
  for (int i = 0; i < 3; ++i) {
    glBindBuffer(GL_ARRAY_BUFFER, buffers[i]);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)sizes[i], data[i], GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  unsigned int names[3] = {buffers[0], buffers[1], buffers[2]};
  unsigned int newName = textureName;
  TRGfxVertexList mesh = {names, 6};
  TRGfxTexture texture = {};
  texture.textureName = &newName;

  TRGfxTextureSet(&texture, 0, 0);
  TRGfxSetTransform(&right);
  TRGfxMeshDraw(&mesh, TR_DRAW_TRIANGLES);
  TestPixel p = TestReadPixel(840, 360);
  EXPECT_EQ(p.r, 0);
  EXPECT_EQ(p.b, 255);
  TestEndFrame();
  glDeleteTextures(1, &newName);
  glDeleteBuffers(3, names);
}

/* Counting wrappers around entry points that come through GLEW. */
int gLookups = 0, gMatrices = 0, gOtherUniforms = 0, gArrayCalls = 0, gPrograms = 0;
PFNGLGETUNIFORMLOCATIONPROC gRealGetUniformLocation;
PFNGLGETATTRIBLOCATIONPROC gRealGetAttribLocation;
PFNGLUNIFORMMATRIX4FVPROC gRealUniformMatrix4fv;
PFNGLUNIFORM4FPROC gRealUniform4f;
PFNGLUNIFORM1FPROC gRealUniform1f;
PFNGLUNIFORM2FPROC gRealUniform2f;
PFNGLUNIFORM1IPROC gRealUniform1i;
PFNGLVERTEXATTRIBPOINTERPROC gRealVertexAttribPointer;
PFNGLENABLEVERTEXATTRIBARRAYPROC gRealEnableArray;
PFNGLDISABLEVERTEXATTRIBARRAYPROC gRealDisableArray;
PFNGLBINDBUFFERPROC gRealBindBuffer;
PFNGLUSEPROGRAMPROC gRealUseProgram;

GLint GLAPIENTRY CountGetUniformLocation(GLuint p, const GLchar *n) {
  return ++gLookups, gRealGetUniformLocation(p, n);
}
GLint GLAPIENTRY CountGetAttribLocation(GLuint p, const GLchar *n) {
  return ++gLookups, gRealGetAttribLocation(p, n);
}
void GLAPIENTRY CountUniformMatrix4fv(GLint l, GLsizei c, GLboolean t, const GLfloat *v) {
  ++gMatrices;
  gRealUniformMatrix4fv(l, c, t, v);
}
void GLAPIENTRY CountUniform4f(GLint l, GLfloat a, GLfloat b, GLfloat c, GLfloat d) {
  ++gOtherUniforms;
  gRealUniform4f(l, a, b, c, d);
}
void GLAPIENTRY CountUniform1f(GLint l, GLfloat a) {
  ++gOtherUniforms;
  gRealUniform1f(l, a);
}
void GLAPIENTRY CountUniform2f(GLint l, GLfloat a, GLfloat b) {
  ++gOtherUniforms;
  gRealUniform2f(l, a, b);
}
void GLAPIENTRY CountUniform1i(GLint l, GLint a) {
  ++gOtherUniforms;
  gRealUniform1i(l, a);
}
void GLAPIENTRY CountVertexAttribPointer(GLuint i, GLint s, GLenum t, GLboolean n, GLsizei st,
                                         const void *p) {
  ++gArrayCalls;
  gRealVertexAttribPointer(i, s, t, n, st, p);
}
void GLAPIENTRY CountEnableArray(GLuint i) {
  ++gArrayCalls;
  gRealEnableArray(i);
}
void GLAPIENTRY CountDisableArray(GLuint i) {
  ++gArrayCalls;
  gRealDisableArray(i);
}
void GLAPIENTRY CountBindBuffer(GLenum t, GLuint b) {
  ++gArrayCalls;
  gRealBindBuffer(t, b);
}
void GLAPIENTRY CountUseProgram(GLuint p) {
  ++gPrograms;
  gRealUseProgram(p);
}

/* Puts the counters in and takes them out again. */
struct CountCalls {
  CountCalls() {
    gRealGetUniformLocation = __glewGetUniformLocation,
    __glewGetUniformLocation = CountGetUniformLocation;
    gRealGetAttribLocation = __glewGetAttribLocation,
    __glewGetAttribLocation = CountGetAttribLocation;
    gRealUniformMatrix4fv = __glewUniformMatrix4fv, __glewUniformMatrix4fv = CountUniformMatrix4fv;
    gRealUniform4f = __glewUniform4f, __glewUniform4f = CountUniform4f;
    gRealUniform1f = __glewUniform1f, __glewUniform1f = CountUniform1f;
    gRealUniform2f = __glewUniform2f, __glewUniform2f = CountUniform2f;
    gRealUniform1i = __glewUniform1i, __glewUniform1i = CountUniform1i;
    gRealVertexAttribPointer = __glewVertexAttribPointer,
    __glewVertexAttribPointer = CountVertexAttribPointer;
    gRealEnableArray = __glewEnableVertexAttribArray,
    __glewEnableVertexAttribArray = CountEnableArray;
    gRealDisableArray = __glewDisableVertexAttribArray,
    __glewDisableVertexAttribArray = CountDisableArray;
    gRealBindBuffer = __glewBindBuffer, __glewBindBuffer = CountBindBuffer;
    gRealUseProgram = __glewUseProgram, __glewUseProgram = CountUseProgram;
    Zero();
  }
  ~CountCalls() {
    __glewGetUniformLocation = gRealGetUniformLocation;
    __glewGetAttribLocation = gRealGetAttribLocation;
    __glewUniformMatrix4fv = gRealUniformMatrix4fv;
    __glewUniform4f = gRealUniform4f;
    __glewUniform1f = gRealUniform1f;
    __glewUniform2f = gRealUniform2f;
    __glewUniform1i = gRealUniform1i;
    __glewVertexAttribPointer = gRealVertexAttribPointer;
    __glewEnableVertexAttribArray = gRealEnableArray;
    __glewDisableVertexAttribArray = gRealDisableArray;
    __glewBindBuffer = gRealBindBuffer;
    __glewUseProgram = gRealUseProgram;
  }
  static void Zero() { gLookups = gMatrices = gOtherUniforms = gArrayCalls = gPrograms = 0; }
};

/* The game's eight drawing steps. */
void DrawSprite(TRGfxVertexList *mesh, TRGfxTexture *texture, float offsetU, float transparency,
                const TRMtx33 *m) {
  TRGfxSetBlendMode(TR_BLEND_ALPHA);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxSetPosition(0, 0);
  TRGfxSetTintColor(1, 1, 1, 1);
  TRGfxTextureSet(texture, offsetU, 0);
  TRGfxSetTransparency(transparency);
  TRGfxSetTransform(m);
  TRGfxMeshDraw(mesh, TR_DRAW_TRIANGLES);
}

TEST(RenderState, ASpriteCostsOneMatrixUploadAndNoLookup) {
  ASSERT_TRUE(TestStartEngine());
  Quad quad = MakeQuad(0xFFFFFFFF, 0.5f);
  Picture picture = MakePicture(2, 2, [](int x, int y, unsigned char *p) {
    p[0] = p[1] = p[2] = (unsigned char)(100 + 50 * (x + y));
    p[3] = 255;
  });
  TestBeginCleanFrame(TR_BLEND_ALPHA);
  DrawSprite(quad.mesh, picture.texture, 0, 1, nullptr); /* the first draw sets things up */
  {
    CountCalls count;
    for (int i = 0; i < 100; ++i) {
      TRMtx33 m = {{{40, 0, -600.0f + 12 * i}, {0, 40, 0}, {0, 0, 1}}};
      DrawSprite(quad.mesh, picture.texture, 0, 1, &m);
    }
    EXPECT_EQ(gLookups, 0) << "locations are looked up once, when a program is linked";
    EXPECT_EQ(gMatrices, 100) << "one world matrix per draw";
    EXPECT_EQ(gOtherUniforms, 0) << "tint, transparency, offset and sampler are already set";
    EXPECT_EQ(gArrayCalls, 0) << "the quad's vertex arrays are already fed";
    EXPECT_EQ(gPrograms, 0);

    /* What changes is uploaded, and only that. */
    CountCalls::Zero();
    TRMtx33 m = {{{40, 0, 0}, {0, 40, 100}, {0, 0, 1}}};
    DrawSprite(quad.mesh, picture.texture, 0.5f, 0.2f, &m);
    EXPECT_EQ(gOtherUniforms, 2) << "the new offset and transparency";
    EXPECT_EQ(gMatrices, 1);
    CountCalls::Zero();
    DrawSprite(quad.mesh, picture.texture, 0.5f, 0.2f, &m);
    EXPECT_EQ(gMatrices + gOtherUniforms + gArrayCalls, 0) << "the same sprite again sets nothing";
  }
  TestEndFrame();
  TRGfxMeshFree(quad.mesh);
  TRGfxTextureUnload(picture.texture);
}

}  // namespace
