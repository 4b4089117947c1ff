/*******************************************************************************
 * test_gl_release.cpp - every OpenGL object the engine makes is gone from the
 * context once its owner lets it go: the texture of a picture file, of pixels
 * in memory and the stand-in of a picture that cannot be read, the buffers of
 * a mesh, the glyph atlas of a font.
 *
 * The engine's live counts only say that a release was asked for, and the
 * sanitizer build's leak checker cannot see a forgotten glDeleteTextures or
 * glDeleteBuffers at all: the driver keeps such an object in its own tables
 * while the context lives and frees it with the context. So the names are
 * asked of the context itself (glIsTexture, glIsBuffer) before and after.
 *
 * Needs:  EngineTestSupport (the engine window), TREngine, OpenGL (GLEW).
 ******************************************************************************/
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "TREngine.h"

namespace {

/* Far above the names a test program gives out (the driver hands out the
   lowest free ones). */
const GLuint NAMES_SEARCHED = 4096;

enum GlKind { GL_KIND_TEXTURE, GL_KIND_BUFFER };

/* The names of that kind the context holds an object for. */
std::vector<GLuint> LiveNames(GlKind kind) {
  std::vector<GLuint> names;
  for (GLuint name = 1; name < NAMES_SEARCHED; ++name)
    if ((kind == GL_KIND_TEXTURE ? glIsTexture(name) : glIsBuffer(name)) == GL_TRUE)
      names.push_back(name);
  return names;
}

/* The names in after that are not in before (both ascending). */
std::vector<GLuint> NewNames(const std::vector<GLuint> &before, const std::vector<GLuint> &after) {
  std::vector<GLuint> added;
  size_t i = 0;
  for (GLuint name : after) {
    while (i < before.size() && before[i] < name) ++i;
    if (i == before.size() || before[i] != name) added.push_back(name);
  }
  return added;
}

struct ReleaseCase {
  const char *what;
  GlKind kind;
  int objectsMade;
  std::function<void *()> make;
  std::function<void(void *)> release;
};

TEST(GlRelease, EveryObjectMadeIsDeletedFromTheContextWithItsOwner) {
  ASSERT_TRUE(TestStartEngine());
  static const unsigned char red[4] = {255, 0, 0, 255};
  static int font = 0;
  const ReleaseCase cases[] = {
      {"a picture file", GL_KIND_TEXTURE, 1,
       [] { return (void *)TRGfxTextureLoad("../Vexlor/resources/img/BlackScreen.png"); },
       [](void *p) { TRGfxTextureUnload((TRGfxTexture *)p); }},
      {"pixels in memory", GL_KIND_TEXTURE, 1,
       [] { return (void *)TRGfxTextureLoadFromMemory(red, 1, 1); },
       [](void *p) { TRGfxTextureUnload((TRGfxTexture *)p); }},
      {"a picture that cannot be read", GL_KIND_TEXTURE, 1,
       [] {
         testing::internal::CaptureStderr();
         void *texture = TRGfxTextureLoad("../Vexlor/resources/img/NoSuchPicture.png");
         testing::internal::GetCapturedStderr();
         return texture;
       },
       [](void *p) { TRGfxTextureUnload((TRGfxTexture *)p); }},
      {"a mesh", GL_KIND_BUFFER, 3,
       [] {
         TRGfxTriAdd(0, 0, 0xFFFFFFFF, 0, 0, 1, 0, 0xFFFFFFFF, 1, 0, 0, 1, 0xFFFFFFFF, 0, 1);
         return (void *)TRGfxMeshEnd();
       },
       [](void *p) { TRGfxMeshFree((TRGfxVertexList *)p); }},
      {"a font", GL_KIND_TEXTURE, 1,
       [] {
         font = TRGfxCreateFont("DejaVu Sans", 23, true, false);
         return (void *)&font;
       },
       [](void *) { TRGfxDestroyFont(font); }},
  };
  for (const ReleaseCase &c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<GLuint> before = LiveNames(c.kind);
    void *owner = c.make();
    ASSERT_NE(owner, nullptr);
    const std::vector<GLuint> made = NewNames(before, LiveNames(c.kind));
    EXPECT_EQ((int)made.size(), c.objectsMade);
    c.release(owner);
    for (GLuint name : made)
      EXPECT_EQ(c.kind == GL_KIND_TEXTURE ? glIsTexture(name) : glIsBuffer(name), GL_FALSE)
          << "name " << name << " still holds an object";
    EXPECT_EQ(LiveNames(c.kind), before);
  }
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

}  // namespace
