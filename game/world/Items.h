/*******************************************************************************
 * Items.h - Vexlor: ammunition boxes, throwables and the explosion effect
 *
 * Owns:   the Item record and kinds, the shared flight-sound counter, picking
 *         up, the throw with its flight, landing, fuse, flash, shake and
 *         stun, the items' drawing with the blast circles of landed
 *         throwables, and the explosion effect (its object, the picture a
 *         frame shows of it, its frame clock) that explosive shots show.
 * Needs:  GameObject, Player (the cursor's world point), Enemy (the stun,
 *         EnterEnemyState), MapCollision (a flying item against buildings),
 *         Audio, GameClock, TREngine.
 * Sections: kinds and record, shared state, items, explosion effect.
 ******************************************************************************/
#ifndef VEXLOR_ITEMS_H
#define VEXLOR_ITEMS_H

#include "shell/GameObject.h"
#include "world/Player.h"

struct Enemy;
struct TileMap;

/* ---- kinds and record ----------------------------------------------------- */
enum { ITEM_THROWABLE = 1, ITEM_AMMO = 2 };

constexpr float ITEM_SIZE = 50.0f;
constexpr float ITEM_THROW_SPEED = 8.0f; /* units per frame               */
constexpr double ITEM_FUSE_TIME = 2.0;   /* landed -> going off           */
constexpr double ITEM_BLAST_END = 3.0;   /* going off -> finished         */
constexpr int ITEM_AMMO_PER_BOX = 2;

struct Item {
  GameObject object;              /* 50 x 50, ARCH_ITEMS; stepX/Y the velocity while flying */
  unsigned char flying;           /* thrown and not finished (in flight or burning)  */
  unsigned char ammoTaken;        /* (box) collected                                 */
  unsigned char inInventory;      /* (throwable) picked up; stays set once used     */
  unsigned char stunDone;         /* this item's blast has gone off (and stunned);
                                     it is never thrown again                     */
  double fuseTimer;               /* seconds since the thrown item landed            */
  Player *owner;                  /* the mission's player, stored by every update    */
  float targetX, targetY;         /* landing point                                   */
  int itemKind;                   /* ITEM_THROWABLE or ITEM_AMMO                     */
  TRMtx33 rotation;               /* rotation by spinAngle                           */
  float spinAngle;                /* spin of the sprite, radians                     */
  TRMtx33 blastCircle;            /* the bomb guide's transform over the landed item */
  unsigned char blastCircleShows; /* this frame's update showed the circle         */
};

/* ---- shared state --------------------------------------------------------- */
extern int gThrowSoundCounter; /* frame counter shared by all items */

/* The explosion effect: one object for the three missions, seven frames side
   by side, stepping every 0.2 s of game time (GameClock.h); the next step's
   moment is gNextExplosionFrameTime. gExplosionPicture is the effect as the
   frame shows it (taken by UpdateExplosionEffect before it
   steps on), drawn while gExplosionShows. */
extern GameObject gExplosionEffect;
extern Archetype gExplosionArchetype;
extern double gNextExplosionFrameTime;
extern GameObject gExplosionPicture;
extern bool gExplosionShows;

/* ---- items ---------------------------------------------------------------- */

/* One item's frame: the throw start (the first carried, unused throwable
   when the target shows and fire is pressed: the left button, the pad's
   right trigger), flight, landing,
   fuse with the blast circle shown (blastCircle, blastCircleShows: cleared
   first in every call), the blast's flash, shake and stun of every living
   guard in its circle once, the transform, then CheckItemPickUp. Called by
   the mission update for each item in array order, after the walls, before
   the guards. */
void UpdateItem(Item *item, Player *player, Enemy *enemies, int enemyCount);

/* Within the player's reach: shows the use prompt for an item on the ground,
   and E picks up a throwable (with room in the inventory) or an ammunition
   box (+2 rounds, at most 8). Called at the end of UpdateItem. */
void CheckItemPickUp(Player *player, Item *item);

/* Draws the items in order: each on the ground, and each in flight, with the
   half of the picture its kind uses. Called by the mission draw. */
void DrawItems(const Item *items, int count);

/* Draws the bomb guide over every item whose update showed its blast circle
   (a landed throwable), in array order; nothing without a guide. Called by
   the mission draw after the noise ring and the throw target, for a frame
   whose world step ran. */
void DrawBlastCircles(const Item *items, int count, const GameObject *guide);

/* ---- the items a frame looks at --------------------------------------------
 * A map of thousands of items holds only a few the frame can change or show:
 * those carried (not yet gone off) or flying, and those still on their cells
 * within the player's reach or near the screen. Every other one is left as
 * its last update left it, which is what its next update would make of it
 * again, so visiting only these gives the frame UpdateItem and DrawItems
 * give visiting them all. */
struct ItemIndex {
  int *homes;  /* per item, its cell as the map made it: file row (0 the top)
                  * map width + column, rising with the item's index */
  int *moving; /* the items carried and not gone off, or flying: their
                  indices, rising */
  int movingCount;
  int count, width, height;
};

/* Learns where the map put each item (items in the map file's order, as
   LoadTileMap makes them, each still on its cell) and places every item as
   its first update would (its transform), so one never visited is drawn
   where it lies. False, with nothing kept, when memory runs out (then the
   frames visit every item). Called by the mission load after the map. */
bool BuildItemIndex(ItemIndex *index, Item *items, int count, const TileMap *map);

/* Releases the index (safe on an empty one). Called by the mission unload. */
void FreeItemIndex(ItemIndex *index);

/* UpdateItem for every item that can change this frame, in array order:
   the carried and the flying, and those on the ground within the player's
   reach; the index follows what became of them. Without an index (count
   0) every item is updated. Called by the mission update in UpdateItem's
   place. */
void UpdateItemsNear(ItemIndex *index, Item *items, int count, Player *player, Enemy *enemies,
                     int enemyCount);

/* DrawItems for the items on the ground near the camera window and those
   flying, in array order: the picture DrawItems gives. Called by the mission
   draw. */
void DrawItemsNear(const ItemIndex *index, const Item *items, int count);

/* DrawBlastCircles for the flying items, whose updates alone show a circle.
   Called by the mission draw. */
void DrawBlastCirclesNear(const ItemIndex *index, const Item *items, int count,
                          const GameObject *guide);

/* ---- explosion effect ----------------------------------------------------- */

/* Loads "Explosion2.png", builds the 1/7-span quad and sets the effect at the
   origin, first frame, opaque. Called by each mission's load step. */
void CreateExplosionEffect(void);

/* Releases the effect's texture and mesh. Called by the mission unload. */
void FreeExplosionEffect(void);

/* One frame of the effect: while *active, the frame's picture is taken
   (gExplosionPicture, gExplosionShows), then the effect steps a frame every
   0.2 s of game time, and after one second of it (the game's steps, 0 while
   paused) *active is cleared and *timeLeft is 1.0 again; idle, nothing
   shows. Called by the mission's
   end-of-frame steps with the mission's own pair, also while paused. */
void UpdateExplosionEffect(bool *active, double *timeLeft);

/* Draws the frame's picture of the effect additively, when it shows. Called
   by the mission draw. */
void DrawExplosionEffect(void);

#endif
