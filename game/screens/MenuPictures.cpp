/*******************************************************************************
 * MenuPictures.cpp - Vexlor: picture records, objects, placement, the entry
 * highlight and the wrapping selection shared by the menus and screens.
 *
 * Owns:   nothing but the helpers of MenuPictures.h.
 * Needs:  GameObject, TRGraphics (camera position), TRInput (the cursor),
 *         ScreenSize.
 * Sections: picture records, objects, placement, entry highlight, selection,
 *           the pointer.
 ******************************************************************************/
#include "screens/MenuPictures.h"

#include "screens/ScreenStack.h"
#include "shell/ScreenSize.h"

/* ---- picture records ------------------------------------------------------ */

/* Loads each record's picture and quad. Called by the screens' load steps. */
void LoadMenuPictures(Archetype *records, const MenuPicture *pictures, int count) {
  for (int i = 0; i < count; ++i) {
    FreeArchetype(&records[i]);
    LoadArchetypeUV(&records[i], i, pictures[i].path, pictures[i].spanU, pictures[i].spanV);
  }
}

/* Releases each record. Called by the screens' unload and close steps. */
void FreeMenuPictures(Archetype *records, int count) {
  for (int i = 0; i < count; ++i) FreeArchetype(&records[i]);
}

/* Whether all records are loaded. Called by tests and by callers that must
   not release twice. */
bool MenuPicturesLoaded(const Archetype *records, int count) {
  for (int i = 0; i < count; ++i)
    if (records[i].texture == nullptr || records[i].mesh == nullptr) return false;
  return true;
}

/* ---- objects -------------------------------------------------------------- */

/* A fresh object at an offset, with a size and a texture offset. Called by
   the screens' init steps. */
void SetUpMenuObject(GameObject *object, Archetype *record, float x, float y, float width,
                     float height, float offsetU, float offsetV) {
  SetUpGameObject(object, record, width, height);
  object->x = x;
  object->y = y;
  object->texOffsetU = offsetU;
  object->texOffsetV = offsetV;
}

/* ---- placement ------------------------------------------------------------ */

/* The object at its offset from the camera. Called every frame by the pause
   menu, the options screen and the quit confirmation. */
void PlaceAtCamera(GameObject *object) {
  float cameraX = 0.0f, cameraY = 0.0f;
  TRGfxGetCamPosition(&cameraX, &cameraY);
  BuildObjectTransformAt(object, cameraX + object->x, cameraY + object->y);
}

/* ---- entry highlight ------------------------------------------------------ */

/* Grows the selected entry and shrinks the others, one step a frame. */
void AnimateMenuEntry(GameObject *entry, bool selected, const MenuEntryLimits *limits) {
  if (selected) {
    if (entry->scaleX < limits->maxWidth && entry->scaleY < limits->maxHeight) {
      entry->scaleX *= 1.01f;
      entry->scaleY *= 1.01f;
    }
  } else if (entry->scaleX > limits->minWidth && entry->scaleY > limits->minHeight) {
    entry->scaleX *= 0.99f;
    entry->scaleY *= 0.99f;
  }
}

/* ---- selection ------------------------------------------------------------ */

/* Steps a selection and wraps it. */
int WrapSelection(int value, int step, int first, int last) {
  value += step;
  if (value < first) return last;
  if (value > last) return first;
  return value;
}

/* Steps the selection by the keys or moves it to the pointed entry. */
int StepMenuSelection(int selection, unsigned int previousKey, unsigned int nextKey, int first,
                      int last, int pointed, int none, bool *moved) {
  int next = selection;
  if (ScreenKeyTriggered(previousKey)) next = WrapSelection(selection, -1, first, last);
  else if (ScreenKeyTriggered(nextKey)) next = WrapSelection(selection, +1, first, last);
  else if (pointed != none && pointed != selection && ScreenPointerMoved()) next = pointed;
  if (moved) *moved = next != selection;
  return next;
}

/* ---- the pointer ----------------------------------------------------------- */

/* The pointer's offset from the screen centre, y up. */
static void PointerOffset(float *x, float *y) {
  int px = 0, py = 0;
  TRInputGetCursorPosition(&px, &py);
  *x = (float)(px - SCREEN_CENTRE_X);
  *y = (float)(SCREEN_CENTRE_Y - py);
}

/* Called by the title, the level select, the pause menu and its pages. */
bool PointerOnObject(const GameObject *object) {
  float x = 0.0f, y = 0.0f;
  PointerOffset(&x, &y);
  const float dx = x - object->x, dy = y - object->y;
  return dx >= -object->scaleX / 2.0f && dx <= object->scaleX / 2.0f &&
         dy >= -object->scaleY / 2.0f && dy <= object->scaleY / 2.0f;
}

/* Called by the level select, whose icons overlap. */
float PointerDistanceSquared(const GameObject *object) {
  float x = 0.0f, y = 0.0f;
  PointerOffset(&x, &y);
  const float dx = x - object->x, dy = y - object->y;
  return dx * dx + dy * dy;
}
