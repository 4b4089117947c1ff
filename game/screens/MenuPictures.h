/*******************************************************************************
 * MenuPictures.h - Vexlor: what the menus and screens share: their picture
 * records, their objects, placement around the camera, the entry highlight
 * and the wrapping selection.
 *
 * Owns:   MenuPicture (a picture file with the part of it a quad shows),
 *         MenuEntryLimits (the smallest and largest size of an entry).
 * Needs:  GameObject (records, quads, transforms), TRGraphics (camera),
 *         TRInput (the cursor), ScreenSize (the screen centre), ScreenStack
 *         (the keys and the pointer of the top screen).
 * Sections: picture records, objects, placement, entry highlight, selection,
 *           the pointer.
 *
 * Every screen keeps its records and objects in module globals made at its
 * load and init steps, so nothing here allocates: the per-frame helpers only
 * change sizes and rebuild transforms.
 ******************************************************************************/
#ifndef VEXLOR_MENU_PICTURES_H
#define VEXLOR_MENU_PICTURES_H

#include "shell/GameObject.h"

/* ---- picture records ------------------------------------------------------ */

/* One picture of a screen: its file and the U and V span of its quad (a
   sheet of N lines stacked vertically has V span 1/N). */
struct MenuPicture {
  const char *path;
  float spanU, spanV;
};

/* Loads count records from the picture table (each a texture and a quad).
   A record still loaded is released first, so loading twice leaks nothing.
   Called by every screen's load step. */
void LoadMenuPictures(Archetype *records, const MenuPicture *pictures, int count);

/* Releases count records (texture and quad) and clears them; records already
   released are left alone. Called by every screen's unload or close step. */
void FreeMenuPictures(Archetype *records, int count);

/* True when every one of the count records holds a texture and a quad. */
bool MenuPicturesLoaded(const Archetype *records, int count);

/* ---- objects -------------------------------------------------------------- */

/* Sets an object up from nothing: picture record, position (an offset from
   the screen centre), size, texture offset, full opacity, zero transform.
   Called by the screens' init steps. */
void SetUpMenuObject(GameObject *object, Archetype *record, float x, float y, float width,
                     float height, float offsetU, float offsetV);

/* ---- placement ------------------------------------------------------------ */

/* The pages of the pause menu (the instructions page, the options screen and
   the quit question) are 853 x 480, two thirds of the window. Centred, their
   odd width would put their edges half-way between two pixels, where every
   pixel samples its picture exactly on a texel border and nearest filtering
   takes either texel as rounding falls: thin strokes then break ("Left ,/
   Right"). They sit half a pixel right of the centre instead, one pixel of
   the window for each of the picture's. */
constexpr float MENU_PAGE_WIDTH = 853.0f;
constexpr float MENU_PAGE_HEIGHT = 480.0f;
constexpr float MENU_PAGE_X = 0.5f;

/* Rebuilds the transform so that the object sits at its offset from the
   camera: scale, then translation to (camera x + x, camera y + y). Called
   every frame by the pause menu and its sub-screens, which are drawn over a
   mission wherever its camera is. */
void PlaceAtCamera(GameObject *object);

/* ---- entry highlight ------------------------------------------------------ */

/* The sizes between which a menu entry grows and shrinks. */
struct MenuEntryLimits {
  float minWidth, maxWidth;
  float minHeight, maxHeight;
};

/* One frame of the highlight (per frame, not per second): a selected entry
   grows by 1 % on both sides while it is narrower than maxWidth and lower
   than maxHeight; any other entry shrinks by 1 % while it is wider than
   minWidth and higher than minHeight. Called by the title, the pause menu,
   the options screen and the quit confirmation. */
void AnimateMenuEntry(GameObject *entry, bool selected, const MenuEntryLimits *limits);

/* ---- selection ------------------------------------------------------------ */

/* value moved by step (-1 or +1) within first..last, wrapping round at both
   ends. Called by every menu that moves a selection with the arrow keys. */
int WrapSelection(int value, int step, int first, int last);

/* A menu's selection after this frame's keys and pointer: the previous key
   (Up or Left) and the next key (Down or Right) step it within first..last,
   wrapping round; otherwise the pointer, moved this frame onto another entry
   (pointed, or none when it lies on no entry), selects that one. *moved (when
   moved is not null) says whether it changed: the menus that sound a move
   play it then. Called by every menu's update. */
int StepMenuSelection(int selection, unsigned int previousKey, unsigned int nextKey, int first,
                      int last, int pointed, int none, bool *moved);

/* ---- the pointer ----------------------------------------------------------- */

/* Whether the mouse's pointer lies on the object: within its size (scaleX by
   scaleY) around its offset (x, y) from the camera, which every menu keeps
   at the screen centre. Called by the menus that answer the mouse. */
bool PointerOnObject(const GameObject *object);

/* How far the pointer lies from the object's centre, squared (design
   pixels): which of two overlapping objects it is nearer. */
float PointerDistanceSquared(const GameObject *object);

#endif
