/*******************************************************************************
 * Hud.cpp - Vexlor: loading, placing, choosing the frames of and drawing the
 * HUD.
 *
 * Owns:   gHudArchetypes, gHudElements, the table of the elements' pictures,
 *         frame counts, sizes and offsets from the player.
 * Needs:  GameObject (LoadArchetypeUV, FreeArchetype, SetUpGameObject,
 *         BuildObjectTransformAt, DrawGameObject), Shot (SHOT_ modes),
 *         TREngine (render mode, tint).
 * Sections: element table, loading and release, frames, per-frame steps.
 ******************************************************************************/
#include "missions/Hud.h"

#include "shell/ResourcePaths.h"
#include "shell/ScreenSize.h"
#include "shell/Shot.h"

/* ---- element table -------------------------------------------------------- */
Archetype gHudArchetypes[HUD_ELEMENT_COUNT] = {};
GameObject gHudElements[HUD_ELEMENT_COUNT] = {};

struct HudElementSource {
  const char *texturePath;
  int frames;             /* frames stacked vertically in the picture */
  float width, height;    /* drawn size, world units                  */
  float offsetX, offsetY; /* centre, relative to the player           */
};

/* Indexed by the HUD_ element ids. The panels lie in the screen's corners
   at four fifths of their pictures' size, outside the band of HUD_CLEAR_REACH
   around the player: the operative's panel (the frame with health,
   ammunition and throwables) in the top-left corner, the weapon panel in
   the bottom-left one (its top 84 units showing, as its picture's top rows
   are the panel), the mission's objective panel in the top-right one. */
static const HudElementSource HUD_SOURCES[HUD_ELEMENT_COUNT] = {
    {RES_IMG "HUDFINAL.png", 1, 600.0f, 520.0f, -344.0f, 100.0f},   /* HUD_FRAME      */
    {RES_IMG "HUD1.png", 1, 192.0f, 160.0f, -536.0f, -356.0f},      /* HUD_WEAPON_1   */
    {RES_IMG "HUD2.png", 1, 192.0f, 160.0f, -536.0f, -356.0f},      /* HUD_WEAPON_2   */
    {RES_IMG "HUD3.png", 1, 192.0f, 160.0f, -536.0f, -356.0f},      /* HUD_WEAPON_3   */
    {RES_IMG "HPBAR.png", 21, 208.0f, 24.0f, -448.0f, 297.6f},      /* HUD_HEALTH     */
    {RES_IMG "BulletHUD.png", 9, 96.0f, 28.0f, -504.0f, 265.6f},    /* HUD_AMMO       */
    {RES_IMG "FlashbangHUD.png", 4, 64.0f, 32.0f, -408.0f, 265.6f}, /* HUD_THROWABLES */
    {RES_IMG "Sabotage.png", 4, 240.0f, 120.0f, 512.0f, 292.0f},    /* HUD_SABOTAGE   */
    {RES_IMG "Kill.png", 2, 240.0f, 120.0f, 512.0f, 292.0f},        /* HUD_KILL       */
    {RES_IMG "Recon.png", 4, 240.0f, 120.0f, 512.0f, 292.0f},       /* HUD_RECON      */
};

/* What the corner panels cover on the screen, as offsets from the player:
   left, bottom, right, top (the operative's panel is the top-left part of
   its picture). */
struct HudPanelBox {
  float left, bottom, right, top;
};
constexpr float HUD_HALF_W = SCREEN_WIDTH * 0.5f, HUD_HALF_H = SCREEN_HEIGHT * 0.5f;
static const HudPanelBox HUD_PANEL_BOXES[] = {
    {-HUD_HALF_W, 240.0f, -318.0f, HUD_HALF_H},   /* the operative's panel */
    {390.0f, 230.0f, HUD_HALF_W, HUD_HALF_H},     /* the mission's panel   */
    {-HUD_HALF_W, -HUD_HALF_H, -438.0f, -272.0f}, /* the weapon panel      */
};

/* The release order. */
static const int HUD_FREE_ORDER[HUD_ELEMENT_COUNT] = {
    HUD_FRAME, HUD_WEAPON_1, HUD_WEAPON_2, HUD_WEAPON_3, HUD_HEALTH,
    HUD_AMMO,  HUD_SABOTAGE, HUD_KILL,     HUD_RECON,    HUD_THROWABLES,
};

/* Slides the point toward the screen's middle row, past the panel it lies
   in (a point on a side edge stays on it, just below or above the panel). */
void KeepOffHudPanels(float *x, float *y, float margin) {
  for (const HudPanelBox &box : HUD_PANEL_BOXES) {
    if (*x < box.left - margin || *x > box.right + margin || *y < box.bottom - margin ||
        *y > box.top + margin)
      continue;
    *y = box.top >= HUD_HALF_H ? box.bottom - margin : box.top + margin;
  }
}

/* ---- loading and release -------------------------------------------------- */

/* Loads every element's record and sets the element up at the origin, first
   frame, opaque. Called by the mission load. */
void LoadHud(void) {
  FreeHud();
  for (int i = 0; i < HUD_ELEMENT_COUNT; ++i) {
    const HudElementSource &source = HUD_SOURCES[i];
    LoadArchetypeUV(&gHudArchetypes[i], i, source.texturePath, 1.0f,
                    1.0f / static_cast<float>(source.frames));
    SetUpGameObject(&gHudElements[i], &gHudArchetypes[i], source.width, source.height);
  }
}

/* The picture of one element; called by the mission load's list of the
   pictures to decode ahead. */
const char *HudPicturePath(int element) {
  if (element < 0 || element >= HUD_ELEMENT_COUNT) return nullptr;
  return HUD_SOURCES[element].texturePath;
}

/* Releases every record. Called by the mission unload. */
void FreeHud(void) {
  for (int i = 0; i < HUD_ELEMENT_COUNT; ++i) FreeArchetype(&gHudArchetypes[HUD_FREE_ORDER[i]]);
}

/* ---- frames --------------------------------------------------------------- */

/* Shows frame k of an element's sheet; frame 0 is reached through the offset
   1.0, which the repeating texture wraps to the top. */
static void ShowHudFrame(int element, int frame) {
  const float frames = static_cast<float>(HUD_SOURCES[element].frames);
  gHudElements[element].texOffsetV = frame == 0 ? 1.0f : static_cast<float>(frame) / frames;
}

/* The health bar's frame: full health the last frame, then one frame per 5
   points, anything below 5 (dead included) the empty bar; health above the
   maximum keeps the frame shown. */
static void ChooseHealthFrame(int health) {
  if (health > HEALTH_MAX) return;
  if (health == HEALTH_MAX) ShowHudFrame(HUD_HEALTH, HUD_SOURCES[HUD_HEALTH].frames - 1);
  else if (health >= 5) ShowHudFrame(HUD_HEALTH, health / 5);
  else ShowHudFrame(HUD_HEALTH, 0);
}

/* A counter shown one frame per unit from 0 up to its sheet's last frame;
   values outside keep the frame shown. Ammunition and throwables. */
static void ChooseCountFrame(int element, int count) {
  if (count < 0 || count > HUD_SOURCES[element].frames - 1) return;
  ShowHudFrame(element, count);
}

/* A mission icon's frame from the sites done (0 to 3), frame 0 at offset 0;
   other values keep the frame shown. */
static void ChooseSitesFrame(int element, int sitesDone) {
  if (sitesDone < 0 || sitesDone > 3) return;
  gHudElements[element].texOffsetV =
      static_cast<float>(sitesDone) / static_cast<float>(HUD_SOURCES[element].frames);
}

/* ---- per-frame steps ------------------------------------------------------ */

/* Places and picks. Called by the mission update. */
void UpdateHud(const Player *player, int objectiveValue) {
  if (player == nullptr) return;
  for (int i = 0; i < HUD_ELEMENT_COUNT; ++i) {
    GameObject &element = gHudElements[i];
    element.texOffsetU = 0.0f;
    element.transparency = 1.0f;
    if (HUD_SOURCES[i].frames == 1) element.texOffsetV = 0.0f;
  }
  ChooseHealthFrame(player->health);
  ChooseCountFrame(HUD_AMMO, player->ammo);
  ChooseCountFrame(HUD_THROWABLES, player->inventoryCount);
  ChooseSitesFrame(HUD_SABOTAGE, objectiveValue);
  ChooseSitesFrame(HUD_RECON, objectiveValue);
  gHudElements[HUD_KILL].texOffsetV = player->objectiveDone ? 0.5f : 0.0f;

  for (int i = 0; i < HUD_ELEMENT_COUNT; ++i) {
    const HudElementSource &source = HUD_SOURCES[i];
    GameObject &element = gHudElements[i];
    element.scaleX = source.width;
    element.scaleY = source.height;
    element.x = player->object.x + source.offsetX;
    element.y = player->object.y + source.offsetY;
    BuildObjectTransformAt(&element, element.x, element.y);
  }
}

/* The weapon panel of a shot mode, or -1 for a mode without one. */
static int WeaponPanelOf(int mode) {
  switch (mode) {
    case SHOT_NORMAL: return HUD_WEAPON_1;
    case SHOT_PIERCING: return HUD_WEAPON_2;
    case SHOT_EXPLOSIVE: return HUD_WEAPON_3;
    default: return -1;
  }
}

/* The objective icon of a mission, or -1. */
static int MissionIconOf(int missionNumber) {
  switch (missionNumber) {
    case 1: return HUD_KILL;
    case 2: return HUD_SABOTAGE;
    case 3: return HUD_RECON;
    default: return -1;
  }
}

/* Draws what UpdateHud placed. Called by the mission draw. */
void DrawHud(const Player *player, int missionNumber) {
  if (player != nullptr) {
    DrawGameObject(&gHudElements[HUD_FRAME]);
    const int panel = WeaponPanelOf(player->shot.mode);
    if (panel >= 0) DrawGameObject(&gHudElements[panel]);
    DrawGameObject(&gHudElements[HUD_HEALTH]);
    DrawGameObject(&gHudElements[HUD_AMMO]);
    DrawGameObject(&gHudElements[HUD_THROWABLES]);
    const int icon = MissionIconOf(missionNumber);
    if (icon >= 0) DrawGameObject(&gHudElements[icon]);
  }
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  TRGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
}
