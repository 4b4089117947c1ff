/*******************************************************************************
 * GameObject.cpp - Vexlor: quad meshes, archetype records, the mission
 * archetype table, transform helpers and sprite drawing.
 *
 * Owns:   the picture and U span of each mission archetype (the table data).
 * Needs:  TREngine (TRGfxTriAdd, TRGfxMeshEnd/Draw/Free, TRGfxTextureLoad/Set/
 *         Unload/IsOpaque, render state, batches, TRMtx33Scale/TransApply,
 *         TRMtx33), ResourcePaths.
 * Sections: quad meshes, archetype records, mission table, transforms, drawing,
 *           visibility, batched drawing.
 ******************************************************************************/
#include "shell/GameObject.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "shell/ResourcePaths.h"

/* ---- quad meshes ---------------------------------------------------------- */

static const unsigned int QUAD_WHITE = 0xFFFFFFFFu;

/* The transparency every strip of a vision cone is drawn at. */
static const float SEGMENT_TRANSPARENCY = 0.2f;

/* Appends the two triangles of the unit quad and closes the mesh. Called by
   every sprite owner at load time. */
TRGfxVertexList *BuildQuadMeshUV(float spanU, float spanV) {
  TRGfxTriAdd(-0.5f, -0.5f, QUAD_WHITE, 0.0f, spanV, 0.5f, -0.5f, QUAD_WHITE, spanU, spanV, -0.5f,
              0.5f, QUAD_WHITE, 0.0f, 0.0f);
  TRGfxTriAdd(0.5f, -0.5f, QUAD_WHITE, spanU, spanV, 0.5f, 0.5f, QUAD_WHITE, spanU, 0.0f, -0.5f,
              0.5f, QUAD_WHITE, 0.0f, 0.0f);
  return TRGfxMeshEnd();
}

/* The quad over the full height of the texture; called by the archetype
   builders and by anyone drawing one frame of a horizontal sheet. */
TRGfxVertexList *BuildQuadMesh(float spanU) { return BuildQuadMeshUV(spanU, 1.0f); }

/* ---- archetype records ---------------------------------------------------- */

/* Loads one record's texture and builds its quad with both spans. Called by
   LoadArchetype and by screens whose pictures are cut vertically. */
void LoadArchetypeUV(Archetype *record, int kind, const char *texturePath, float spanU,
                     float spanV) {
  record->kind = kind;
  record->texture = TRGfxTextureLoad(texturePath);
  record->mesh = BuildQuadMeshUV(spanU, spanV);
}

/* Loads one record's texture and builds its full-height quad. Called by the
   mission table builder, the cursor, and screens with records of their own. */
void LoadArchetype(Archetype *record, int kind, const char *texturePath, float spanU) {
  LoadArchetypeUV(record, kind, texturePath, spanU, 1.0f);
}

/* Releases one record's texture and mesh. The pointers are cleared so that a
   second release, or a draw after the release, finds nothing to touch.
   Called by the table release, the cursor and screen unload steps. */
void FreeArchetype(Archetype *record) {
  if (record == nullptr) return;
  TRGfxTextureUnload(record->texture);
  TRGfxMeshFree(record->mesh);
  record->texture = nullptr;
  record->mesh = nullptr;
}

/* ---- mission table -------------------------------------------------------- */

struct ArchetypeSource {
  const char *texturePath;
  float spanU; /* 1 / the number of frames side by side in the picture */
};

/* Indexed by ArchetypeId. */
static const ArchetypeSource ARCH_SOURCES[ARCHETYPE_COUNT] = {
    {RES_IMG "Player3.png", 0.2f},     /* ARCH_PLAYER: 4 walk frames + standing */
    {RES_IMG "Enemy.png", 0.5f},       /* ARCH_ENEMY                           */
    {RES_IMG "Build.png", 1.0f},       /* ARCH_BUILDING                        */
    {RES_IMG "Bullet.png", 1.0f},      /* ARCH_BULLET                          */
    {RES_IMG "Items.png", 0.5f},       /* ARCH_ITEMS: ammunition, throwable     */
    {RES_IMG "VisionCone.png", 1.0f},  /* ARCH_VISION_CONE                     */
    {RES_IMG "Trajectory.png", 1.0f},  /* ARCH_TRAJECTORY                      */
    {RES_IMG "Detected.png", 1.0f},    /* ARCH_DETECTED                        */
    {RES_IMG "Damage.png", 1.0f},      /* ARCH_DAMAGE                          */
    {RES_IMG "Bomb_Guide.png", 0.5f},  /* ARCH_BOMB_GUIDE: target, noise ring   */
    {RES_IMG "BlackScreen.png", 1.0f}, /* ARCH_BLACK_SCREEN                    */
};

/* Builds the eleven archetypes of one mission in id order. Called by each
   mission's load step; the mission points its objects into the result. */
Archetype *BuildArchetypeTable(void) {
  Archetype *table = static_cast<Archetype *>(std::calloc(ARCHETYPE_COUNT, sizeof(Archetype)));
  if (table == nullptr) return nullptr;
  for (int i = 0; i < ARCHETYPE_COUNT; ++i)
    LoadArchetype(&table[i], i, ARCH_SOURCES[i].texturePath, ARCH_SOURCES[i].spanU);
  return table;
}

/* The picture of one table entry; called by the mission load's list of the
   pictures to decode ahead. */
const char *ArchetypePicturePath(int id) {
  if (id < 0 || id >= ARCHETYPE_COUNT) return nullptr;
  return ARCH_SOURCES[id].texturePath;
}

/* Releases a mission table built by BuildArchetypeTable. Called by each
   mission's unload step. */
void FreeArchetypeTable(Archetype **table) {
  if (table == nullptr || *table == nullptr) return;
  for (int i = 0; i < ARCHETYPE_COUNT; ++i) FreeArchetype(&(*table)[i]);
  std::free(*table);
  *table = nullptr;
}

/* ---- transforms ----------------------------------------------------------- */

/* Clears an object and gives it a kind and size. Called by owners when they
   create or reset their objects. */
void SetUpGameObject(GameObject *object, Archetype *archetype, float scaleX, float scaleY) {
  std::memset(object, 0, sizeof(*object));
  object->archetype = archetype;
  object->scaleX = scaleX;
  object->scaleY = scaleY;
  object->transparency = 1.0f;
}

/* Scale, then translation to an explicit point. Called by owners of
   screen-fixed objects every frame. */
void BuildObjectTransformAt(GameObject *object, float atX, float atY) {
  TRMtx33Scale(&object->transform, object->scaleX, object->scaleY);
  TRMtx33TransApply(&object->transform, &object->transform, atX, atY);
}

/* Scale, then translation to the object's own position. Called by owners of
   static objects (walls, backgrounds, overlays) every frame. */
void BuildObjectTransform(GameObject *object) {
  BuildObjectTransformAt(object, object->x, object->y);
}

/* The turn onto a facing. Called by the player's aim, the guards, the
   shot's flight and the thrown items. */
void RotationFromFacing(TRMtx33 *rotation, float c, float s) {
  rotation->m[0][0] = c;
  rotation->m[0][1] = -s;
  rotation->m[0][2] = 0.0f;
  rotation->m[1][0] = s;
  rotation->m[1][1] = c;
  rotation->m[1][2] = 0.0f;
  rotation->m[2][0] = 0.0f;
  rotation->m[2][1] = 0.0f;
  rotation->m[2][2] = 1.0f;
}

/* Translation . rotation . scale without sums. Called by the guards for
   their bodies, shots and cone strips. */
void BuildTurnedTransform(TRMtx33 *transform, const TRMtx33 *rotation, float scaleX, float scaleY,
                          float x, float y) {
  transform->m[0][0] = rotation->m[0][0] * scaleX;
  transform->m[0][1] = rotation->m[0][1] * scaleY;
  transform->m[0][2] = x;
  transform->m[1][0] = rotation->m[1][0] * scaleX;
  transform->m[1][1] = rotation->m[1][1] * scaleY;
  transform->m[1][2] = y;
  transform->m[2][0] = 0.0f;
  transform->m[2][1] = 0.0f;
  transform->m[2][2] = 1.0f;
}

/* ---- drawing -------------------------------------------------------------- */

/* The first six of the eight drawing steps shared by every variant: blend
   mode, render mode, position, tint, texture with the object's offset,
   transparency. Returns whether the object can be drawn at all: a missing
   picture (a null texture, e.g. a file that could not be read) is not drawn,
   since with no texture bound the sampler would give opaque black, and an
   unexplained black square is worse than nothing; a missing archetype or
   mesh likewise draws nothing. The render state is set in every case, so
   whoever draws next finds what DrawGameObject always leaves behind. */
static bool SetSpriteState(const GameObject *object, int blendMode, float transparency) {
  TRGfxSetBlendMode(blendMode);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxSetPosition(0.0f, 0.0f);
  TRGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
  const Archetype *archetype = object->archetype;
  const bool drawable =
      archetype != nullptr && archetype->texture != nullptr && archetype->mesh != nullptr;
  if (drawable) TRGfxTextureSet(archetype->texture, object->texOffsetU, object->texOffsetV);
  TRGfxSetTransparency(transparency);
  return drawable;
}

/* Whether a sprite drawn at this transparency changes any pixel: blended
   over what lies below (alpha or additive), a fragment of alpha 0 leaves the
   pixel exactly as it was, so an object at transparency 0 (or below, which
   the renderer clamps to 0) is not sent to the renderer at all. The
   reference path (gTRGfxBatchDisabled) draws it anyway, to show that the
   picture is the same. */
static bool ShowsAnything(float transparency) {
  return gTRGfxBatchDisabled || !(transparency <= 0.0f);
}

/* All eight steps: state, transform, one mesh draw. */
static void DrawSprite(const GameObject *object, int blendMode, float transparency,
                       const TRMtx33 *transform) {
  const bool drawable = SetSpriteState(object, blendMode, transparency);
  TRGfxSetTransform(transform);
  if (drawable && ShowsAnything(transparency))
    TRGfxMeshDraw(object->archetype->mesh, TR_DRAW_TRIANGLES);
}

/* Draws any sprite over what is below. Called for nearly everything the
   missions and screens show. */
void DrawGameObject(const GameObject *object) {
  if (object == nullptr) return;
  DrawSprite(object, TR_BLEND_ALPHA, object->transparency, &object->transform);
}

/* Draws a sprite that adds its light to what is below. Called by the
   explosion effect. */
void DrawGameObjectAdditive(const GameObject *object) {
  if (object == nullptr) return;
  DrawSprite(object, TR_BLEND_ADD, object->transparency, &object->transform);
}

/* Draws any sprite over what is below, placed by another transform than its
   own. Called for the bomb guide and the letterbox bars. */
void DrawGameObjectAt(const GameObject *object, const TRMtx33 *transform) {
  if (object == nullptr || transform == nullptr) return;
  DrawSprite(object, TR_BLEND_ALPHA, object->transparency, transform);
}

/* Draws one faint strip of an object with a transform of its own. Called by
   DrawGameObjectSegments on the reference path. */
void DrawGameObjectSegment(const GameObject *object, const TRMtx33 *segmentTransform) {
  if (object == nullptr || segmentTransform == nullptr) return;
  DrawSprite(object, TR_BLEND_ALPHA, SEGMENT_TRANSPARENCY, segmentTransform);
}

/* ---- visibility -------------------------------------------------------------
 * The missions draw everything in world units around the camera, and the view
 * shows exactly the camera window gTRWinMinX .. gTRWinMaxY (the presentation
 * scale enlarges the picture, not the world it shows). A sprite (every
 * archetype's mesh is the unit quad) can only touch the screen when the box
 * its transform gives the quad overlaps that window. The program takes the
 * camera when it is bound, at the first drawing of a frame, and the player's
 * movement moves the camera later in the same frame by at most a step and a
 * shake; the margin covers that, so skipping what lies beyond it leaves the
 * picture as it was. */

bool SpriteMayShow(const TRMtx33 *transform) {
  if (transform == nullptr) return false;
  const TRMtx33 &m = *transform;
  const float halfW = 0.5f * (std::fabs(m.m[0][0]) + std::fabs(m.m[0][1])) + SPRITE_SHOW_MARGIN;
  const float halfH = 0.5f * (std::fabs(m.m[1][0]) + std::fabs(m.m[1][1])) + SPRITE_SHOW_MARGIN;
  const float x = m.m[0][2], y = m.m[1][2];
  return x + halfW >= gTRWinMinX && x - halfW <= gTRWinMaxX && y + halfH >= gTRWinMinY &&
         y - halfH <= gTRWinMaxY;
}

/* ---- batched drawing ---------------------------------------------------------
 * What many sprites of one kind cost as one draw call (TRGfxBatchBegin, Add,
 * End), with the picture of one DrawGameObject each: the copies keep their
 * order, so where translucent ones overlap they blend as before. With the
 * engine's reference switch (gTRGfxBatchDisabled) each sprite goes through
 * DrawGameObject or DrawGameObjectSegment itself, which is what the
 * batched picture is compared against. */

/* Draws the strips as DrawGameObjectSegment would one after the other; those
   that cannot touch the screen are left out (a guard's cone is drawn every
   frame, even far out of view). Called by the mission draw for the strips
   of each guard's vision cone. */
void DrawGameObjectSegments(const GameObject *object, const TRMtx33 *segments, int count) {
  if (object == nullptr || segments == nullptr || count <= 0) return;
  if (gTRGfxBatchDisabled) {
    for (int i = 0; i < count; ++i) DrawGameObjectSegment(object, &segments[i]);
    return;
  }
  if (!SetSpriteState(object, TR_BLEND_ALPHA, SEGMENT_TRANSPARENCY)) {
    TRGfxSetTransform(&segments[count - 1]); /* the world matrix as after the last strip */
    return;
  }
  TRGfxBatchBegin(object->archetype->mesh, TR_DRAW_TRIANGLES);
  for (int i = 0; i < count; ++i)
    if (SpriteMayShow(&segments[i])) TRGfxBatchAdd(&segments[i]);
  TRGfxBatchEnd();
  TRGfxSetTransform(&segments[count - 1]); /* the world matrix as after the last strip */
}

/* Whether an object may join the open batch: the same mesh and picture at
   the same offset and transparency. */
static bool JoinsBatch(const SpriteBatch *batch, const GameObject *object) {
  const Archetype *a = object->archetype;
  return batch->open && a->mesh == batch->mesh && a->texture == batch->texture &&
         object->texOffsetU == batch->texOffsetU && object->texOffsetV == batch->texOffsetV &&
         object->transparency == batch->transparency;
}

/* Opens a batch for the object's kind. A picture whose every texel is opaque,
   drawn at full opacity, replaces what lies below whether blended or not, so
   its batch is drawn without blending (the software renderer then need not
   read what it covers); the blend mode goes back to alpha when the batch
   ends. */
static void OpenBatch(SpriteBatch *batch, const GameObject *object) {
  const Archetype *a = object->archetype;
  const bool opaque = object->transparency == 1.0f && TRGfxTextureIsOpaque(a->texture);
  batch->open = true;
  batch->opaque = opaque;
  batch->mesh = a->mesh;
  batch->texture = a->texture;
  batch->texOffsetU = object->texOffsetU;
  batch->texOffsetV = object->texOffsetV;
  batch->transparency = object->transparency;
  SetSpriteState(object, opaque ? TR_BLEND_NONE : TR_BLEND_ALPHA, object->transparency);
  TRGfxBatchBegin(a->mesh, TR_DRAW_TRIANGLES);
}

/* Draws the object as DrawGameObject would, into the open batch when it can
   join it; otherwise the batch is ended first. Called by the ground and the
   walls for each of their visible squares. */
void AddToSpriteBatch(SpriteBatch *batch, const GameObject *object) {
  if (batch == nullptr || object == nullptr) return;
  const Archetype *a = object->archetype;
  const bool batchable = !gTRGfxBatchDisabled && a != nullptr && a->texture != nullptr &&
                         a->mesh != nullptr && ShowsAnything(object->transparency);
  if (!batchable) {
    EndSpriteBatch(batch);
    DrawGameObject(object);
    return;
  }
  if (!JoinsBatch(batch, object)) {
    EndSpriteBatch(batch);
    OpenBatch(batch, object);
  }
  TRGfxBatchAdd(&object->transform);
}

/* Draws what the batch holds and closes it, leaving the render state as
   DrawGameObject leaves it (alpha blending). Nothing happens without one. */
void EndSpriteBatch(SpriteBatch *batch) {
  if (batch == nullptr || !batch->open) return;
  TRGfxBatchEnd();
  if (batch->opaque) TRGfxSetBlendMode(TR_BLEND_ALPHA);
  batch->open = false;
}
