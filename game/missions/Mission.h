/*******************************************************************************
 * Mission.h - Vexlor: the three missions as game states
 *
 * Owns:   the Mission record (one per mission, alive for the whole program)
 *         with the guards' shared alert and their marks at the screen's edge,
 *         the table of what differs between
 *         the three missions, the six state callbacks of each mission state
 *         and the in-place restart, with the mission's figures (the
 *         debrief's) and whether a run of it is under way.
 * Needs:  GameObject, Shot, TileMap, Player, Items, Enemy (GuardAlert),
 *         EdgeMarkers (GuardMarks, PlaceMarks), MissionStats (the figures),
 *         GameStates, Audio.
 * Sections: differences, record, state callbacks, restart.
 *
 * The three missions run one frame logic on three sets of data; everything
 * that differs is in MissionConfig. The update decides everything a frame
 * changes; the draw only shows it.
 ******************************************************************************/
#ifndef VEXLOR_MISSION_H
#define VEXLOR_MISSION_H

#include "enemies/Enemy.h"
#include "missions/EdgeMarkers.h"
#include "missions/MissionStats.h"
#include "shell/GameObject.h"
#include "shell/GameStates.h"
#include "shell/Shot.h"
#include "world/Items.h"
#include "world/Player.h"
#include "world/TileMap.h"

/* ---- differences ---------------------------------------------------------- */
constexpr int MISSION_COUNT = 3;
constexpr int MISSION_SITE_COUNT = 3;
constexpr int MISSION_TEXT_SIZE = 100;
constexpr float MISSION_OVERLAY_WIDTH = 1285.0f; /* fade and flash: the whole screen */
constexpr float MISSION_OVERLAY_HEIGHT = 725.0f;

struct MissionConfig {
  GameStateId state; /* GS_MISSION_1 .. 3                                 */
  const char *mapFile;
  const char *counterFile; /* enemy counter file                                */
  const char *dataFile;    /* enemy data file                                   */
  const char *fontFace;    /* mission font (missions 2 and 3), null for none    */
  int fontHeight;
  const char *siteImage; /* objective sites' picture, null for none           */
  int startAmmo;         /* rounds at init                                    */
  bool hasTarget;        /* mission 1: the last guard is the target           */
  bool hasEscape;        /* mission 2: the countdown after the third bomb     */
  bool failsWhenSpotted; /* mission 3: an alerted or killed guard restarts it */
};

/* Indexed by mission number - 1. */
extern const MissionConfig gMissionConfigs[MISSION_COUNT];

/* ---- record --------------------------------------------------------------- */
struct Mission {
  int number; /* 1, 2 or 3                                     */
  const MissionConfig *config;
  Archetype *archetypes; /* the eleven-entry table                        */
  TileMap map;
  GameObject *walls;
  int wallCount;
  Item *items;
  int itemCount;
  ItemIndex itemIndex; /* the items a frame looks at (BuildItemIndex)  */
  Enemy *enemies;
  int enemyCount;
  GuardAlert guardAlert; /* shared by the guards, each pointing at it     */
  GuardMarks guardMarks; /* each guard's mark at the screen's edge        */
  PlaceMarks placeMarks; /* the exit's and unfinished sites' edge marks   */
  GameObject background;
  Archetype backgroundArchetype;
  Player player;
  GameObject fade; /* ARCH_BLACK_SCREEN; transparency 1 black, 0 clear */
  unsigned char fadeInDone;
  unsigned char won;
  GameObject hitFlashOverlay; /* ARCH_DETECTED, driven through the player      */
  GameObject alertOverlay;    /* ARCH_DAMAGE                                   */
  double alertPulseClock;
  GameObject bombGuide; /* ARCH_BOMB_GUIDE, driven through the player    */
  AimLine aimLine;      /* ARCH_TRAJECTORY                               */
  bool explosionActive; /* the explosion effect shows                    */
  double explosionTime; /* its time left; 1.0 when idle                  */
  /* What the draw shows of the frame the update ran. The frame is seen from
     where the camera stood as it began (viewX, viewY): the engine takes the
     view when the frame's first drawing binds its program. The world's step
     shows its pictures (the noise ring, the throw target, the blast
     circles) only in a frame it ran (worldStepped). The player shows as he
     stood before the death sequence stepped (playerPicture), the death
     sequence's bars in a frame that ran it (deathShows). */
  float viewX, viewY;
  unsigned char worldStepped;
  GameObject playerPicture;
  unsigned char deathShows;
  /* missions 2 and 3 */
  int objectiveCount; /* sites done, 0 .. 3                            */
  GameObject sites[MISSION_SITE_COUNT];
  float siteMarks[MISSION_SITE_COUNT]; /* 0 not done, 0.5 done (the site's texOffsetU) */
  Archetype siteArchetype;
  int font; /* TRGfxCreateFont handle, 0 for none            */
  char text[MISSION_TEXT_SIZE];
  /* mission 2 */
  double escapeTimer; /* seconds left after the third bomb             */
  unsigned char blastSoundPlayed;
  /* mission 3 */
  unsigned char spotted;
  /* The figures of the run (each guard counts into stats.guards), and
     whether a run is under way: from its init until the state is left, so
     that an init while it is (a restart in place) counts a restart. */
  MissionStats stats;
  unsigned char inPlay;
};

/* Indexed by mission number - 1. */
extern Mission gMissions[MISSION_COUNT];

/* The mission of a state id, or null for a state that is no mission. */
Mission *MissionOfState(GameStateId state);

/* ---- state callbacks ------------------------------------------------------ */

/* The state callbacks of mission n (1, 2 or 3). */
void MissionLoad(int n);
void MissionInit(int n);
void MissionUpdate(int n);
void MissionDraw(int n);
void MissionUnload(int n);

/* The free callback shared by the three missions: stops the mission music. */
void MissionFree(void);

/* The argument-free forms the state table installs. */
void Mission1Load(void);
void Mission1Init(void);
void Mission1Update(void);
void Mission1Draw(void);
void Mission1Unload(void);
void Mission2Load(void);
void Mission2Init(void);
void Mission2Update(void);
void Mission2Draw(void);
void Mission2Unload(void);
void Mission3Load(void);
void Mission3Init(void);
void Mission3Update(void);
void Mission3Draw(void);
void Mission3Unload(void);

/* ---- restart -------------------------------------------------------------- */

/* Restarts mission n in place: unload, load, init (the music starts again
   from its beginning at gVolume). Called by mission 2's blast and mission 3's
   spotted failure; the pause menu's restart runs the installed callbacks. */
void RestartMission(int n);

#endif
