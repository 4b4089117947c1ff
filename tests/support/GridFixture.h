/*******************************************************************************
 * GridFixture.h - small tile maps for the tests, drawn as ASCII art
 *
 * Needs:  TileMap (the records only; no file, no renderer).
 *
 * The art is given top row first, as the map looks on screen:
 *   '#' building, '.' floor, 'S' the player's start, 'O' an objective site,
 *   'X' the exit, 'T' a throwable's cell, 'A' an ammunition box's cell.
 * Every line must be as long as the first.
 ******************************************************************************/
#ifndef GRID_FIXTURE_H
#define GRID_FIXTURE_H

#include <initializer_list>
#include <string>
#include <vector>

#include "world/TileMap.h"

/* A map with the art's cells (column, row, centre, type). Release it with
   FreeGridFixture. */
TileMap MakeGridFixture(std::initializer_list<const char *> art);
TileMap MakeGridFixture(const std::vector<std::string> &art);

/* Releases what MakeGridFixture made; the map becomes empty. */
void FreeGridFixture(TileMap *map);

/* The centre of the cell (column, row) in world units. */
inline float CellCentre(int cell) { return cell * TILE_SIZE + TILE_SIZE / 2.0f; }

#endif
