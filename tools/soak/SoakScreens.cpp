/*******************************************************************************
 * SoakScreens.cpp - vexlor-soak: which screen shows, and the guided key that
 * leaves it
 *
 * Owns:   the screen names, the table of ways out and their weights, the
 *         search for a route between screens.
 * Needs:  SoakScreens.h, the running state, the screens' snapshots (title,
 *         level select, pause menu), TRInput.
 * Sections: screens, ways out, routes, the guided key.
 ******************************************************************************/
#include "SoakScreens.h"

#include "TREngine.h"
#include "screens/LevelSelect.h"
#include "screens/OptionsScreen.h"
#include "screens/PauseMenu.h"
#include "screens/QuitConfirmation.h"
#include "screens/TitleScreen.h"
#include "shell/GameStates.h"

/* ---- screens ---------------------------------------------------------------- */
int CurrentSoakScreen(void) {
  switch (gGameStateCurr) {
    case GS_SPLASH: {
      const TitleSnapshot title = SnapshotTitle();
      if (!title.splashDone) return SOAK_SCREEN_SPLASH;
      return title.optionsOpen ? SOAK_SCREEN_TITLE_OPTIONS : SOAK_SCREEN_TITLE;
    }
    case GS_LEVEL_SELECT: return SOAK_SCREEN_LEVEL_SELECT;
    case GS_INSTRUCTIONS: return SOAK_SCREEN_INSTRUCTIONS;
    case GS_CREDITS: return SOAK_SCREEN_CREDITS;
    case GS_MISSION_1:
    case GS_MISSION_2:
    case GS_MISSION_3: {
      if (!gGamePaused) return SOAK_SCREEN_MISSION_1 + (gGameStateCurr - GS_MISSION_1);
      const PauseMenuSnapshot pause = SnapshotPauseMenu();
      if (pause.restarting) return SOAK_SCREEN_RESTART_FADE;
      switch (pause.page) {
        case PAUSE_PAGE_QUIT: return SOAK_SCREEN_QUIT_CONFIRM;
        case PAUSE_PAGE_OPTIONS: return SOAK_SCREEN_OPTIONS;
        case PAUSE_PAGE_INSTRUCTIONS: return SOAK_SCREEN_PAUSE_INSTRUCTIONS;
        default: return SOAK_SCREEN_PAUSE;
      }
    }
    default: return SOAK_SCREEN_NONE;
  }
}

const char *SoakScreenName(int screen) {
  static const char *const NAMES[SOAK_SCREEN_COUNT] = {"splash logo",
                                                       "title menu",
                                                       "level select",
                                                       "instructions",
                                                       "credits",
                                                       "title: options",
                                                       "mission 1",
                                                       "mission 2",
                                                       "mission 3",
                                                       "pause menu",
                                                       "pause: instructions",
                                                       "pause: options",
                                                       "pause: quit confirmation",
                                                       "pause: restart fade"};
  return screen >= 0 && screen < SOAK_SCREEN_COUNT ? NAMES[screen] : "none";
}

bool SoakScreenIsMission(int screen) {
  return screen == SOAK_SCREEN_MISSION_1 || screen == SOAK_SCREEN_MISSION_2 ||
         screen == SOAK_SCREEN_MISSION_3;
}

/* ---- ways out ------------------------------------------------------------------ */
#define SOAK_WAYS_MAX 5

struct SoakWays {
  int count;
  int weights[SOAK_WAYS_MAX];
  const char *names[SOAK_WAYS_MAX];
};

/* The title leads to the level select most of the time (the missions lie
   behind it); the exit is taken too, and the soak starts the game again.
   One row per screen, in the order of the screen ids. */
static const SoakWays WAYS[SOAK_SCREEN_COUNT] = {
    {1, {1}, {"Enter"}},
    {5,
     {50, 12, 12, 12, 14},
     {"the start item", "the credits item", "the instructions item", "the options item",
      "the exit item"}},
    {4, {16, 28, 28, 28}, {"the back arrow", "mission 1", "mission 2", "mission 3"}},
    {1, {1}, {"Enter"}},
    {1, {1}, {"Enter"}},
    {2, {50, 50}, {"Escape", "the back entry"}},
    {1, {1}, {"Escape"}},
    {1, {1}, {"Escape"}},
    {1, {1}, {"Escape"}},
    {5, {12, 18, 20, 15, 35}, {"resume", "instructions", "options", "restart", "quit"}},
    {1, {1}, {"Escape"}},
    {2, {50, 50}, {"Escape", "the back entry"}},
    {3, {70, 15, 15}, {"yes", "Escape", "no"}},
    {2, {80, 20}, {"waiting for the fade", "Escape"}},
};

int SoakScreenWays(int screen) {
  return screen >= 0 && screen < SOAK_SCREEN_COUNT ? WAYS[screen].count : 0;
}

int SoakWayWeight(int screen, int way) {
  if (way < 0 || way >= SoakScreenWays(screen)) return 0;
  return WAYS[screen].weights[way];
}

const char *SoakWayName(int screen, int way) {
  if (way < 0 || way >= SoakScreenWays(screen)) return "no way";
  return WAYS[screen].names[way];
}

/* The screen a way out leads to, the pause menu's screens taken as those of
   the given mission screen (SOAK_SCREEN_NONE outside a mission). */
static int WayLeadsIn(int screen, int way, int mission) {
  static const int TITLE_LEADS[5] = {SOAK_SCREEN_LEVEL_SELECT, SOAK_SCREEN_CREDITS,
                                     SOAK_SCREEN_INSTRUCTIONS, SOAK_SCREEN_TITLE_OPTIONS,
                                     SOAK_SCREEN_TITLE};
  static const int LEVEL_LEADS[4] = {SOAK_SCREEN_TITLE, SOAK_SCREEN_MISSION_1,
                                     SOAK_SCREEN_MISSION_2, SOAK_SCREEN_MISSION_3};
  static const int PAUSE_LEADS[5] = {SOAK_SCREEN_NONE, SOAK_SCREEN_PAUSE_INSTRUCTIONS,
                                     SOAK_SCREEN_OPTIONS, SOAK_SCREEN_RESTART_FADE,
                                     SOAK_SCREEN_QUIT_CONFIRM};
  if (way < 0 || way >= SoakScreenWays(screen)) return SOAK_SCREEN_NONE;
  switch (screen) {
    case SOAK_SCREEN_SPLASH:
    case SOAK_SCREEN_INSTRUCTIONS:
    case SOAK_SCREEN_CREDITS:
    case SOAK_SCREEN_TITLE_OPTIONS: return SOAK_SCREEN_TITLE;
    case SOAK_SCREEN_TITLE: return TITLE_LEADS[way];
    case SOAK_SCREEN_LEVEL_SELECT: return LEVEL_LEADS[way];
    case SOAK_SCREEN_MISSION_1:
    case SOAK_SCREEN_MISSION_2:
    case SOAK_SCREEN_MISSION_3:
    case SOAK_SCREEN_PAUSE_INSTRUCTIONS:
    case SOAK_SCREEN_OPTIONS: return SOAK_SCREEN_PAUSE;
    case SOAK_SCREEN_PAUSE: return way == PAUSE_RESUME ? mission : PAUSE_LEADS[way];
    case SOAK_SCREEN_QUIT_CONFIRM: return way == 0 ? SOAK_SCREEN_LEVEL_SELECT : SOAK_SCREEN_PAUSE;
    case SOAK_SCREEN_RESTART_FADE: return mission;
    default: return SOAK_SCREEN_NONE;
  }
}

/* The mission screen of the state running now, or SOAK_SCREEN_NONE. */
static int RunningMissionScreen(void) {
  return gGameStateCurr >= GS_MISSION_1 && gGameStateCurr <= GS_MISSION_3
             ? SOAK_SCREEN_MISSION_1 + (gGameStateCurr - GS_MISSION_1)
             : SOAK_SCREEN_NONE;
}

/* ---- routes ---------------------------------------------------------------------
 * A place on the map of screens is a screen and the mission it belongs to:
 * the pause menu of mission 1 is not that of mission 2 (resume leads back to
 * its own mission). Places are numbered screen * 4 + the mission's index
 * (0 outside a mission, 1 to 3). The map is small (56 places): a breadth-
 * first search over it per question, on the stack, costs next to nothing. */
#define SOAK_PLACE_MISSIONS 4
#define SOAK_PLACES (SOAK_SCREEN_COUNT * SOAK_PLACE_MISSIONS)

static int MissionIndex(int mission) {
  return mission >= SOAK_SCREEN_MISSION_1 && mission <= SOAK_SCREEN_MISSION_3
             ? 1 + (mission - SOAK_SCREEN_MISSION_1)
             : 0;
}

/* The place a screen is, reached from a place of the given mission: a
   mission screen is its own mission's, the pause menu's screens keep the
   mission (they are the last ids), every other screen is outside one. */
static int PlaceOf(int screen, int mission) {
  if (SoakScreenIsMission(screen)) mission = screen;
  else if (screen < SOAK_SCREEN_PAUSE) mission = SOAK_SCREEN_NONE;
  return screen * SOAK_PLACE_MISSIONS + MissionIndex(mission);
}

/* Fills first[place] with the way out of the screen showing that begins the
   shortest route to that place (-1: not reachable, or the start itself) and
   steps[place] with the number of ways out that route takes. */
static void FindRoutes(int screen, int first[SOAK_PLACES], int steps[SOAK_PLACES]) {
  int queue[SOAK_PLACES];
  for (int place = 0; place < SOAK_PLACES; ++place) {
    first[place] = -1;
    steps[place] = -1;
  }
  if (screen < 0 || screen >= SOAK_SCREEN_COUNT) return;
  int head = 0, tail = 0;
  const int start = PlaceOf(screen, RunningMissionScreen());
  steps[start] = 0;
  queue[tail++] = start;
  while (head < tail) {
    const int place = queue[head++];
    const int from = place / SOAK_PLACE_MISSIONS;
    const int index = place % SOAK_PLACE_MISSIONS;
    const int mission = index ? SOAK_SCREEN_MISSION_1 + index - 1 : SOAK_SCREEN_NONE;
    for (int way = 0; way < SoakScreenWays(from); ++way) {
      const int to = WayLeadsIn(from, way, mission);
      if (to < 0) continue;
      const int next = PlaceOf(to, mission);
      if (steps[next] >= 0) continue;
      steps[next] = steps[place] + 1;
      first[next] = place == start ? way : first[place];
      queue[tail++] = next;
    }
  }
}

int SoakRouteWay(int screen, int target) {
  if (target < 0 || target >= SOAK_SCREEN_COUNT || target == screen) return -1;
  int first[SOAK_PLACES], steps[SOAK_PLACES];
  FindRoutes(screen, first, steps);
  /* A pause screen is a place in each mission: the nearest of them. */
  int way = -1, fewest = 0;
  for (int index = 0; index < SOAK_PLACE_MISSIONS; ++index) {
    const int place = target * SOAK_PLACE_MISSIONS + index;
    if (first[place] >= 0 && (way < 0 || steps[place] < fewest)) {
      way = first[place];
      fewest = steps[place];
    }
  }
  return way;
}

/* ---- the guided key ------------------------------------------------------------- */

/* The arrow that brings a wrapping selection from one entry to another by the
   shorter way round: forward (the "next" key) or back. */
static unsigned int ArrowToward(int from, int to, int first, int last, unsigned int next,
                                unsigned int previous) {
  const int count = last - first + 1;
  const int ahead = ((to - from) % count + count) % count;
  return ahead <= count / 2 ? next : previous;
}

unsigned int SoakGuidedKey(int screen, int way) {
  switch (screen) {
    case SOAK_SCREEN_SPLASH:
    case SOAK_SCREEN_INSTRUCTIONS:
    case SOAK_SCREEN_CREDITS: return TR_KEY_RETURN;
    case SOAK_SCREEN_TITLE: {
      const int item = TITLE_ITEM_START + way;
      const TitleSnapshot title = SnapshotTitle();
      if (title.chosen) return 0;
      if (title.selection != item)
        return ArrowToward(title.selection, item, TITLE_ITEM_START, TITLE_ITEM_EXIT, TR_KEY_DOWN,
                           TR_KEY_UP);
      return TR_KEY_RETURN;
    }
    case SOAK_SCREEN_LEVEL_SELECT: {
      const int target = LEVEL_TARGET_BACK + way;
      const LevelSelectSnapshot levelSelect = SnapshotLevelSelect();
      if (levelSelect.chosen) return 0;
      if (levelSelect.selection != target)
        return ArrowToward(levelSelect.selection, target, LEVEL_TARGET_BACK, LEVEL_TARGET_MISSION_3,
                           TR_KEY_RIGHT, TR_KEY_LEFT);
      return TR_KEY_RETURN;
    }
    case SOAK_SCREEN_MISSION_1:
    case SOAK_SCREEN_MISSION_2:
    case SOAK_SCREEN_MISSION_3:
    case SOAK_SCREEN_PAUSE_INSTRUCTIONS: return TR_KEY_ESCAPE;
    case SOAK_SCREEN_PAUSE: {
      const int selection = SnapshotPauseMenu().selection;
      if (selection != way)
        return ArrowToward(selection, way, PAUSE_RESUME, PAUSE_QUIT, TR_KEY_DOWN, TR_KEY_UP);
      return TR_KEY_RETURN;
    }
    case SOAK_SCREEN_OPTIONS:
    case SOAK_SCREEN_TITLE_OPTIONS: {
      if (way == 0) return TR_KEY_ESCAPE;
      const int selection = SnapshotOptions().selection;
      if (selection != OPTION_BACK)
        return ArrowToward(selection, OPTION_BACK, OPTION_SOUND, OPTION_BACK, TR_KEY_DOWN,
                           TR_KEY_UP);
      return TR_KEY_RETURN;
    }
    case SOAK_SCREEN_QUIT_CONFIRM: {
      if (way == 1) return TR_KEY_ESCAPE;
      const int choice = way == 0 ? QUIT_CHOICE_YES : QUIT_CHOICE_NO;
      return SnapshotPauseMenu().quitChoice != choice ? TR_KEY_LEFT : TR_KEY_RETURN;
    }
    case SOAK_SCREEN_RESTART_FADE: return way == 1 ? TR_KEY_ESCAPE : 0;
    default: return 0;
  }
}
