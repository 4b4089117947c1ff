// The engine's counts of live objects that the leak checks read: every
// texture loaded (from a file, from memory, or the one-pixel stand-in of a
// picture that cannot be read, which is named on standard error) counts
// until it is unloaded; every mesh until it is freed; every font until its
// last owner lets it go.
#include <gtest/gtest.h>

#include <string>

#include "EngineTestSupport.h"
#include "TREngine.h"

namespace {

class LiveObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestStartEngine()) GTEST_SKIP() << "no display";
  }
};

TEST_F(LiveObjects, TexturesCountFromTheirLoadToTheirUnload) {
  const int before = TRGfxTextureCountLive();
  static const unsigned char red[4] = {255, 0, 0, 255};
  TRGfxTexture *picture = TRGfxTextureLoad("../Vexlor/resources/img/BlackScreen.png");
  TRGfxTexture *made = TRGfxTextureLoadFromMemory(red, 1, 1);
  testing::internal::CaptureStderr();
  TRGfxTexture *missing = TRGfxTextureLoad("../Vexlor/resources/img/NoSuchPicture.png");
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(made, nullptr);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(
      said.rfind(
          "Tavrel Engine: cannot use the picture \"../Vexlor/resources/img/NoSuchPicture.png\" (",
          0),
      0u)
      << said;
  EXPECT_NE(said.find("); it draws as nothing\n"), std::string::npos) << said;
  EXPECT_EQ(TRGfxTextureCountLive(), before + 3);
  EXPECT_EQ(TRGfxTextureLoadFromMemory(nullptr, 1, 1), nullptr);
  EXPECT_EQ(TRGfxTextureCountLive(), before + 3) << "nothing made, nothing counted";

  TRGfxTextureUnload(missing);
  TRGfxTextureUnload(made);
  EXPECT_EQ(TRGfxTextureCountLive(), before + 1);
  TRGfxTextureUnload(picture);
  TRGfxTextureUnload(nullptr);
  EXPECT_EQ(TRGfxTextureCountLive(), before);
}

TEST_F(LiveObjects, MeshesCountFromTheirBuildToTheirRelease) {
  const int before = TRGfxMeshCountLive();
  TRGfxTriAdd(0, 0, 0xFFFFFFFF, 0, 0, 1, 0, 0xFFFFFFFF, 1, 0, 0, 1, 0xFFFFFFFF, 0, 1);
  TRGfxVertexList *triangle = TRGfxMeshEnd();
  TRGfxVertexList *empty = TRGfxMeshEnd();
  EXPECT_EQ(TRGfxMeshCountLive(), before + 2);
  TRGfxMeshFree(triangle);
  EXPECT_EQ(TRGfxMeshCountLive(), before + 1);
  TRGfxMeshFree(empty);
  TRGfxMeshFree(nullptr);
  EXPECT_EQ(TRGfxMeshCountLive(), before);
}

TEST_F(LiveObjects, FontsCountUntilTheirLastOwnerLetsThemGo) {
  int owners = -1;
  const int before = TRGfxFontCountLive(&owners);
  const int ownersBefore = owners;
  const int font = TRGfxCreateFont("DejaVu Sans", 21, false, false);
  ASSERT_NE(font, 0);
  EXPECT_EQ(TRGfxCreateFont("DejaVu Sans", 21, false, false), font);
  EXPECT_EQ(TRGfxFontCountLive(&owners), before + 1);
  EXPECT_EQ(owners, ownersBefore + 2);
  TRGfxDestroyFont(font);
  EXPECT_EQ(TRGfxFontCountLive(nullptr), before + 1) << "one owner left";
  TRGfxDestroyFont(font);
  EXPECT_EQ(TRGfxFontCountLive(&owners), before);
  EXPECT_EQ(owners, ownersBefore);
  TRGfxDestroyFont(font); /* no font any more: ignored */
  EXPECT_EQ(TRGfxFontCountLive(nullptr), before);
}

}  // namespace
