/*******************************************************************************
 * Hud.h - Vexlor: the head-up display of the missions
 *
 * Owns:   the ten HUD elements (base frame, three weapon panels, health bar,
 *         ammunition, throwables and the three objective icons), each with its
 *         own record (picture and quad), and the choice of their frames.
 * Needs:  GameObject (records, quads, drawing), Player (health, ammunition,
 *         throwables, weapon mode, objective), Shot (the weapon modes),
 *         ResourcePaths.
 * Sections: elements, loading and release, per-frame steps.
 *
 * The sheets hold their frames stacked vertically: a sheet of N frames is
 * drawn with a quad of V span 1/N and frame k chosen with texOffsetV = k / N
 * (textures repeat, so an offset of 1.0 shows frame 0). The camera is centred
 * on the player, so every element sits at a fixed offset from the player and
 * keeps its place on the screen, in a window and in full screen alike (the
 * offsets are world units, which the view scales with the picture).
 *
 * The panels keep to the screen's corners: nothing of the HUD, nor of the
 * mission texts, is drawn within HUD_CLEAR_REACH of the player, so a guard
 * near enough to see him (350 units, and half his body) is never hidden.
 ******************************************************************************/
#ifndef VEXLOR_HUD_H
#define VEXLOR_HUD_H

#include "shell/GameObject.h"
#include "world/Player.h"

/* ---- the band kept clear ---------------------------------------------------- */

/* No HUD element or mission text draws within this many units of the
   player (the screen's centre): a guard's sight, 350 units, and half a
   guard's body. */
constexpr float HUD_CLEAR_REACH = 380.0f;

/* Moves a point given as an offset from the player (the screen's centre, y
   up) down or up out of the corner panels (the operative's and the
   mission's panels at the top, the weapon panel at the bottom left), keeping
   room around it of margin units; a point outside them stays. Called by the
   mission update for the edge marks, so that a mark never covers a panel. */
void KeepOffHudPanels(float *x, float *y, float margin);

/* ---- elements (in loading order) ------------------------------------------ */
enum {
  HUD_FRAME = 0,      /* "HUDFINAL.png", always                          */
  HUD_WEAPON_1 = 1,   /* "HUD1.png", SHOT_NORMAL                          */
  HUD_WEAPON_2 = 2,   /* "HUD2.png", SHOT_PIERCING                        */
  HUD_WEAPON_3 = 3,   /* "HUD3.png", SHOT_EXPLOSIVE                       */
  HUD_HEALTH = 4,     /* "HPBAR.png", 21 frames: health in steps of 5     */
  HUD_AMMO = 5,       /* "BulletHUD.png", 9 frames: rounds 0 to 8         */
  HUD_THROWABLES = 6, /* "FlashbangHUD.png", 4 frames: 0 to 3 carried     */
  HUD_SABOTAGE = 7,   /* "Sabotage.png", 4 frames: mission 2, sites done  */
  HUD_KILL = 8,       /* "Kill.png", 2 frames: mission 1, target alive or dead */
  HUD_RECON = 9,      /* "Recon.png", 4 frames: mission 3, sites done     */
  HUD_ELEMENT_COUNT = 10
};

extern Archetype gHudArchetypes[HUD_ELEMENT_COUNT];
extern GameObject gHudElements[HUD_ELEMENT_COUNT];

/* ---- loading and release -------------------------------------------------- */

/* Loads the ten pictures and builds their quads in element order, and points
   each element at its record (a HUD still loaded is released first). Called
   by the mission load. */
void LoadHud(void);

/* The picture file of a HUD element (null for an id out of range), for a
   load that decodes its pictures ahead. */
const char *HudPicturePath(int element);

/* Releases every picture and quad in the order frame, weapon panels 1 to 3,
   health, ammunition, sabotage, kill, recon, throwables; safe twice. Called
   by the mission unload. */
void FreeHud(void);

/* ---- per-frame steps ------------------------------------------------------ */

/* Places every element relative to the player and picks the frames from his
   health, ammunition, throwables and objective, and from objectiveValue (0
   in mission 1, the sites done in missions 2 and 3). Called by the mission
   update while the mission runs (not while paused or won). */
void UpdateHud(const Player *player, int objectiveValue);

/* Draws the frame, the panel of the player's weapon, health, ammunition,
   throwables and the icon of the mission (1 kill, 2 sabotage, 3 recon), then
   leaves the renderer in colour mode with a white tint. Called by the mission
   draw while the mission is not won. */
void DrawHud(const Player *player, int missionNumber);

#endif
