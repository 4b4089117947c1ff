/*******************************************************************************
 * GameObject.cpp - Vexlor: quad meshes, archetype records, the mission
 * archetype table, transform helpers and sprite drawing.
 *
 * Owns:   the picture and U span of each mission archetype (the table data).
 * Needs:  TREngine (TRGfxTriAdd, TRGfxMeshEnd/Draw/Free, TRGfxTextureLoad/Set/
 *         Unload, render state, TRMtx33Scale/TransApply), ResourcePaths.
 * Sections: quad meshes, archetype records, mission table, transforms, drawing.
 ******************************************************************************/
#include "shell/GameObject.h"

#include <cstdlib>
#include <cstring>

#include "shell/ResourcePaths.h"

/* ---- quad meshes ---------------------------------------------------------- */

static const unsigned int QUAD_WHITE = 0xFFFFFFFFu;

/* Appends the two triangles of the unit quad and closes the mesh. Called by
   every sprite owner at load time. */
TRGfxVertexList *BuildQuadMeshUV(float spanU, float spanV) {
  TRGfxTriAdd(-0.5f, -0.5f, QUAD_WHITE, 0.0f, spanV,
               0.5f, -0.5f, QUAD_WHITE, spanU, spanV,
              -0.5f,  0.5f, QUAD_WHITE, 0.0f, 0.0f);
  TRGfxTriAdd( 0.5f, -0.5f, QUAD_WHITE, spanU, spanV,
               0.5f,  0.5f, QUAD_WHITE, spanU, 0.0f,
              -0.5f,  0.5f, QUAD_WHITE, 0.0f, 0.0f);
  return TRGfxMeshEnd();
}

/* The quad over the full height of the texture; called by the archetype
   builders and by anyone drawing one frame of a horizontal sheet. */
TRGfxVertexList *BuildQuadMesh(float spanU) {
  return BuildQuadMeshUV(spanU, 1.0f);
}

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
  { RES_IMG "Player3.png",     0.2f }, /* ARCH_PLAYER: 4 walk frames + standing */
  { RES_IMG "Enemy.png",       0.5f }, /* ARCH_ENEMY                           */
  { RES_IMG "Build.png",       1.0f }, /* ARCH_BUILDING                        */
  { RES_IMG "Bullet.png",      1.0f }, /* ARCH_BULLET                          */
  { RES_IMG "Items.png",       0.5f }, /* ARCH_ITEMS: ammunition, throwable     */
  { RES_IMG "VisionCone.png",  1.0f }, /* ARCH_VISION_CONE                     */
  { RES_IMG "Trajectory.png",  1.0f }, /* ARCH_TRAJECTORY                      */
  { RES_IMG "Detected.png",    1.0f }, /* ARCH_DETECTED                        */
  { RES_IMG "Damage.png",      1.0f }, /* ARCH_DAMAGE                          */
  { RES_IMG "Bomb_Guide.png",  0.5f }, /* ARCH_BOMB_GUIDE: target, noise ring   */
  { RES_IMG "BlackScreen.png", 1.0f }, /* ARCH_BLACK_SCREEN                    */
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

/* ---- drawing -------------------------------------------------------------- */

/* The eight drawing steps shared by the three variants. The texture offset,
   transparency and transform are the caller's choice; the rest is fixed.
   A missing picture (a null texture, e.g. a file that could not be read) is
   not drawn: with no texture bound the sampler would give opaque black, and
   an unexplained black square is worse than nothing. A missing archetype or
   mesh likewise draws nothing. The render state is set in every case, so
   whoever draws next finds what DrawGameObject always leaves behind. */
static void DrawSprite(const GameObject *object, int blendMode, float transparency,
                       const TRMtx33 *transform) {
  TRGfxSetBlendMode(blendMode);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxSetPosition(0.0f, 0.0f);
  TRGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
  const Archetype *archetype = object->archetype;
  const bool drawable = archetype != nullptr && archetype->texture != nullptr &&
                        archetype->mesh != nullptr;
  if (drawable) TRGfxTextureSet(archetype->texture, object->texOffsetU, object->texOffsetV);
  TRGfxSetTransparency(transparency);
  TRGfxSetTransform(transform);
  if (drawable) TRGfxMeshDraw(archetype->mesh, TR_DRAW_TRIANGLES);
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

/* Draws one faint strip of an object with a transform of its own. Called by
   the mission draw for the 180 strips of each guard's vision cone. */
void DrawGameObjectSegment(const GameObject *object, const TRMtx33 *segmentTransform) {
  if (object == nullptr || segmentTransform == nullptr) return;
  DrawSprite(object, TR_BLEND_ALPHA, 0.2f, segmentTransform);
}
