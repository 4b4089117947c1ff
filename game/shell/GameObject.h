/*******************************************************************************
 * GameObject.h - Vexlor: the shared sprite record, archetypes and their drawing
 *
 * Owns:   GameObject (the flat record of every drawable thing), Archetype
 *         (kind, quad mesh, texture), the ids of the mission archetype table
 *         and its builder and release, the unit quad mesh, the transform
 *         helpers (with the rotation from a facing and the turned transform
 *         built from it), the drawing routines and batched drawing.
 * Needs:  TREngine (meshes, textures, render state, TRMtx33), ResourcePaths.
 * Sections: records, archetype ids, quad meshes, archetype records and the
 *           mission table, transforms, drawing.
 *
 * Conventions every owner follows:
 *  - Transforms: an object's TRMtx33 is rebuilt by its owner every frame before
 *    it is drawn: TRMtx33Scale(scaleX, scaleY), then (only for objects that
 *    turn) a rotation (RotationFromFacing) combined with TRMtx33Concat, then
 *    TRMtx33TransApply to (x, y); or BuildTurnedTransform at once. Drawing
 *    reads only the prebuilt transform; x, y, scaleX and scaleY take effect
 *    through it alone. An all-zero transform draws nothing.
 *  - Sprite sheets: a sheet of N frames side by side is drawn with a quad of
 *    U span 1/N; frame k is chosen with texOffsetU = k / N, texOffsetV = 0.
 *    Textures repeat, so an offset of 1.0 or more wraps to the first frames.
 *  - Objects never own meshes or textures; archetype records do.
 ******************************************************************************/
#ifndef VEXLOR_GAME_OBJECT_H
#define VEXLOR_GAME_OBJECT_H

#include "TREngine.h"

/* ---- records -------------------------------------------------------------- */

/* A kind of sprite: its quad mesh and its texture, both owned by the record's
   builder (the mission table, or the screen or effect that made it). */
struct Archetype {
  int kind; /* an ArchetypeId for the mission table */
  TRGfxVertexList *mesh;
  TRGfxTexture *texture;
};

/* Everything drawable. Plain data that owns nothing; Player, Item, Enemy,
   Bullet, AimLine and VisionCone begin with one. */
struct GameObject {
  float x, y;                               /* centre, world units, y up               */
  Archetype *archetype;                     /* shared kind, mesh and texture; not owned */
  float scaleX, scaleY;                     /* drawn size, world units                 */
  float boxMinX, boxMinY, boxMaxX, boxMaxY; /* hit box, refreshed by the owner */
  int cornerCells[8];                       /* column, row under the (left, bottom), (left, top),
                               (right, bottom), (right, top) corners      */
  float radius;                             /* interaction radius                      */
  TRMtx33 transform;                        /* world transform, rebuilt by the owner   */
  float stepX, stepY;                       /* movement per frame                      */
  double timer;                             /* general-purpose timer, seconds          */
  float texOffsetU, texOffsetV;             /* texture offset: the animation frame */
  float transparency;                       /* 0 invisible .. 1 opaque                 */
};

/* ---- archetype ids (the mission table, one entry each) -------------------- */
enum ArchetypeId {
  ARCH_PLAYER = 0,
  ARCH_ENEMY = 1,
  ARCH_BUILDING = 2,
  ARCH_BULLET = 3,
  ARCH_ITEMS = 4,
  ARCH_VISION_CONE = 5,
  ARCH_TRAJECTORY = 6,
  ARCH_DETECTED = 7,
  ARCH_DAMAGE = 8,
  ARCH_BOMB_GUIDE = 9,
  ARCH_BLACK_SCREEN = 10
};
enum { ARCHETYPE_COUNT = 11 };

/* ---- quad meshes ---------------------------------------------------------- */

/* A unit square centred on the origin, two triangles, opaque white vertices,
   showing u 0..spanU of its texture (v 0 at the top edge, 1 at the bottom).
   Drawn at scale (w, h) it covers w x h world units. */
TRGfxVertexList *BuildQuadMesh(float spanU);

/* The same quad showing u 0..spanU and v 0..spanV (v 0 at the top edge, spanV
   at the bottom). BuildQuadMesh(S) is BuildQuadMeshUV(S, 1). */
TRGfxVertexList *BuildQuadMeshUV(float spanU, float spanV);

/* ---- archetype records and the mission table ------------------------------ */

/* Fills a record: kind, the texture loaded from texturePath and a quad of the
   given U span. Used by screens and effects for records of their own. */
void LoadArchetype(Archetype *record, int kind, const char *texturePath, float spanU);

/* As LoadArchetype with a quad of U span spanU and V span spanV (the HUD's
   and menus' vertically cut pictures). */
void LoadArchetypeUV(Archetype *record, int kind, const char *texturePath, float spanU,
                     float spanV);

/* Releases a record's texture and mesh and clears both pointers; a record
   already released (or never loaded) is left alone. */
void FreeArchetype(Archetype *record);

/* Builds the eleven-entry mission table (entry i has kind i, the picture and
   U span of its ArchetypeId). Called by each mission's load step. Returns null
   only when memory runs out. */
Archetype *BuildArchetypeTable(void);

/* The picture file of an ArchetypeId (null for an id out of range), for a
   load that decodes its pictures ahead. */
const char *ArchetypePicturePath(int id);

/* Releases every entry's texture and mesh, then the array, and sets *table to
   null. Called by each mission's unload step; null or an already released
   table is ignored. */
void FreeArchetypeTable(Archetype **table);

/* ---- transforms ----------------------------------------------------------- */

/* Zeroes the whole record and sets archetype, size and full opacity: the
   starting point of most objects (the transform stays all zero until the
   owner's first update builds it). */
void SetUpGameObject(GameObject *object, Archetype *archetype, float scaleX, float scaleY);

/* Rebuilds a static object's transform: scale (scaleX, scaleY), then
   translation to (x, y). Called by owners of objects that do not turn. */
void BuildObjectTransform(GameObject *object);

/* As BuildObjectTransform, but translates to (atX, atY) instead of the
   object's own position: used for screen-fixed objects placed at the camera
   position plus an offset. */
void BuildObjectTransformAt(GameObject *object, float atX, float atY);

/* The rotation that turns the x axis onto the unit facing (c, s):
   [c -s 0; s c 0; 0 0 1]. The player's aim, the guards' bodies and shots,
   a shot's flight and a thrown item's spin all turn with it. */
void RotationFromFacing(TRMtx33 *rotation, float c, float s);

/* translation(x, y) . rotation . scale(scaleX, scaleY), written entry by
   entry: each of the four turning entries is one product of a rotation
   entry and a scale, the translation is (x, y) as given. For sprites that
   turn: a guard's body, its shot, the strips of its cone. */
void BuildTurnedTransform(TRMtx33 *transform, const TRMtx33 *rotation, float scaleX, float scaleY,
                          float x, float y);

/* ---- drawing (allocation-free) -------------------------------------------- */

/* Draws the object with alpha blending: texture mode, tint white, the
   object's texture offset, transparency and transform, one mesh draw.
   An object without an archetype, mesh or texture sets the render state but
   draws nothing. */
void DrawGameObject(const GameObject *object);

/* As DrawGameObject with additive blending (source alpha, one): brightens
   what lies below. Used by the explosion effect. */
void DrawGameObjectAdditive(const GameObject *object);

/* As DrawGameObject with the given transform instead of the object's own:
   one sprite drawn at several places in a frame (the bomb guide at the
   throw target and over every landed throwable, the two letterbox bars). */
void DrawGameObjectAt(const GameObject *object, const TRMtx33 *transform);

/* As DrawGameObject, but always at transparency 0.2 and with the given
   segment transform instead of the object's own. Used for the strips of a
   guard's vision cone. */
void DrawGameObjectSegment(const GameObject *object, const TRMtx33 *segmentTransform);

/* Whether a sprite placed by the transform can touch the screen: its box
   overlaps the camera window, with a margin (SPRITE_SHOW_MARGIN) for the
   camera's move later in the frame. What it says no to would draw no
   pixel. */
constexpr float SPRITE_SHOW_MARGIN = 100.0f;
bool SpriteMayShow(const TRMtx33 *transform);

/* ---- batched drawing (allocation-free) -------------------------------------
 * The same pictures as one DrawGameObjectSegment or DrawGameObject per
 * sprite, in the same order, as few draw calls as the sprites allow. With
 * the engine's reference switch gTRGfxBatchDisabled set, every sprite is
 * drawn by those routines themselves. */

/* count strips of the object, each with its own transform, as count calls
   of DrawGameObjectSegment would draw them. */
void DrawGameObjectSegments(const GameObject *object, const TRMtx33 *segments, int count);

/* A run of sprites being drawn: sprites that follow one another with the
   same mesh, picture, texture offset and transparency share one draw call.
   Start with a zeroed record ({}), pass every sprite to AddToSpriteBatch in
   drawing order, then call EndSpriteBatch before anything else is drawn. */
struct SpriteBatch {
  bool open;   /* a batch is being filled            */
  bool opaque; /* drawn without blending             */
  TRGfxVertexList *mesh;
  TRGfxTexture *texture;
  float texOffsetU, texOffsetV, transparency;
};

/* Draws the object (with its own transform) as DrawGameObject would. */
void AddToSpriteBatch(SpriteBatch *batch, const GameObject *object);

/* Draws what the run holds; the render state is then what DrawGameObject
   leaves behind. */
void EndSpriteBatch(SpriteBatch *batch);

#endif
