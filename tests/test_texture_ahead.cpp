/*******************************************************************************
 * test_texture_ahead.cpp - pictures decoded ahead on worker threads and font
 * faces found ahead: the textures are the very ones the plain load makes
 * (every picture of the game, read back texel by texel), pictures that
 * cannot be used say the same and draw as nothing, pictures never taken are
 * freed, a path listed twice serves two loads, a font made after its face
 * was found ahead is the font made without, and a mission's load takes every
 * one of its pictures from those decoded ahead.
 *
 * Runs from build/bin: the game's pictures and mission files are read where
 * the game reads them.
 ******************************************************************************/
#include <GL/glew.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "TREngine.h"
#include "missions/Hud.h"
#include "missions/Mission.h"
#include "shell/GameObject.h"
#include "shell/ResourcePaths.h"

namespace {

class TextureAhead : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestStartEngine()) GTEST_SKIP() << "no display";
  }
  void TearDown() override { TRGfxLoadAheadEnd(); }
};

/* What a texture holds, read back from the renderer. */
struct Texels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  int opaque = 0;
};

Texels ReadBack(const TRGfxTexture *texture) {
  Texels t;
  if (!texture || !texture->textureName) return t;
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, *texture->textureName);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &t.width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &t.height);
  t.rgba.resize((size_t)t.width * t.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (!t.rgba.empty()) glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
  glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
  t.opaque = TRGfxTextureIsOpaque(texture);
  return t;
}

::testing::AssertionResult SameTexels(const Texels &a, const Texels &b) {
  if (a.width != b.width || a.height != b.height)
    return ::testing::AssertionFailure()
           << a.width << " x " << a.height << " against " << b.width << " x " << b.height;
  if (a.rgba != b.rgba) return ::testing::AssertionFailure() << "the texels differ";
  if (a.opaque != b.opaque) return ::testing::AssertionFailure() << "one is opaque, one not";
  return ::testing::AssertionSuccess();
}

/* Loads a picture; said receives what the load printed on standard error. */
TRGfxTexture *LoadSaying(const std::string &path, std::string *said) {
  testing::internal::CaptureStderr();
  TRGfxTexture *texture = TRGfxTextureLoad(path.c_str());
  fflush(stderr);
  *said = testing::internal::GetCapturedStderr();
  return texture;
}

/* Every picture file the game has, sorted. */
std::vector<std::string> GamePictures() {
  std::vector<std::string> paths;
  DIR *folder = opendir(RES_IMG);
  if (!folder) return paths;
  while (struct dirent *entry = readdir(folder)) {
    std::string name = entry->d_name;
    if (name.size() > 4 &&
        (name.substr(name.size() - 4) == ".png" || name.substr(name.size() - 4) == ".jpg"))
      paths.push_back(RES_IMG + name);
  }
  closedir(folder);
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::vector<const char *> Pointers(const std::vector<std::string> &paths) {
  std::vector<const char *> pointers;
  for (const std::string &path : paths) pointers.push_back(path.c_str());
  return pointers;
}

long Taken() {
  long taken = 0;
  TRGfxTextureCountAhead(&taken, nullptr);
  return taken;
}

long Dropped() {
  long dropped = 0;
  TRGfxTextureCountAhead(nullptr, &dropped);
  return dropped;
}

TEST_F(TextureAhead, EveryPictureOfTheGameDecodedAheadIsTheTextureThePlainLoadMakes) {
  const std::vector<std::string> paths = GamePictures();
  ASSERT_GE(paths.size(), 40u) << "the game's pictures are found from " RES_IMG;
  std::vector<Texels> plain;
  for (const std::string &path : paths) {
    TRGfxTexture *texture = TRGfxTextureLoad(path.c_str());
    plain.push_back(ReadBack(texture));
    EXPECT_TRUE(TestTextureHoldsPicture(texture, path.c_str()));
    TRGfxTextureUnload(texture);
  }
  const int live = TRGfxTextureCountLive();
  const long taken = Taken(), dropped = Dropped();
  const std::vector<const char *> list = Pointers(paths);
  TRGfxTextureLoadAhead(list.data(), (int)list.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    std::string said;
    TRGfxTexture *texture = LoadSaying(paths[i], &said);
    EXPECT_EQ(said, "");
    EXPECT_TRUE(SameTexels(ReadBack(texture), plain[i]));
    TRGfxTextureUnload(texture);
  }
  TRGfxLoadAheadEnd();
  EXPECT_EQ(Taken() - taken, (long)paths.size()) << "every load took its picture decoded ahead";
  EXPECT_EQ(Dropped(), dropped);
  EXPECT_EQ(TRGfxTextureCountLive(), live);
}

/* A PNG file that is only its signature and an IHDR chunk claiming w x h. */
std::string PngHeaderOnly(unsigned int w, unsigned int h) {
  auto big32 = [](std::string *out, unsigned int v) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back((char)((v >> shift) & 0xFF));
  };
  std::string chunk = "IHDR";
  big32(&chunk, w);
  big32(&chunk, h);
  chunk += std::string("\x08\x06\x00\x00\x00", 5);
  std::string file("\x89PNG\r\n\x1a\n", 8);
  big32(&file, 13);
  file += chunk;
  big32(&file, SDL_crc32(0, chunk.data(), chunk.size()));
  return file;
}

/* The engine's own lines of what a load printed. A decoder library's own
   line (libpng's "libpng error: ...") is printed by the library when the file
   is decoded, which for a picture decoded ahead is on a worker, earlier. */
std::string EngineLines(const std::string &said) {
  std::string lines;
  size_t at = 0;
  while (at < said.size()) {
    size_t end = said.find('\n', at);
    if (end == std::string::npos) end = said.size() - 1;
    if (said.compare(at, 14, "Tavrel Engine:") == 0) lines += said.substr(at, end + 1 - at);
    at = end + 1;
  }
  return lines;
}

std::string FileBytes(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(TextureAhead, AnUnusablePictureSaysTheSameAndDrawsAsNothingWhenDecodedAhead) {
  const std::string enemy = FileBytes(RES_IMG "Enemy.png");
  ASSERT_GT(enemy.size(), 1000u);
  struct Case {
    const char *name;
    std::string bytes; /* empty: no file at all */
    const char *said;  /* part of the message */
  } cases[] = {
      {"ahead_missing.png", "", "ahead_missing.png\" (Couldn't open"},
      {"ahead_broken_header.png", std::string("\x89PNG\r\n\x1a\n\x00\x00", 10),
       "its header is broken"},
      {"ahead_huge.png", PngHeaderOnly(100000, 100000), "it is 100000 by 100000 pixels"},
      {"ahead_cut.png", enemy.substr(0, enemy.size() / 2), "draws as nothing"},
      {"ahead_words.png", "no picture here", "draws as nothing"},
  };
  std::vector<std::string> paths;
  for (const Case &c : cases) {
    paths.push_back(::testing::TempDir() + "vexlor_" + std::to_string(getpid()) + "_" + c.name);
    if (!c.bytes.empty()) std::ofstream(paths.back(), std::ios::binary) << c.bytes;
  }
  std::vector<std::string> plainSaid;
  for (const std::string &path : paths) {
    std::string said;
    TRGfxTexture *texture = LoadSaying(path, &said);
    plainSaid.push_back(EngineLines(said));
    TRGfxTextureUnload(texture);
  }
  const std::vector<const char *> list = Pointers(paths);
  TRGfxTextureLoadAhead(list.data(), (int)list.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    std::string said;
    TRGfxTexture *texture = LoadSaying(paths[i], &said);
    ASSERT_NE(texture, nullptr);
    said = EngineLines(said);
    EXPECT_EQ(said, plainSaid[i]);
    EXPECT_NE(said.find(cases[i].said), std::string::npos) << said;
    EXPECT_NE(said.find("draws as nothing"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line";
    const Texels texels = ReadBack(texture);
    EXPECT_EQ(texels.width, 1);
    EXPECT_EQ(texels.height, 1);
    EXPECT_EQ(texels.rgba, std::vector<unsigned char>(4, 0)) << "one transparent texel";
    TRGfxTextureUnload(texture);
    unlink(paths[i].c_str());
  }
  TRGfxLoadAheadEnd();
}

TEST_F(TextureAhead, PicturesNeverTakenAreFreedAndAPathListedTwiceServesTwoLoads) {
  const std::string a = RES_IMG "HUDFINAL.png", b = RES_IMG "Explosion2.png",
                    c = RES_IMG "Detected.png";
  const int live = TRGfxTextureCountLive();
  long taken = Taken(), dropped = Dropped();
  const char *list[] = {a.c_str(), b.c_str(), a.c_str(), c.c_str()};
  TRGfxTextureLoadAhead(list, 4);
  /* Taken out of order: b, then a twice from the list, a third time plainly. */
  TRGfxTexture *loaded[4] = {TRGfxTextureLoad(b.c_str()), TRGfxTextureLoad(a.c_str()),
                             TRGfxTextureLoad(a.c_str()), TRGfxTextureLoad(a.c_str())};
  EXPECT_EQ(Taken() - taken, 3);
  EXPECT_TRUE(TestTextureHoldsPicture(loaded[0], b.c_str()));
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(TestTextureHoldsPicture(loaded[i], a.c_str()));
  TRGfxLoadAheadEnd();
  EXPECT_EQ(Dropped() - dropped, 1) << "c was decoded, or dropped undone, and freed";
  for (TRGfxTexture *texture : loaded) TRGfxTextureUnload(texture);
  EXPECT_EQ(TRGfxTextureCountLive(), live);

  /* After the end nothing is left to take: the load decodes the file. */
  taken = Taken();
  TRGfxTexture *later = TRGfxTextureLoad(c.c_str());
  EXPECT_EQ(Taken(), taken);
  EXPECT_TRUE(TestTextureHoldsPicture(later, c.c_str()));
  TRGfxTextureUnload(later);

  /* A list ended at once frees everything, decoded or not. */
  dropped = Dropped();
  TRGfxTextureLoadAhead(list, 4);
  TRGfxLoadAheadEnd();
  EXPECT_EQ(Dropped() - dropped, 4);
  EXPECT_EQ(TRGfxTextureCountLive(), live);
}

/* The pixels of a line of text drawn in a font at the centre of a clean frame. */
std::vector<unsigned char> TextPixels(int font) {
  TestBeginCleanFrame(TR_BLEND_ALPHA);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxPrint(font, "Sabotage 3 / 3: ESCAPE!", -200, 0, 1.0f, 0.2f, 0.2f);
  int w = 0, h = 0;
  std::vector<unsigned char> frame = TestReadFrame(&w, &h);
  TestEndFrame();
  return frame;
}

TEST_F(TextureAhead, AFontWhoseFaceWasFoundAheadIsTheFontMadeWithout) {
  /* Two spellings of one family: fontconfig takes both for the same face,
     but each is a request of its own, found once. */
  TRGfxFontLoadAhead("DejaVu Sans", true, false);
  const int ahead = TRGfxCreateFont("DejaVu Sans", 30, true, false);
  TRGfxLoadAheadEnd();
  const int plain = TRGfxCreateFont("dejavusans", 30, true, false);
  ASSERT_NE(ahead, 0);
  ASSERT_NE(plain, 0);
  ASSERT_NE(ahead, plain);
  EXPECT_STREQ(TRGfxFontGetFamily(ahead), "DejaVu Sans");
  const std::vector<unsigned char> shown = TextPixels(ahead);
  EXPECT_EQ(shown, TextPixels(plain));
  int red = 0;
  for (size_t i = 0; i + 3 < shown.size(); i += 4)
    if (shown[i] > 180 && shown[i + 1] < 100) ++red;
  EXPECT_GT(red, 200) << "the text was drawn";

  /* The face is kept: another height of the same request, with a job ended
     before a worker could take it, still gets it. */
  TRGfxFontLoadAhead("DejaVu Sans", true, false);
  TRGfxLoadAheadEnd();
  TRGfxFontLoadAhead("Bebas Neue", true, false);
  TRGfxLoadAheadEnd();
  const int other = TRGfxCreateFont("DejaVu Sans", 20, true, false);
  EXPECT_STREQ(TRGfxFontGetFamily(other), "DejaVu Sans");
  const int bebas = TRGfxCreateFont("Bebas Neue", 20, true, false);
  EXPECT_NE(bebas, 0);
  for (int font : {ahead, plain, other, bebas}) TRGfxDestroyFont(font);
}

TEST_F(TextureAhead, AMissionLoadTakesEveryPictureItLoadsFromThoseDecodedAhead) {
  for (int n = 1; n <= MISSION_COUNT; ++n) {
    SCOPED_TRACE(::testing::Message() << "mission " << n);
    const int live = TRGfxTextureCountLive();
    const long taken = Taken(), dropped = Dropped();
    MissionLoad(n);
    const Mission *mission = &gMissions[n - 1];
    ASSERT_NE(mission->archetypes, nullptr);
    EXPECT_EQ(gGameExitStatus, 0) << "the mission's files are fine";
    const int loaded = TRGfxTextureCountLive() - live;
    EXPECT_GE(loaded, ARCHETYPE_COUNT + HUD_ELEMENT_COUNT);
    EXPECT_EQ(Taken() - taken, (long)loaded) << "every picture of the load was decoded ahead";
    EXPECT_EQ(Dropped(), dropped) << "and every one decoded ahead was taken";
    for (int i = 0; i < ARCHETYPE_COUNT; ++i)
      EXPECT_TRUE(TestTextureHoldsPicture(mission->archetypes[i].texture, ArchetypePicturePath(i)));
    for (int i = 0; i < HUD_ELEMENT_COUNT; ++i)
      EXPECT_TRUE(TestTextureHoldsPicture(gHudArchetypes[i].texture, HudPicturePath(i)));
    if (mission->config->fontFace) {
      EXPECT_NE(mission->font, 0);
    }
    MissionUnload(n);
    EXPECT_EQ(TRGfxTextureCountLive(), live);
  }
}

}  // namespace
