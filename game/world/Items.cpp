/*******************************************************************************
 * Items.cpp - Vexlor: ammunition boxes, throwables and the explosion effect
 *
 * Owns:   the shared flight-sound counter, picking items up, the throw with
 *         its flight, landing, fuse and blast (flash, shake, stun), the
 *         items' drawing and their blast circles, and the explosion effect
 *         with its frame clock and the picture a frame shows of it.
 * Needs:  Items, Player (CursorWorldPoint), Enemy (EnterEnemyState for the
 *         stun), MapCollision (CheckThrownItem), TileMap (the item sounds),
 *         Audio, Controls (use, and the throw with fire), GameClock (the
 *         frame time, game time), GameObject (the rotation from a facing,
 *         drawing), ResourcePaths.
 * Sections: shared state, picking up, the throw, drawing, explosion effect.
 *
 * A throwable goes: on the ground -> carried (inInventory, one inventory
 * entry) -> flying -> landed (fuse burning, blast circle shown) -> going off
 * (2 s to 3 s after landing: flash, shake, stun) -> used (stunDone set,
 * inInventory still set, never thrown again).
 ******************************************************************************/
#include "world/Items.h"

#include <math.h>

#include "enemies/Enemy.h"
#include "shell/Audio.h"
#include "shell/Controls.h"
#include "shell/GameClock.h"
#include "shell/ResourcePaths.h"
#include "world/MapCollision.h"
#include "world/TileMap.h"

#include <stdlib.h>

/* ---- shared state --------------------------------------------------------- */
int gThrowSoundCounter = 0;

GameObject gExplosionEffect = {};
Archetype gExplosionArchetype = {};
double gNextExplosionFrameTime = 0.0;
GameObject gExplosionPicture = {};
bool gExplosionShows = false;

static const float ITEM_LANDED_DISTANCE = 10.0f;
static const float ITEM_SPIN_SPEED = 180.0f;   /* radians per second (it looks fast) */
static const double ITEM_SHAKE_UNTIL = 2.3;    /* the blast starts a shake until then */
static const float ITEM_BLAST_RADIUS = 125.0f; /* when the player has no bomb guide */
static const int ITEM_FLIGHT_SOUND_FRAMES = 15;
static const float EXPLOSION_FRAME_SPAN = 1.0f / 7.0f;
static const double EXPLOSION_FRAME_TIME = 0.2;
static const double EXPLOSION_SHOW_TIME = 1.0;

/* ---- picking up ----------------------------------------------------------- */

/* The use prompt near an item on the ground, and use (E, the pad's A): a throwable into the
   inventory when there is room (the sound plays either way), an ammunition
   box for two rounds (at most AMMO_MAX; used up even when full). Called at
   the end of UpdateItem. */
void CheckItemPickUp(Player *player, Item *item) {
  const float dx = player->object.x - item->object.x, dy = player->object.y - item->object.y;
  const float reach = player->object.radius;
  if (!(dx * dx + dy * dy < reach * reach)) return;
  if (!item->inInventory && !item->ammoTaken) player->showUsePrompt = 1;
  const bool usePressed = ControlPressed(CONTROL_USE);
  if (usePressed && !item->inInventory && item->itemKind == ITEM_THROWABLE) {
    PlayEffect(gPickUpSound);
    if (player->inventoryCount < INVENTORY_CAPACITY) {
      player->inventory[player->inventoryCount++] = ITEM_THROWABLE;
      item->inInventory = 1;
    }
  }
  if (usePressed && !item->ammoTaken && item->itemKind == ITEM_AMMO) {
    PlayEffect(gPickUpSound);
    item->ammoTaken = 1;
    player->ammo += ITEM_AMMO_PER_BOX;
    if (player->ammo > AMMO_MAX) player->ammo = AMMO_MAX;
  }
}

/* ---- the throw ------------------------------------------------------------ */

/* Stuns every living guard whose centre lies inside the blast circle and
   that this blast has not stunned yet (a guard stunned stays so past the
   blast's end, so each is stunned once per blast). */
static void StunGuardsInBlast(const Item *item, const Player *player, Enemy *enemies,
                              int enemyCount) {
  const float radius = player->bombGuide ? player->bombGuide->radius : ITEM_BLAST_RADIUS;
  for (int i = 0; i < enemyCount; ++i) {
    Enemy *enemy = &enemies[i];
    if (enemy->state == ENEMY_DEAD || enemy->state == ENEMY_STUNNED) continue;
    const float dx = enemy->object.x - item->targetX, dy = enemy->object.y - item->targetY;
    if (!(sqrtf(dx * dx + dy * dy) < radius)) continue;
    EnterEnemyState(enemy, ENEMY_STUNNED);
  }
}

/* The landed item: fuse, blast circle shown, and from 2 s on the blast (its
   sound once, the flash, a shake, the stun) until 3 s, when the item is
   used. */
static void BurnFuse(Item *item, Player *player, Enemy *enemies, int enemyCount, float dt) {
  item->object.stepX = 0.0f;
  item->object.stepY = 0.0f;
  item->fuseTimer += dt;
  item->spinAngle -= ITEM_SPIN_SPEED * dt;

  const GameObject *guide = player->bombGuide;
  if (guide) {
    TRMtx33Scale(&item->blastCircle, guide->scaleX, guide->scaleY);
    TRMtx33TransApply(&item->blastCircle, &item->blastCircle, item->object.x, item->object.y);
    item->blastCircleShows = 1;
  }

  if (item->fuseTimer > ITEM_FUSE_TIME) {
    if (gThrowSoundCounter == 0) PlayItemEffect(gThrowBlastSound);
    gThrowSoundCounter += 1;
    item->stunDone = 1; /* gone off: it is never thrown again */
    player->hitFlash = 1;
    if (!player->shaking && item->fuseTimer < ITEM_SHAKE_UNTIL) player->shaking = 1;
    if (item->fuseTimer > ITEM_BLAST_END) {
      gThrowSoundCounter = 0;
      item->fuseTimer = 0.0;
      item->flying = 0;
      item->inInventory = 1;
      player->throwInProgress = 0;
    }
    StunGuardsInBlast(item, player, enemies, enemyCount);
  } else {
    gThrowSoundCounter = 0;
  }
}

/* The transform: scale, spin, then the item's position. Called by
   UpdateItem and by the index, which places the items once at the load. */
static void PlaceItem(Item *item) {
  TRMtx33Scale(&item->object.transform, ITEM_SIZE, ITEM_SIZE);
  RotationFromFacing(&item->rotation, cosf(item->spinAngle), sinf(item->spinAngle));
  TRMtx33Concat(&item->object.transform, &item->rotation, &item->object.transform);
  TRMtx33TransApply(&item->object.transform, &item->object.transform, item->object.x,
                    item->object.y);
}

/* One item's frame: throw start, flight or fuse, transform, pick-up. The
   throw takes the first item in array order that is carried and has not
   gone off. Called by the mission update for each item in order. */
void UpdateItem(Item *item, Player *player, Enemy *enemies, int enemyCount) {
  const float dt = (float)GameFrameTime();
  item->blastCircleShows = 0;

  /* The throw starts: toward the pointed world point (the cursor's, or the
     point the pad steers). */
  if (item->inInventory && !item->flying && !item->stunDone && player->throwAiming &&
      ControlPressed(CONTROL_FIRE)) {
    player->throwInProgress = 1;
    player->throwAiming = 0;
    item->flying = 1;
    if (player->inventoryCount > 0) player->inventoryCount--;
    CursorWorldPoint(player, &item->targetX, &item->targetY);
    item->object.stepX = player->aimDirX * ITEM_THROW_SPEED;
    item->object.stepY = player->aimDirY * ITEM_THROW_SPEED;
    item->object.x = player->object.x;
    item->object.y = player->object.y;
    item->fuseTimer = 0.0;
  }

  /* The flight, stopped by a building; then the fuse. */
  if (item->flying) {
    item->object.x += item->object.stepX;
    item->object.y += item->object.stepY;
    item->spinAngle += ITEM_SPIN_SPEED * dt;
    const TileMap map = PlayerMap(player);
    if (CheckThrownItem(item->object.x, item->object.y, &map)) {
      item->object.x -= item->object.stepX;
      item->object.y -= item->object.stepY;
      item->targetX = item->object.x;
      item->targetY = item->object.y;
    }
    const float dx = item->object.x - item->targetX, dy = item->object.y - item->targetY;
    if (sqrtf(dx * dx + dy * dy) < ITEM_LANDED_DISTANCE) {
      BurnFuse(item, player, enemies, enemyCount, dt);
    } else {
      if (gThrowSoundCounter > ITEM_FLIGHT_SOUND_FRAMES) {
        gThrowSoundCounter = 0;
        PlayItemEffect(gThrowSound);
      }
      gThrowSoundCounter += 1;
    }
  }

  item->owner = player;
  PlaceItem(item);
  CheckItemPickUp(player, item);
}

/* ---- drawing -------------------------------------------------------------- */

/* Each item with its kind's half of the picture: on the ground, and (again)
   while flying. Called by the mission draw. */
void DrawItems(const Item *items, int count) {
  for (int i = 0; i < count; ++i) {
    const Item *item = &items[i];
    const bool onGround = !item->ammoTaken && !item->inInventory;
    if (!onGround && !item->flying) continue;
    GameObject sprite = item->object;
    sprite.texOffsetU = item->itemKind == ITEM_AMMO ? 0.0f : 0.5f;
    if (onGround) DrawGameObject(&sprite);
    if (item->flying) DrawGameObject(&sprite);
  }
}

/* The guide over each landed throwable. Called by the mission draw. */
void DrawBlastCircles(const Item *items, int count, const GameObject *guide) {
  if (guide == nullptr) return;
  for (int i = 0; i < count; ++i)
    if (items[i].blastCircleShows) DrawGameObjectAt(guide, &items[i].blastCircle);
}

/* ---- the items a frame looks at ----------------------------------------------- */

/* Whether an item's next update can change it wherever the player stands:
   carried and not gone off, or flying, or showing a blast circle (its next
   update takes the circle away). */
static bool ItemMoves(const Item *item) {
  return item->flying || (item->inInventory && !item->stunDone) || item->blastCircleShows;
}

/* Whether an item still lies on its cell. */
static bool ItemOnGround(const Item *item) { return !item->ammoTaken && !item->inInventory; }

/* The frames' lists of the items they visit, with room for every item of
   the largest index built (made by the load, never in a frame; kept
   between missions). */
static int *sNear = nullptr, *sVisit = nullptr;
static int sListRoom = 0;

static bool ReserveItemLists(int count) {
  if (count <= sListRoom) return true;
  int *nearList = (int *)realloc(sNear, sizeof(int) * (size_t)count);
  if (nearList) sNear = nearList;
  int *visitList = (int *)realloc(sVisit, sizeof(int) * (size_t)count);
  if (visitList) sVisit = visitList;
  if (!nearList || !visitList) return false;
  sListRoom = count;
  return true;
}

bool BuildItemIndex(ItemIndex *index, Item *items, int count, const TileMap *map) {
  *index = ItemIndex{};
  if (!items || count <= 0 || !map || map->width <= 0) return false;
  int *homes = (int *)malloc(sizeof(int) * (size_t)count);
  int *moving = (int *)malloc(sizeof(int) * (size_t)count);
  if (!homes || !moving) {
    free(homes);
    free(moving);
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const int column = CellOf(items[i].object.x), row = CellOf(items[i].object.y);
    homes[i] = (map->height - 1 - row) * map->width + column;
    PlaceItem(&items[i]);
  }
  if (!ReserveItemLists(count)) {
    free(homes);
    free(moving);
    return false;
  }
  index->homes = homes;
  index->moving = moving;
  index->count = count;
  index->width = map->width;
  index->height = map->height;
  return true;
}

void FreeItemIndex(ItemIndex *index) {
  free(index->homes);
  free(index->moving);
  *index = ItemIndex{};
}

/* The first item from `from` on whose home is at or after `home` in file
   order (the homes rise with the index), found by halving. */
static int FirstItemHome(const ItemIndex *index, int from, int home) {
  int low = from, high = index->count;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (index->homes[middle] < home) low = middle + 1;
    else high = middle;
  }
  return low;
}

/* The items whose homes lie in the cells of columns [c0, c1] and rows
   [r0, r1] (clamped to the map), in rising index order, into found
   (room for index->count); returns how many. */
static int ItemsInCells(const ItemIndex *index, int c0, int c1, int r0, int r1, int *found) {
  if (c0 < 0) c0 = 0;
  if (r0 < 0) r0 = 0;
  if (c1 > index->width - 1) c1 = index->width - 1;
  if (r1 > index->height - 1) r1 = index->height - 1;
  int n = 0, at = 0;
  for (int row = r1; row >= r0 && c0 <= c1; --row) {
    const int fileRow = index->height - 1 - row;
    at = FirstItemHome(index, at, fileRow * index->width + c0);
    for (; at < index->count && index->homes[at] <= fileRow * index->width + c1; ++at)
      found[n++] = at;
  }
  return n;
}

/* The cells (one axis) within `reach` of the span [low, high]. */
static void CellsAround(float low, float high, float reach, int *first, int *last) {
  const float from = floorf((low - reach) / TILE_SIZE), to = floorf((high + reach) / TILE_SIZE);
  *first = from > -1.0f ? (int)from : -1;
  *last = to < 2147483000.0f ? (int)to : 2147483000;
  if (!(to > -1.0f)) *last = -1; /* also a span that is not a number */
}

/* The two rising lists a (na) and b (nb) merged into out; returns the
   count. */
static int MergeRising(const int *a, int na, const int *b, int nb, int *out) {
  int i = 0, j = 0, n = 0;
  while (i < na || j < nb) {
    if (j >= nb || (i < na && a[i] < b[j])) out[n++] = a[i++];
    else if (i >= na || b[j] < a[i]) out[n++] = b[j++];
    else {
      out[n++] = a[i++];
      ++j;
    }
  }
  return n;
}

void UpdateItemsNear(ItemIndex *index, Item *items, int count, Player *player, Enemy *enemies,
                     int enemyCount) {
  if (!index->homes || index->count != count || !ReserveItemLists(count)) {
    for (int i = 0; i < count; ++i) UpdateItem(&items[i], player, enemies, enemyCount);
    return;
  }
  /* the ground items whose centres may lie within the player's reach */
  int c0, c1, r0, r1;
  const float reach = player->object.radius + TILE_SIZE;
  CellsAround(player->object.x, player->object.x, reach, &c0, &c1);
  CellsAround(player->object.y, player->object.y, reach, &r0, &r1);
  int nearCount = ItemsInCells(index, c0, c1, r0, r1, sNear);
  int kept = 0;
  for (int k = 0; k < nearCount; ++k)
    if (ItemOnGround(&items[sNear[k]])) sNear[kept++] = sNear[k];
  nearCount = kept;
  const int visits = MergeRising(index->moving, index->movingCount, sNear, nearCount, sVisit);
  for (int k = 0; k < visits; ++k) UpdateItem(&items[sVisit[k]], player, enemies, enemyCount);
  /* what moves now: the visited that do (every other item kept still) */
  int moving = 0;
  for (int k = 0; k < visits; ++k)
    if (ItemMoves(&items[sVisit[k]])) index->moving[moving++] = sVisit[k];
  index->movingCount = moving;
}

void DrawItemsNear(const ItemIndex *index, const Item *items, int count) {
  if (!index->homes || index->count != count || !ReserveItemLists(count)) {
    DrawItems(items, count);
    return;
  }
  /* the ground items whose sprites may touch the camera window, and the
     flying ones, wherever they are */
  int c0, c1, r0, r1;
  const float reach = ITEM_SIZE + SPRITE_SHOW_MARGIN + TILE_SIZE;
  CellsAround(gTRWinMinX, gTRWinMaxX, reach, &c0, &c1);
  CellsAround(gTRWinMinY, gTRWinMaxY, reach, &r0, &r1);
  int nearCount = ItemsInCells(index, c0, c1, r0, r1, sNear);
  int kept = 0;
  for (int k = 0; k < nearCount; ++k) {
    const Item *item = &items[sNear[k]];
    if (ItemOnGround(item) && !item->flying && SpriteMayShow(&item->object.transform))
      sNear[kept++] = sNear[k];
  }
  nearCount = kept;
  int flying = 0;
  int *fly = sVisit;
  for (int k = 0; k < index->movingCount; ++k)
    if (items[index->moving[k]].flying) fly[flying++] = index->moving[k];
  int i = 0, j = 0;
  while (i < nearCount || j < flying) {
    const bool fromNear = j >= flying || (i < nearCount && sNear[i] < fly[j]);
    const int at = fromNear ? sNear[i++] : fly[j++];
    DrawItems(&items[at], 1);
  }
}

void DrawBlastCirclesNear(const ItemIndex *index, const Item *items, int count,
                          const GameObject *guide) {
  if (!index->homes || index->count != count) {
    DrawBlastCircles(items, count, guide);
    return;
  }
  for (int k = 0; k < index->movingCount; ++k) DrawBlastCircles(&items[index->moving[k]], 1, guide);
}

/* ---- explosion effect ----------------------------------------------------- */

/* Loads the seven-frame picture and its 1/7 quad; the effect rests at the
   origin on its first frame, opaque. Called by each mission's load step. */
void CreateExplosionEffect(void) {
  FreeArchetype(&gExplosionArchetype);
  LoadArchetype(&gExplosionArchetype, ARCHETYPE_COUNT, RES_IMG "Explosion2.png",
                EXPLOSION_FRAME_SPAN);
  gExplosionEffect.archetype = &gExplosionArchetype;
  gExplosionEffect.x = 0.0f;
  gExplosionEffect.y = 0.0f;
  gExplosionEffect.texOffsetU = 0.0f;
  gExplosionEffect.texOffsetV = 0.0f;
  gExplosionEffect.transparency = 1.0f;
  gExplosionShows = false;
}

/* Releases the picture and the quad. Called by the mission unload. */
void FreeExplosionEffect(void) {
  FreeArchetype(&gExplosionArchetype);
  gExplosionEffect.archetype = nullptr;
}

/* Takes the frame's picture of the burst, steps a frame every 0.2 s and
   ends it after a second, all of game time. The frame is never reset, so the
   next burst goes on where this one stopped. Called by the mission's
   end-of-frame steps with its own pair. */
void UpdateExplosionEffect(bool *active, double *timeLeft) {
  gExplosionShows = *active;
  if (!*active) return;
  gExplosionPicture = gExplosionEffect;
  if (GameTimePassed(gNextExplosionFrameTime)) {
    gNextExplosionFrameTime = GameTime() + EXPLOSION_FRAME_TIME;
    gExplosionEffect.texOffsetU += EXPLOSION_FRAME_SPAN;
  }
  *timeLeft -= GameStepTime();
  if (*timeLeft <= 0.0) {
    *active = false;
    *timeLeft = EXPLOSION_SHOW_TIME;
  }
}

/* The burst as the frame's step found it. Called by the mission draw. */
void DrawExplosionEffect(void) {
  if (gExplosionShows) DrawGameObjectAdditive(&gExplosionPicture);
}
