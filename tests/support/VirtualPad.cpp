/*******************************************************************************
 * VirtualPad.cpp - SDL's virtual joystick as a game controller for the tests
 *
 * Needs:  SDL2, EngineTestSupport (the pointer out of the way), TREngine (TRSysUpdate, TRPadCount, the window).
 * Sections: the events let through, plugging in and out, buttons and axes.
 ******************************************************************************/
#include "VirtualPad.h"

#include "EngineTestSupport.h"
#include "TREngine.h"

/* ---- the events let through ------------------------------------------------ */

/* See the header: the hint is read by SDL whenever it changes. */
void VirtualPadAllowEvents() {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  TestMovePointerAway();
}

/* ---- plugging in and out ------------------------------------------------------- */
bool VirtualPadAttach(VirtualPad *pad, const char *name) {
  pad->deviceIndex = -1;
  pad->handle = nullptr;
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = TR_PAD_BUTTON_COUNT;
  /* SDL maps a virtual game controller's buttons and axes by these masks,
     in its own order: the mapping the engine reads. */
  desc.button_mask = (1u << TR_PAD_BUTTON_COUNT) - 1u;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
  desc.name = name;
  const int before = TRPadCount();
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return false;
  pad->deviceIndex = index;
  pad->handle = SDL_JoystickOpen(index);
  if (!pad->handle || !SDL_IsGameController(index)) {
    VirtualPadDetach(pad);
    return false;
  }
  VirtualPadAxis(pad, TR_PAD_TRIGGERLEFT, 0.0f);
  VirtualPadAxis(pad, TR_PAD_TRIGGERRIGHT, 0.0f);
  for (int i = 0; i < 20 && TRPadCount() == before; ++i) TRSysUpdate();
  return TRPadCount() == before + 1;
}

void VirtualPadDetach(VirtualPad *pad) {
  if (pad->deviceIndex < 0) return;
  /* The device index of a virtual joystick moves when others go before it:
     it is found again by its instance id. */
  int index = pad->deviceIndex;
  if (pad->handle) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad->handle);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) index = i;
    SDL_JoystickClose(pad->handle);
  }
  SDL_JoystickDetachVirtual(index);
  pad->deviceIndex = -1;
  pad->handle = nullptr;
  TRSysUpdate();
}

/* ---- buttons and axes ------------------------------------------------------------- */
void VirtualPadButton(VirtualPad *pad, int button, bool down) {
  if (pad->handle) SDL_JoystickSetVirtualButton(pad->handle, button, down ? 1 : 0);
}

/* The virtual joystick's raw axes run from -32768 to 32767; SDL's mapping
   takes a trigger's whole raw range to 0 .. 1. */
void VirtualPadAxis(VirtualPad *pad, int axis, float value) {
  if (!pad->handle) return;
  float raw = value * 32767.0f;
  if (axis == TR_PAD_TRIGGERLEFT || axis == TR_PAD_TRIGGERRIGHT) raw = -32768.0f + value * 65535.0f;
  if (raw > 32767.0f) raw = 32767.0f;
  if (raw < -32768.0f) raw = -32768.0f;
  SDL_JoystickSetVirtualAxis(pad->handle, axis, (Sint16)raw);
}
