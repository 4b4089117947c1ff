/*******************************************************************************
 * MissionConfig.cpp - Vexlor: what differs between the three missions
 *
 * Owns:   gMissionConfigs.
 * Needs:  Mission.h (MissionConfig), ResourcePaths.
 * Sections: the table.
 ******************************************************************************/
#include "missions/Mission.h"
#include "shell/ResourcePaths.h"

/* ---- the table ----------------------------------------------------------------- */
const MissionConfig gMissionConfigs[MISSION_COUNT] = {
    /* 1: the assassination - kill the target guard, then reach the exit. */
    {GS_MISSION_1, RES_DUMP "MapData.txt", RES_DUMP "EnemyCounterData.txt",
     RES_DUMP "EnemyData.txt", nullptr, 0, nullptr, 8, true, false, false},
    /* 2: the sabotage - plant three bombs, then escape before they go off. */
    {GS_MISSION_2, RES_DUMP "MapData2.txt", RES_DUMP "EnemyCounterData2.txt",
     RES_DUMP "EnemyData2.txt", "Agency FB", 50, RES_IMG "Bomb.png", 4, false, true, false},
    /* 3: the reconnaissance - inspect three sites unseen, then reach the exit. */
    {GS_MISSION_3, RES_DUMP "MapData3.txt", RES_DUMP "EnemyCounterData3.txt",
     RES_DUMP "EnemyData3.txt", "Agency FB", 40, RES_IMG "Table.png", 4, false, false, true},
};
