/*******************************************************************************
 * TRGfxTexture.cpp - Tavrel Engine: textures
 *
 * Owns:   texture records (GPU texture name and the path loaded from) from
 *         their load to their release; binding with a texture offset; what
 *         each texture's pixels are like (its facts), by GPU texture name.
 * Needs:  TRGfxInternal: the render core (texture binding, uniform values,
 *         error check), the picture decoding (TRGfxPicture) and the pictures
 *         decoded ahead (TRGfxLoadAhead); GLEW.
 * Sections: reports, facts, loading, binding, releasing, the rest of the
 *           interface, live textures.
 *
 * A picture that cannot be read (missing or malformed file) gives a texture of
 * one transparent pixel, so whatever uses it draws as nothing; the load prints
 * one line on standard error saying which file and why. So does a picture
 * larger than the renderer takes (wider or higher than its largest texture)
 * or than the most pixels a picture may have (TRGfxPicture): the size of a
 * PNG or JPEG file is read from its header before anything is decoded, so a
 * file that claims a huge size costs no memory and no time.
 *
 * The upload is always made here, on the GL thread, by the TRGfxTextureLoad
 * that takes the decoded pixels.
 ******************************************************************************/
#include <cmath>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TRGraphics.h"
#include "graphics/TRGfxInternal.h"

/* ---- reports ------------------------------------------------------------------- */

/* The one line about a picture that draws as nothing. */
static void ReportUnusable(const char *path, const char *problem) {
  fprintf(stderr, "Tavrel Engine: cannot use the picture \"%s\" (%s); it draws as nothing\n", path,
          problem);
}

/* ---- facts -----------------------------------------------------------------------
 * Learnt from the pixels when a texture is made (TRGfxPictureLearnFacts) and
 * kept by GPU texture name in a table that grows with the names in use, so a
 * draw finds them without a search and without allocating. */
static TRGfxTextureFacts *sFacts = nullptr;
static unsigned int sFactsCapacity = 0;

/* Keeps the facts of a texture name; a table that cannot grow keeps none
   (the texture is then drawn as one whose pixels are not known). */
static void KeepFacts(GLuint name, const TRGfxTextureFacts *facts) {
  if (name >= sFactsCapacity) {
    unsigned int capacity = sFactsCapacity ? sFactsCapacity : 64;
    while (capacity <= name) capacity *= 2;
    TRGfxTextureFacts *grown =
        (TRGfxTextureFacts *)realloc(sFacts, (size_t)capacity * sizeof(TRGfxTextureFacts));
    if (!grown) return;
    memset(grown + sFactsCapacity, 0, (size_t)(capacity - sFactsCapacity) * sizeof *grown);
    sFacts = grown;
    sFactsCapacity = capacity;
  }
  sFacts[name] = *facts;
}

void TRGfxTextureForgetFacts(GLuint name) {
  if (name == 0) {
    if (sFacts) memset(sFacts, 0, (size_t)sFactsCapacity * sizeof *sFacts);
  } else if (name < sFactsCapacity) {
    memset(&sFacts[name], 0, sizeof sFacts[name]);
  }
}

const TRGfxTextureFacts *TRGfxTextureFactsOf(GLuint name) {
  if (name == 0 || name >= sFactsCapacity || !sFacts[name].known) return nullptr;
  return &sFacts[name];
}

int TRGfxTextureIsOpaque(const TRGfxTexture *texture) {
  if (!texture || !texture->textureName) return 0;
  const TRGfxTextureFacts *facts = TRGfxTextureFactsOf(*texture->textureName);
  return facts && facts->opaque;
}

/* ---- loading ------------------------------------------------------------------- */

/* GPU textures made here and not yet deleted (diagnostics: TRGfxTextureCountLive). */
static int sLiveTextures = 0;

/* Makes a nearest-filtered RGBA texture from rows of 4-byte pixels, the first
   row becoming v = 0; rowPixels is the stride in pixels. The facts are those
   of the same pixels (TRGfxPictureLearnFacts). */
static GLuint UploadPixels(const void *pixels, int width, int height, int rowPixels,
                           const TRGfxTextureFacts *facts) {
  GLuint name = 0;
  glGenTextures(1, &name);
  TRGfxBindTexture(name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  TRGfxBindTexture(0);
  if (name) sLiveTextures += 1;
  KeepFacts(name, facts);
  return name;
}

/* The texture of one transparent pixel that an unusable picture gets. */
static GLuint UploadNothing(void) {
  static const unsigned char clear[4] = {0, 0, 0, 0};
  const TRGfxTextureFacts facts = TRGfxPictureLearnFacts(clear, 1, 1, 1);
  return UploadPixels(clear, 1, 1, 1, &facts);
}

static TRGfxTexture *NewRecord(void) {
  TRGfxTexture *texture = (TRGfxTexture *)calloc(1, sizeof(TRGfxTexture));
  texture->textureName = (unsigned int *)calloc(1, sizeof(unsigned int));
  return texture;
}

/* Loads a PNG or JPEG picture; called by every state's load step. The
   pixels come from the pictures decoded ahead (TRGfxTextureLoadAhead) when
   the path is among them, else the file is decoded here. Returns null for a
   path longer than 255 characters. */
TRGfxTexture *TRGfxTextureLoad(const char *path) {
  if (!path || strlen(path) > 255) return nullptr;
  TRGfxTexture *texture = NewRecord();
  memcpy(texture->name, path, strlen(path) + 1);

  TRGfxDecodedPicture picture;
  if (!TRGfxTextureTakeAhead(path, &picture)) TRGfxPictureDecodeFile(path, &picture);
  if (!picture.surface) {
    ReportUnusable(path, picture.problem);
    *texture->textureName = UploadNothing();
    return texture;
  }
  *texture->textureName = UploadPixels(picture.pixels, picture.width, picture.height,
                                       picture.rowPixels, &picture.facts);
  TRGfxPictureFree(&picture);
  return texture;
}

/* A texture from pixels in memory; one larger than the renderer takes draws
   as nothing, as an unusable picture file does. */
TRGfxTexture *TRGfxTextureLoadFromMemory(const unsigned char *pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) return nullptr;
  TRGfxTexture *texture = NewRecord();
  char why[128];
  if (!TRGfxPictureSizeFits(width, height, why, sizeof why)) {
    char problem[256];
    snprintf(problem, sizeof problem, "it is %d by %d pixels, %s", width, height, why);
    ReportUnusable("(made in memory)", problem);
    *texture->textureName = UploadNothing();
    return texture;
  }
  const TRGfxTextureFacts facts = TRGfxPictureLearnFacts(pixels, width, height, width);
  *texture->textureName = UploadPixels(pixels, width, height, width, &facts);
  return texture;
}

/* ---- binding --------------------------------------------------------------------------- */

/* An offset above 1 brought down by whole steps of 1 until it is at most 1
   (2.5 gives 0.5, 2.0 gives 1.0), taken in one subtraction so that a huge
   offset costs no time; one too large to have a fraction, or not finite,
   gives 0. */
static float ReduceOffset(float offset) {
  if (!(offset > 1.0f)) return offset; /* 1.0 itself, and below, stay */
  if (!std::isfinite(offset) || offset >= 16777216.0f) return 0.0f;
  return offset - (std::ceil(offset) - 1.0f);
}

/* Binds the texture for the next textured draws with the given offset; an
   offset above 1 is brought down by whole steps (1.0 itself stays). With null,
   unbinds the texture and leaves the offset as it was. */
void TRGfxTextureSet(TRGfxTexture *texture, float offsetU, float offsetV) {
  if (!texture) {
    TRGfxBindTexture(0);
    return;
  }
  /* Unit 0 is active, and each program's sampler was pointed at it when the
     program was linked. */
  TRGfxBindTexture(texture->textureName ? *texture->textureName : 0);
  TRGfxCheckError(__LINE__, "TRGfxTextureSet");
  const float offset[2] = {ReduceOffset(offsetU), ReduceOffset(offsetV)};
  TRGfxSetUniform(TR_GFX_U_TEXTURE_OFFSET, offset);
  TRGfxCheckError(__LINE__, "TRGfxTextureSet");
}

/* Sets the filter of the texture bound now. */
void TRGfxSetTextureMode(int mode) {
  GLint filter;
  if (mode == TR_TEXTURE_NEAREST) filter = GL_NEAREST;
  else if (mode == TR_TEXTURE_LINEAR) filter = GL_LINEAR;
  else {
    printf("Unsupported texture mode!\n");
    return;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  if (bound > 0 && (unsigned int)bound < sFactsCapacity)
    sFacts[bound].nearest = mode == TR_TEXTURE_NEAREST ? 1 : 0;
}

/* ---- releasing --------------------------------------------------------------------------- */
void TRGfxTextureUnload(TRGfxTexture *texture) {
  if (!texture) return;
  if (texture->textureName) {
    GLuint name = *texture->textureName;
    if (name) {
      TRGfxForgetTexture(name);
      TRGfxTextureForgetFacts(name);
      glDeleteTextures(1, &name);
      sLiveTextures -= 1;
    }
    free(texture->textureName);
  }
  free(texture);
}

/* ---- the rest of the interface --------------------------------------------------------------
 * Both are part of the engine's interface, kept for callers; nothing in the
 * game uses them. */

/* Gives a record made by the caller a texture name of 0. */
void TRGfxTextureInitialize(TRGfxTexture *texture) {
  if (!texture) return;
  texture->textureName = (unsigned int *)calloc(1, sizeof(unsigned int));
}

/* Says that this renderer cannot write a texture to a file. */
void TRGfxSaveTextureToFile(TRGfxTexture *texture, const char *path) {
  if (texture && path)
    printf("TRGfxSaveTextureToFile not supported in the OpenGL version of the Tavrel Engine!\n");
}

/* ---- live textures -------------------------------------------------------------------------- */

/* The textures loaded (from files or memory) and not yet unloaded; font
   atlases are counted with the fonts. Read by the leak checks of the soak
   tool and the tests. */
int TRGfxTextureCountLive(void) { return sLiveTextures; }
