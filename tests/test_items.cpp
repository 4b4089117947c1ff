/*******************************************************************************
 * test_items.cpp - ammunition boxes, throwables and the explosion effect
 *
 * Covers: picking up (the prompt, a throwable into the inventory, a full
 *         inventory that only plays the sound, +2 rounds capped at 8 and the
 *         box used up even when full); a throw at a wall that stops there and
 *         burns out; a flashbang that stuns every living guard in its circle
 *         for 2.5 s once per blast (and not a dead one, nor one outside); a
 *         second throw that never takes a used item; the blast circle shown
 *         from landing until the item goes out; the items' drawing and the
 *         explosion effect on read-back pixels; the items a frame looks at
 *         (near the player and the screen, carried or flying) making the
 *         frames, items and pictures that every item updated makes.
 * Needs:  Items, Enemy, EnemyBehaviour, GridFixture, EngineTestSupport
 *         (window, read-back pixels, scripted keys), Audio, GoogleTest.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "GridFixture.h"
#include "SoundTestSupport.h"
#include "TREngine.h"
#include "enemies/EnemyBehaviour.h"
#include "enemies/PathSearch.h"
#include "shell/Audio.h"
#include "shell/GameClock.h"
#include "shell/ResourcePaths.h"
#include "world/Items.h"

namespace {

/* The game's sound system runs for every test here, started before the first
   as the game's entry point starts it. */
::testing::Environment *const kGameSound = StartGameSoundBeforeTests();

const unsigned int KEY_E = 0x45;
const unsigned int KEY_LEFT_BUTTON = 0x01;

/* An item of kind at (x, y), as the map loader makes it. */
Item MakeItem(int kind, float x, float y) {
  Item item = {};
  item.object.x = x;
  item.object.y = y;
  item.object.scaleX = item.object.scaleY = ITEM_SIZE;
  item.object.transparency = 1;
  item.itemKind = kind;
  return item;
}

/* Whether the last effect started was the given sound (false without a
   sound device, where nothing can be heard anyway). */
bool EffectIsPlaying(const Sound *sound) {
  if (!gSoundSystem || !sound || !IsChannelPlaying(gEffectChannel)) return false;
  return gSoundSystem->voices[gEffectChannel.index].sound == sound;
}

class ItemsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
    CreateSound(&gPickUpSound, RES_AUDIO "PickupItem.ogg");
  }

  void SetUp() override {
    ASSERT_TRUE(TestStartEngine());
    TestReleaseAllKeys();
    TRInputUpdate();
    TRInputUpdate();
    map = MakeGridFixture({
        "############",
        "#..........#",
        "#..........#",
        "#.....#....#",
        "#.....#....#",
        "#..........#",
        "#..........#",
        "############",
    });
    player = Player{};
    player.object.x = 125;
    player.object.y = 175;
    player.object.radius = PLAYER_REACH;
    player.health = HEALTH_MAX;
    player.mapRows = &map.rows;
    player.mapWidth = &map.width;
    player.mapHeight = &map.height;
    guide = GameObject{};
    guide.scaleX = guide.scaleY = 250;
    guide.radius = 125;
    guide.transparency = 1;
    player.bombGuide = &guide;
    gThrowSoundCounter = 0;
  }

  void TearDown() override { FreeGridFixture(&map); }

  /* The key goes down for one frame's snapshot, so it reads as pressed. */
  void Press(unsigned int key) {
    TestSetKey(key, true);
    TRInputUpdate();
  }
  void Release(unsigned int key) {
    TestSetKey(key, false);
    TRInputUpdate();
  }

  /* One frame of the mission's item loop (then its guard loop), then the
     frame clock; game time steps first, as the mission frame steps it. */
  void Frame(std::vector<Item> &items, Enemy *enemies = nullptr, int enemyCount = 0) {
    StepGameClock(false);
    UpdateItems(items, enemies, enemyCount);
    for (int i = 0; i < enemyCount; ++i) UpdateEnemy(&enemies[i]);
    TRFrameRateControllerEnd();
  }

  /* The item loop alone. */
  void UpdateItems(std::vector<Item> &items, Enemy *enemies, int enemyCount) {
    for (Item &item : items) UpdateItem(&item, &player, enemies, enemyCount);
  }

  /* Picks up the item under the player with E. */
  void PickUp(std::vector<Item> &items) {
    Press(KEY_E);
    Frame(items);
    Release(KEY_E);
  }

  /* Throws at the world point (x, y) as the player's aiming step would:
     target shown, aim direction toward the cursor, left button. */
  void Throw(std::vector<Item> &items, float x, float y) {
    player.throwAiming = 1;
    player.mouseScreenX = static_cast<int>(640 + (x - player.object.x));
    player.mouseScreenY = static_cast<int>(360 - (y - player.object.y));
    float dx = x - player.object.x, dy = y - player.object.y, d = std::hypot(dx, dy);
    player.aimDirX = dx / d;
    player.aimDirY = dy / d;
    Press(KEY_LEFT_BUTTON);
    Frame(items);
    Release(KEY_LEFT_BUTTON);
  }

  TileMap map;
  Player player;
  GameObject guide;
};

/* ---- picking up --------------------------------------------------------------- */

TEST_F(ItemsTest, PickingUpAmmunitionAndThrowables) {
  const struct {
    const char *what;
    int kind;
    float distance;
    int carried, ammo;
    bool pressE;
    int expectCarried, expectAmmo;
    bool taken, prompt, sound;
  } cases[] = {
      {"a throwable", ITEM_THROWABLE, 10, 0, 0, true, 1, 0, true, true, true},
      {"a throwable with two carried", ITEM_THROWABLE, 10, 2, 0, true, 3, 0, true, true, true},
      {"a throwable with three carried", ITEM_THROWABLE, 10, 3, 0, true, 3, 0, false, true, true},
      {"a box with 4 rounds", ITEM_AMMO, 10, 0, 4, true, 0, 6, true, true, true},
      {"a box with 7 rounds", ITEM_AMMO, 10, 0, 7, true, 0, 8, true, true, true},
      {"a box with 8 rounds", ITEM_AMMO, 10, 0, 8, true, 0, 8, true, true, true},
      {"in reach without E", ITEM_AMMO, 36, 0, 3, false, 0, 3, false, true, false},
      {"out of reach", ITEM_AMMO, 37, 0, 3, true, 0, 3, false, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Item> items = {MakeItem(c.kind, player.object.x + c.distance, player.object.y)};
    player.inventoryCount = c.carried;
    for (int i = 0; i < c.carried; ++i) player.inventory[i] = ITEM_THROWABLE;
    player.ammo = c.ammo;
    player.showUsePrompt = 0;
    FreeSound(&gPickUpSound); /* stops what played before */
    CreateSound(&gPickUpSound, RES_AUDIO "PickupItem.ogg");
    if (c.pressE) Press(KEY_E);
    Frame(items);
    Release(KEY_E);
    EXPECT_EQ(player.inventoryCount, c.expectCarried);
    EXPECT_EQ(player.ammo, c.expectAmmo);
    const bool taken = c.kind == ITEM_AMMO ? items[0].ammoTaken : items[0].inInventory;
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(player.showUsePrompt, c.prompt);
    if (gSoundSystem && gSoundSystem->started) {
      EXPECT_EQ(EffectIsPlaying(gPickUpSound), c.sound);
    }
    if (c.kind == ITEM_THROWABLE && c.taken) {
      EXPECT_EQ(player.inventory[c.expectCarried - 1], ITEM_THROWABLE);
    }
    /* once taken, no prompt and no second pick-up */
    if (c.taken) {
      player.showUsePrompt = 0;
      Press(KEY_E);
      Frame(items);
      Release(KEY_E);
      EXPECT_EQ(player.showUsePrompt, 0);
      EXPECT_EQ(player.inventoryCount, c.expectCarried);
      EXPECT_EQ(player.ammo, c.expectAmmo);
    }
  }
}

/* ---- the throw ------------------------------------------------------------------- */

TEST_F(ItemsTest, AThrowAtAWallStopsThereLandsAndBurnsOut) {
  std::vector<Item> items = {MakeItem(ITEM_THROWABLE, player.object.x, player.object.y)};
  PickUp(items);
  ASSERT_EQ(player.inventoryCount, 1);
  /* at a point behind the wall of column 6 (x 300 to 350) */
  Throw(items, 475, 175);
  Item &item = items[0];
  EXPECT_EQ(item.flying, 1);
  EXPECT_EQ(player.inventoryCount, 0);
  EXPECT_EQ(player.throwAiming, 0);
  EXPECT_EQ(player.throwInProgress, 1);

  int frames = 0;
  while (item.fuseTimer == 0 && frames < 200) {
    Frame(items);
    ++frames;
  }
  ASSERT_GT(item.fuseTimer, 0) << "never landed";
  /* stopped short of the wall: its upper right corner (x + 20) stays in
     column 5 */
  EXPECT_LT(item.object.x + 20, 300);
  EXPECT_GT(item.object.x + 20, 300 - 8);
  EXPECT_EQ(item.object.y, 175);
  EXPECT_EQ(item.targetX, item.object.x);
  EXPECT_EQ(item.object.stepX, 0);

  /* the fuse: 2 s of nothing, then the blast's flash and shake, done at 3 s */
  bool flashed = false, shook = false;
  while (item.flying && frames < 600) {
    player.hitFlash = 0;
    Frame(items);
    ++frames;
    if (item.fuseTimer > 0 && item.fuseTimer <= 2.0) {
      EXPECT_EQ(player.hitFlash, 0);
    }
    flashed = flashed || player.hitFlash;
    shook = shook || player.shaking;
  }
  EXPECT_TRUE(flashed);
  EXPECT_TRUE(shook);
  EXPECT_EQ(item.flying, 0);
  EXPECT_EQ(item.inInventory, 1);
  EXPECT_EQ(item.stunDone, 1);
  EXPECT_EQ(player.throwInProgress, 0);
  EXPECT_NEAR(frames / 60.0, 3.0 + 125 / 8.0 / 60.0, 0.1);
}

/* The landed throwable shows the bomb guide's circle over it (drawn by the
   mission draw from what the item's update left), from its landing until it
   has gone out, and never in flight. */
TEST_F(ItemsTest, ALandedThrowableShowsItsBlastCircleUntilItGoesOut) {
  const unsigned char blue[] = {0, 0, 255, 255};
  Archetype circle = {ARCH_BOMB_GUIDE, BuildQuadMesh(1.0f), TRGfxTextureLoadFromMemory(blue, 1, 1)};
  guide.archetype = &circle;
  std::vector<Item> items = {MakeItem(ITEM_THROWABLE, player.object.x, player.object.y)};
  PickUp(items);
  Throw(items, 125, 275); /* straight up, over open floor */
  Item &item = items[0];
  int frames = 0;
  while (item.fuseTimer == 0 && frames < 100) {
    ASSERT_EQ(item.blastCircleShows, 0) << "in flight, frame " << frames;
    Frame(items);
    ++frames;
  }
  ASSERT_GT(item.fuseTimer, 0) << "never landed";
  EXPECT_EQ(item.blastCircleShows, 1);

  /* 250 x 250 on the landing point; the camera is at the origin, so the
     world point (x, y) is the window pixel (640 + x, 360 - y) */
  const auto drawnAt = [&](float x, float y) {
    TestBeginCleanFrame(TR_BLEND_ALPHA);
    DrawBlastCircles(items.data(), 1, &guide);
    TestPixel p = TestReadPixel(640 + (int)x, 360 - (int)y);
    TestEndFrame();
    return p;
  };
  TestPixel centre = drawnAt(item.targetX, item.targetY);
  TestPixel inside = drawnAt(item.targetX + 120, item.targetY);
  TestPixel outside = drawnAt(item.targetX + 130, item.targetY);
  EXPECT_GT(centre.b, 200);
  EXPECT_GT(inside.b, 200);
  EXPECT_LT(outside.b, 20);

  while (item.flying && frames < 600) {
    EXPECT_EQ(item.blastCircleShows, 1) << "frame " << frames;
    Frame(items);
    ++frames;
  }
  Frame(items); /* the first frame after it went out */
  EXPECT_EQ(item.blastCircleShows, 0);
  EXPECT_LT(drawnAt(item.targetX, item.targetY).b, 20);
  guide.archetype = nullptr;
  FreeArchetype(&circle);
}

TEST_F(ItemsTest, AThrowCloserThanTenUnitsLandsAtOnce) {
  std::vector<Item> items = {MakeItem(ITEM_THROWABLE, player.object.x, player.object.y)};
  PickUp(items);
  Throw(items, player.object.x + 5, player.object.y);
  EXPECT_EQ(items[0].flying, 1);
  EXPECT_GT(items[0].fuseTimer, 0); /* landed in the throw's own frame */
}

/* Guards standing at the given points on patrol, set up as the mission
   does, sharing the alert. */
std::vector<Enemy> GuardsAt(const std::vector<std::pair<float, float>> &points, Player *player,
                            TileMap *map, GuardAlert *alert) {
  std::vector<Enemy> guards(points.size());
  ResetGuardAlert(alert);
  for (size_t i = 0; i < points.size(); ++i) {
    Enemy &g = guards[i];
    g = Enemy{};
    float route[4] = {points[i].first, points[i].second, points[i].first + 1, points[i].second};
    BuildPatrolRoute(&g, 2, route);
    EnterEnemyState(&g, ENEMY_PATROL);
    InitEnemy(&g, player);
    g.map = map;
    g.alert = alert;
    g.facingX = -1; /* looking away from the player */
  }
  return guards;
}

void FreeGuards(std::vector<Enemy> &guards) {
  for (Enemy &g : guards) {
    PatrolNode *node = g.patrolNode;
    while (node && node->prev) node = node->prev;
    while (node) {
      PatrolNode *next = node->next;
      free(node);
      node = next;
    }
    free(g.path.tiles);
  }
}

TEST_F(ItemsTest, AFlashbangStunsEveryLivingGuardInItsCircleOncePerBlast) {
  ReservePathSearch(map.width * map.height);
  /* the landing point (425, 325); inside the circle of 125: guards 0 to 3,
     of which 2 is dead; outside: guard 4; guard 5 steps in mid-blast */
  GuardAlert alert;
  std::vector<Enemy> guards =
      GuardsAt({{425, 325}, {500, 360}, {380, 260}, {440, 400}, {225, 200}, {575, 125}}, &player,
               &map, &alert);
  const int n = static_cast<int>(guards.size());
  EnterEnemyState(&guards[1], ENEMY_CHASE); /* so the stun has something to save */
  EnterEnemyState(&guards[2], ENEMY_DEAD);
  for (Enemy &g : guards) ReserveEnemyPaths(&g, 1, map.width * map.height);
  player.object.x = 125;
  player.object.y = 325;
  std::vector<Item> items = {MakeItem(ITEM_THROWABLE, 125, 325)};
  PickUp(items);
  Throw(items, 425, 325);
  player.health = 0; /* the guards shoot at and notice nobody meanwhile */

  /* the guards stand where they are until the blast; from then on the
     stunned ones run their frames (standing, counting the stun) */
  int frames = 0, blastFrame = -1, resumeFrame = -1;
  while (frames < 600 && resumeFrame < 0) {
    UpdateItems(items, guards.data(), n);
    if (blastFrame < 0 && items[0].fuseTimer > 2.0) {
      blastFrame = frames;
      EXPECT_EQ(guards[0].state, ENEMY_STUNNED);
      EXPECT_EQ(guards[0].previousState, ENEMY_PATROL);
      EXPECT_EQ(guards[1].state, ENEMY_STUNNED);
      EXPECT_EQ(guards[1].previousState, ENEMY_CHASE);
      EXPECT_EQ(guards[2].state, ENEMY_DEAD);
      EXPECT_EQ(guards[3].state, ENEMY_STUNNED);
      EXPECT_EQ(guards[4].state, ENEMY_PATROL);
      EXPECT_EQ(guards[5].state, ENEMY_PATROL);
    }
    if (blastFrame >= 0 && items[0].fuseTimer > 2.5 && guards[5].state == ENEMY_PATROL) {
      guards[5].object.x = 425;
      guards[5].object.y = 360;
    }
    for (int i = 0; i < n; ++i)
      if (guards[i].state == ENEMY_STUNNED) UpdateEnemy(&guards[i]);
    if (blastFrame >= 0 && guards[0].state != ENEMY_STUNNED) resumeFrame = frames;
    TRFrameRateControllerEnd();
    ++frames;
  }
  ASSERT_GE(blastFrame, 0);
  /* stunned 2.5 s from the blast's start: the rest of the blast did not
     stun them again */
  EXPECT_NEAR((resumeFrame - blastFrame) / 60.0, 2.5, 1.5 / 60.0);
  EXPECT_EQ(guards[0].state, ENEMY_PATROL);
  EXPECT_EQ(guards[1].state, ENEMY_CHASE);
  EXPECT_EQ(guards[3].state, ENEMY_PATROL);
  EXPECT_EQ(guards[2].state, ENEMY_DEAD);
  EXPECT_EQ(guards[4].state, ENEMY_PATROL);
  EXPECT_EQ(guards[5].state, ENEMY_STUNNED); /* stunned later, so still */
  EXPECT_EQ(items[0].flying, 0);
  FreeGuards(guards);
}

TEST_F(ItemsTest, ASecondThrowNeverTakesAUsedItem) {
  std::vector<Item> items = {MakeItem(ITEM_THROWABLE, 125, 175),
                             MakeItem(ITEM_THROWABLE, 175, 275)};
  PickUp(items); /* the first */
  Throw(items, 225, 325);
  int frames = 0;
  while (items[0].flying && frames < 400) {
    Frame(items);
    ++frames;
  }
  ASSERT_EQ(items[0].flying, 0);
  ASSERT_EQ(items[0].inInventory, 1);
  player.object.x = 175;
  player.object.y = 275;
  PickUp(items); /* the second */
  ASSERT_EQ(items[1].inInventory, 1);
  ASSERT_EQ(player.inventoryCount, 1);
  Throw(items, 425, 275);
  EXPECT_EQ(items[0].flying, 0);
  EXPECT_EQ(items[1].flying, 1);
  EXPECT_EQ(player.inventoryCount, 0);

  /* with nothing carried but the used one, a click throws nothing */
  while (items[1].flying && frames < 1000) {
    Frame(items);
    ++frames;
  }
  Throw(items, 425, 275);
  EXPECT_EQ(items[0].flying, 0);
  EXPECT_EQ(items[1].flying, 0);
  EXPECT_EQ(player.throwInProgress, 0);
}

/* ---- drawing ----------------------------------------------------------------------- */

/* A 2 x 1 texture: left texel red, right texel green. */
TRGfxTexture *MakeHalvesTexture() {
  const unsigned char texels[] = {255, 0, 0, 255, 0, 255, 0, 255};
  return TRGfxTextureLoadFromMemory(texels, 2, 1);
}

TEST_F(ItemsTest, ItemsOnTheGroundAreDrawnWithTheirHalfOfThePicture) {
  Archetype archetype = {ARCH_ITEMS, BuildQuadMesh(0.5f), MakeHalvesTexture()};
  std::vector<Item> items = {MakeItem(ITEM_AMMO, -200, 0), MakeItem(ITEM_THROWABLE, 0, 0),
                             MakeItem(ITEM_AMMO, 200, 0), MakeItem(ITEM_THROWABLE, 200, 200)};
  for (Item &item : items) {
    item.object.archetype = &archetype;
    BuildObjectTransform(&item.object);
  }
  items[2].ammoTaken = 1;   /* collected */
  items[3].inInventory = 1; /* carried */
  TestBeginCleanFrame(TR_BLEND_ALPHA);
  DrawItems(items.data(), static_cast<int>(items.size()));
  const auto at = [](float x, float y) { return TestReadPixel(640 + (int)x, 360 - (int)y); };
  TestPixel ammo = at(-200, 0), throwable = at(0, 0), taken = at(200, 0), carried = at(200, 200);
  TestEndFrame();
  EXPECT_GT(ammo.r, 200);
  EXPECT_LT(ammo.g, 50);
  EXPECT_LT(throwable.r, 50);
  EXPECT_GT(throwable.g, 200);
  EXPECT_LT(taken.r + taken.g + taken.b, 10);
  EXPECT_LT(carried.r + carried.g + carried.b, 10);
  FreeArchetype(&archetype);
}

/* ---- the items a frame looks at ------------------------------------------------ */

/* A map of 60 x 40 cells with items on cells in a lattice, the items made in
   the map file's order (as LoadTileMap makes them). */
struct ItemField {
  TileMap map;
  std::vector<Item> items;
  ItemField() {
    std::vector<std::string> art(40, std::string(60, '.'));
    for (int r = 0; r < 40; ++r)
      for (int c = 0; c < 60; ++c) {
        if (r == 0 || c == 0 || r == 39 || c == 59) art[39 - r][c] = '#';
        else if ((c * 3 + r * 5) % 7 == 0) art[39 - r][c] = (c + r) % 3 ? 'A' : 'T';
      }
    map = MakeGridFixture(art);
    for (int r = 39; r >= 0; --r)
      for (int c = 0; c < 60; ++c) {
        const int type = map.rows[r][c].type;
        if (type == TILE_AMMO || type == TILE_THROWABLE)
          items.push_back(MakeItem(type == TILE_AMMO ? ITEM_AMMO : ITEM_THROWABLE, CellCentre(c),
                                   CellCentre(r)));
      }
  }
  ~ItemField() { FreeGridFixture(&map); }
};

/* Every field of two items but the owner (each copy has its own player). */
::testing::AssertionResult SameItem(const Item &a, const Item &b) {
  Item x = a, y = b;
  x.owner = y.owner = nullptr;
  if (memcmp(&x, &y, sizeof x) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "at (" << a.object.x << ", " << a.object.y << ") vs (" << b.object.x << ", "
         << b.object.y << "), flying " << (int)a.flying << "/" << (int)b.flying << ", carried "
         << (int)a.inInventory << "/" << (int)b.inInventory << ", fuse " << a.fuseTimer << "/"
         << b.fuseTimer;
}

TEST_F(ItemsTest, TheItemsAFrameLooksAtMakeTheFramesThatAllTheItemsMake) {
  /* two copies of a field of some three hundred items and two players who do
     the same: one updates every item every frame (UpdateItem), the other only
     those its frame can change (UpdateItemsNear). The player walks across the
     field picking up boxes and throwables, throws three and lets them burn
     out; after every frame the items, the players and the pictures (the
     items and their blast circles) are the same */
  ItemField all, near;
  const int count = (int)all.items.size();
  ASSERT_GT(count, 250);
  ItemIndex index = {};
  ASSERT_TRUE(BuildItemIndex(&index, near.items.data(), count, &near.map));
  for (Item &item : all.items) UpdateItem(&item, &player, nullptr, 0); /* placed as loaded */
  Player mine = player, other = player;
  mine.mapRows = &all.map.rows;
  mine.mapWidth = &all.map.width;
  mine.mapHeight = &all.map.height;
  other.mapRows = &near.map.rows;
  other.mapWidth = &near.map.width;
  other.mapHeight = &near.map.height;
  int counterAll = 0, counterNear = 0;
  Archetype archetype = {ARCH_ITEMS, BuildQuadMesh(0.5f), MakeHalvesTexture()};
  for (Item &item : all.items) item.object.archetype = &archetype;
  for (Item &item : near.items) item.object.archetype = &archetype;

  for (int frame = 0; frame < 900; ++frame) {
    /* the walk: a row of the field every 150 frames, E every fourth frame,
       a throw at frames 200, 420 and 640 toward a point 150 units ahead */
    const float x = CellCentre(2) + (float)(frame % 150) * 19.0f;
    const float y = CellCentre(3 + 6 * (frame / 150));
    for (Player *p : {&mine, &other}) {
      p->object.x = x;
      p->object.y = y;
      p->throwAiming = 0;
    }
    const bool use = frame % 4 == 0, fire = frame == 200 || frame == 420 || frame == 640;
    if (use) Press(KEY_E);
    if (fire) {
      for (Player *p : {&mine, &other}) {
        p->throwAiming = 1;
        p->mouseScreenX = 640 + 150;
        p->mouseScreenY = 360;
        p->aimDirX = 1.0f;
        p->aimDirY = 0.0f;
      }
      Press(KEY_LEFT_BUTTON);
    }
    gThrowSoundCounter = counterAll;
    for (Item &item : all.items) UpdateItem(&item, &mine, nullptr, 0);
    counterAll = gThrowSoundCounter;
    gThrowSoundCounter = counterNear;
    UpdateItemsNear(&index, near.items.data(), count, &other, nullptr, 0);
    counterNear = gThrowSoundCounter;
    if (use) Release(KEY_E);
    if (fire) Release(KEY_LEFT_BUTTON);
    TRFrameRateControllerEnd();

    for (int i = 0; i < count; ++i)
      ASSERT_TRUE(SameItem(all.items[i], near.items[i])) << "item " << i << ", frame " << frame;
    ASSERT_EQ(counterAll, counterNear) << "frame " << frame;
    ASSERT_EQ(mine.inventoryCount, other.inventoryCount) << "frame " << frame;
    ASSERT_EQ(mine.ammo, other.ammo) << "frame " << frame;
    ASSERT_EQ(mine.showUsePrompt, other.showUsePrompt) << "frame " << frame;
    ASSERT_EQ(mine.throwInProgress, other.throwInProgress) << "frame " << frame;
    ASSERT_EQ(mine.hitFlash, other.hitFlash) << "frame " << frame;

    if (frame % 30 == 0 || frame == 250 || frame == 450) {
      std::vector<unsigned char> pictures[2];
      for (int pass = 0; pass < 2; ++pass) {
        TestBeginCleanFrame(TR_BLEND_ALPHA);
        TRGfxSetRenderMode(TR_RENDER_NONE);
        TRGfxSetCamPosition(x, y);
        if (pass == 0) {
          DrawBlastCircles(all.items.data(), count, &guide);
          DrawItems(all.items.data(), count);
        } else {
          DrawBlastCirclesNear(&index, near.items.data(), count, &guide);
          DrawItemsNear(&index, near.items.data(), count);
        }
        int w = 0, h = 0;
        pictures[pass] = TestReadFrame(&w, &h);
        TestEndFrame();
      }
      ASSERT_EQ(pictures[0], pictures[1]) << "frame " << frame;
    }
  }
  /* the walk did what it was for: boxes and throwables taken, three thrown
     and gone off */
  int taken = 0, goneOff = 0;
  for (const Item &item : near.items) {
    taken += item.ammoTaken || item.inInventory;
    goneOff += item.stunDone;
  }
  EXPECT_GT(taken, 20);
  EXPECT_EQ(goneOff, 3);
  FreeItemIndex(&index);
  FreeArchetype(&archetype);
}

TEST_F(ItemsTest, TheExplosionShowsForOneSecondSteppingAFrameEvery0Point2Seconds) {
  CreateExplosionEffect();
  ASSERT_NE(gExplosionArchetype.texture, nullptr);
  EXPECT_EQ(gExplosionEffect.archetype, &gExplosionArchetype);
  EXPECT_EQ(gExplosionEffect.texOffsetU, 0);
  /* placed as the mission does for a burst at the origin */
  TRMtx33Scale(&gExplosionEffect.transform, 300, 300);
  TRMtx33TransApply(&gExplosionEffect.transform, &gExplosionEffect.transform, 0, 0);
  gNextExplosionFrameTime = 0;

  bool active = true;
  double timeLeft = 1.0;
  int frames = 0, steps = 0;
  float lastU = gExplosionEffect.texOffsetU;
  bool lit = false;
  while (active && frames < 200) {
    StepGameClock(false);
    TestBeginCleanFrame(TR_BLEND_NONE);
    UpdateExplosionEffect(&active, &timeLeft);
    DrawExplosionEffect();
    int w = 0, h = 0;
    std::vector<unsigned char> frame = TestReadFrame(&w, &h);
    for (size_t i = 0; i < frame.size() && !lit; i += 4)
      lit = frame[i] + frame[i + 1] + frame[i + 2] > 60;
    TestEndFrame();
    TRFrameRateControllerEnd();
    ++frames;
    if (gExplosionEffect.texOffsetU != lastU) {
      ++steps;
      EXPECT_NEAR(gExplosionEffect.texOffsetU - lastU, 1.0f / 7.0f, 1e-6);
      lastU = gExplosionEffect.texOffsetU;
    }
  }
  EXPECT_FALSE(active);
  EXPECT_EQ(timeLeft, 1.0);
  EXPECT_NEAR(frames, 60, 1);
  EXPECT_NEAR(steps, 5, 1);
  EXPECT_TRUE(lit) << "the burst brightened nothing";
  /* idle: nothing is drawn and nothing moves on */
  TestBeginCleanFrame(TR_BLEND_NONE);
  UpdateExplosionEffect(&active, &timeLeft);
  DrawExplosionEffect();
  int w = 0, h = 0;
  std::vector<unsigned char> idle = TestReadFrame(&w, &h);
  TestEndFrame();
  bool idleLit = false;
  for (size_t i = 0; i < idle.size() && !idleLit; i += 4)
    idleLit = idle[i] + idle[i + 1] + idle[i + 2] > 60;
  EXPECT_FALSE(idleLit) << "an idle effect drew something";
  EXPECT_EQ(gExplosionEffect.texOffsetU, lastU);
  FreeExplosionEffect();
  EXPECT_EQ(gExplosionArchetype.texture, nullptr);
}

}  // namespace
