/*******************************************************************************
 * TRGfxTexture.cpp - Tavrel Engine: textures
 *
 * Owns:   texture records (GPU texture name and the path loaded from) from
 *         their load to their release; binding with a texture offset.
 * Needs:  SDL2_image (PNG and JPEG decoding to 8-bit RGBA, top row first),
 *         TRGraphics (active program, error check), GLEW.
 * Sections: loading, binding, releasing, the rest of the interface.
 *
 * A picture that cannot be read (missing or malformed file) gives a texture of
 * one transparent pixel, so whatever uses it draws as nothing; the load prints
 * one line on standard error saying which file and why.
 ******************************************************************************/
#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TRGraphics.h"
#include "graphics/TRGfxInternal.h"

/* ---- loading ------------------------------------------------------------------- */

/* Makes a nearest-filtered RGBA texture from rows of 4-byte pixels, the first
   row becoming v = 0; rowPixels is the stride in pixels. */
static GLuint UploadPixels(const void *pixels, int width, int height, int rowPixels) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  return name;
}

static TRGfxTexture *NewRecord(void) {
  TRGfxTexture *texture = (TRGfxTexture *)calloc(1, sizeof(TRGfxTexture));
  texture->textureName = (unsigned int *)calloc(1, sizeof(unsigned int));
  return texture;
}

/* Loads a PNG or JPEG picture; called by every state's load step. Returns
   null for a path longer than 255 characters. */
TRGfxTexture *TRGfxTextureLoad(const char *path) {
  if (!path || strlen(path) > 255) return nullptr;
  TRGfxTexture *texture = NewRecord();
  memcpy(texture->name, path, strlen(path) + 1);

  SDL_Surface *decoded = IMG_Load(path);
  SDL_Surface *rgba = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (!rgba) {
    fprintf(stderr, "Tavrel Engine: cannot read the picture \"%s\" (%s); it draws as nothing\n", path,
            IMG_GetError());
    static const unsigned char clear[4] = {0, 0, 0, 0};
    *texture->textureName = UploadPixels(clear, 1, 1, 1);
  } else {
    SDL_LockSurface(rgba);
    *texture->textureName = UploadPixels(rgba->pixels, rgba->w, rgba->h, rgba->pitch / 4);
    SDL_UnlockSurface(rgba);
  }
  if (rgba) SDL_FreeSurface(rgba);
  if (decoded) SDL_FreeSurface(decoded);
  return texture;
}

TRGfxTexture *TRGfxTextureLoadFromMemory(const unsigned char *pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) return nullptr;
  TRGfxTexture *texture = NewRecord();
  *texture->textureName = UploadPixels(pixels, width, height, width);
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
    glBindTexture(GL_TEXTURE_2D, 0);
    return;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture->textureName ? *texture->textureName : 0);
  GLint sampler = TRGfxUniform("uTexture");
  if (sampler >= 0) glUniform1i(sampler, 0);
  TRGfxCheckError(__LINE__, "TRGfxTextureSet");
  offsetU = ReduceOffset(offsetU);
  offsetV = ReduceOffset(offsetV);
  GLint offset = TRGfxUniform("uTextureOffset");
  if (offset >= 0) glUniform2f(offset, offsetU, offsetV);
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
}

/* ---- releasing --------------------------------------------------------------------------- */
void TRGfxTextureUnload(TRGfxTexture *texture) {
  if (!texture) return;
  if (texture->textureName) {
    GLuint name = *texture->textureName;
    if (name) glDeleteTextures(1, &name);
    free(texture->textureName);
  }
  free(texture);
}

/* ---- the rest of the interface -------------------------------------------------------------- */
void TRGfxTextureInitialize(TRGfxTexture *texture) {
  if (!texture) return;
  texture->textureName = (unsigned int *)calloc(1, sizeof(unsigned int));
}

void TRGfxSaveTextureToFile(TRGfxTexture *texture, const char *path) {
  if (texture && path) printf("TRGfxSaveTextureToFile not supported in the OpenGL version of the Tavrel Engine!\n");
}
