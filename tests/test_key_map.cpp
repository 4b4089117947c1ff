// The key map from SDL scancodes to the Windows virtual-key codes the key
// arrays are indexed by: every scancode alone, the combined modifier codes,
// the mouse buttons, keys held together, and scancodes beyond the state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string.h>

#include <map>
#include <vector>

#include "TREngine.h"

namespace {

// Windows virtual-key codes by their Windows names.
// clang-format off
enum {
  VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_MBUTTON = 0x04, VK_XBUTTON1 = 0x05, VK_XBUTTON2 = 0x06,
  VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
  VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21,
  VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
  VK_DOWN = 0x28, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_LWIN = 0x5B, VK_RWIN = 0x5C,
  VK_APPS = 0x5D, VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
  VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4,
  VK_RMENU = 0xA5, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
  VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC,
  VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2
};
// clang-format on

// What each scancode must give; every scancode not listed gives nothing.
std::map<int, int> ExpectedMap() {
  // clang-format off
  std::map<int, int> m = {
      // The keys the game reads.
      {SDL_SCANCODE_RETURN, VK_RETURN}, {SDL_SCANCODE_ESCAPE, VK_ESCAPE}, {SDL_SCANCODE_SPACE, VK_SPACE},
      {SDL_SCANCODE_LEFT, VK_LEFT}, {SDL_SCANCODE_UP, VK_UP}, {SDL_SCANCODE_RIGHT, VK_RIGHT},
      {SDL_SCANCODE_DOWN, VK_DOWN}, {SDL_SCANCODE_1, '1'}, {SDL_SCANCODE_2, '2'}, {SDL_SCANCODE_3, '3'},
      {SDL_SCANCODE_A, 'A'}, {SDL_SCANCODE_D, 'D'}, {SDL_SCANCODE_S, 'S'}, {SDL_SCANCODE_W, 'W'},
      {SDL_SCANCODE_E, 'E'}, {SDL_SCANCODE_LSHIFT, VK_LSHIFT},
      // The rest of the keyboard.
      {SDL_SCANCODE_KP_ENTER, VK_RETURN}, {SDL_SCANCODE_BACKSPACE, VK_BACK}, {SDL_SCANCODE_TAB, VK_TAB},
      {SDL_SCANCODE_CLEAR, VK_CLEAR}, {SDL_SCANCODE_PAUSE, VK_PAUSE}, {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
      {SDL_SCANCODE_PAGEUP, VK_PRIOR}, {SDL_SCANCODE_PAGEDOWN, VK_NEXT}, {SDL_SCANCODE_END, VK_END},
      {SDL_SCANCODE_HOME, VK_HOME}, {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT}, {SDL_SCANCODE_INSERT, VK_INSERT},
      {SDL_SCANCODE_DELETE, VK_DELETE}, {SDL_SCANCODE_0, '0'}, {SDL_SCANCODE_LGUI, VK_LWIN},
      {SDL_SCANCODE_RGUI, VK_RWIN}, {SDL_SCANCODE_APPLICATION, VK_APPS}, {SDL_SCANCODE_KP_0, VK_NUMPAD0},
      {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY}, {SDL_SCANCODE_KP_PLUS, VK_ADD},
      {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT}, {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
      {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE}, {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
      {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL}, {SDL_SCANCODE_RSHIFT, VK_RSHIFT},
      {SDL_SCANCODE_LCTRL, VK_LCONTROL}, {SDL_SCANCODE_RCTRL, VK_RCONTROL}, {SDL_SCANCODE_LALT, VK_LMENU},
      {SDL_SCANCODE_RALT, VK_RMENU}, {SDL_SCANCODE_SEMICOLON, VK_OEM_1}, {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
      {SDL_SCANCODE_COMMA, VK_OEM_COMMA}, {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
      {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD}, {SDL_SCANCODE_SLASH, VK_OEM_2}, {SDL_SCANCODE_GRAVE, VK_OEM_3},
      {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4}, {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
      {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6}, {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
      {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
  };
  // clang-format on
  // Letters, digits 4 to 9 (SDL orders the digits 1 to 9, then 0), keypad
  // digits 1 to 9 and the function keys run in order.
  for (int i = 0; i < 26; ++i) m[SDL_SCANCODE_A + i] = 'A' + i;
  for (int i = 0; i < 9; ++i) m[SDL_SCANCODE_1 + i] = '1' + i;
  for (int i = 0; i < 9; ++i) m[SDL_SCANCODE_KP_1 + i] = VK_NUMPAD0 + 1 + i;
  for (int i = 0; i < 12; ++i) m[SDL_SCANCODE_F1 + i] = VK_F1 + i;
  for (int i = 0; i < 12; ++i) m[SDL_SCANCODE_F13 + i] = VK_F1 + 12 + i;
  return m;
}

// The combined code that a side's modifier also sets, or 0.
int CombinedCode(int vk) {
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) return VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) return VK_CONTROL;
  if (vk == VK_LMENU || vk == VK_RMENU) return VK_MENU;
  return 0;
}

// The codes that are down in a key array.
std::vector<int> Down(const unsigned char keys[256]) {
  std::vector<int> down;
  for (int i = 0; i < 256; ++i) {
    if (keys[i] == 0x80) down.push_back(i);
    else EXPECT_EQ(keys[i], 0) << "code " << i << " is 0x80 or 0";
  }
  return down;
}

TEST(KeyMap, EveryScancodeAloneGivesItsCodeOrNothing) {
  const std::map<int, int> expected = ExpectedMap();
  std::vector<unsigned char> state(SDL_NUM_SCANCODES, 0);
  unsigned char keys[256];
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    SCOPED_TRACE(::testing::Message() << "scancode " << scancode << " ("
                                      << SDL_GetScancodeName((SDL_Scancode)scancode) << ")");
    state[scancode] = 1;
    memset(keys, 0x55, sizeof keys);
    TRInputMapKeyboard(state.data(), SDL_NUM_SCANCODES, 0, keys);
    state[scancode] = 0;
    std::vector<int> want;
    auto found = expected.find(scancode);
    if (found != expected.end()) {
      if (CombinedCode(found->second)) want.push_back(CombinedCode(found->second));
      want.push_back(found->second);
    }
    EXPECT_EQ(Down(keys), want);
  }
}

TEST(KeyMap, MouseButtonsAndKeysHeldTogether) {
  std::vector<unsigned char> state(SDL_NUM_SCANCODES, 0);
  unsigned char keys[256];
  struct Case {
    unsigned int buttons;
    std::vector<int> down;
  } cases[] = {
      {SDL_BUTTON_LMASK, {VK_LBUTTON}},
      {SDL_BUTTON_RMASK, {VK_RBUTTON}},
      {SDL_BUTTON_MMASK, {VK_MBUTTON}},
      {SDL_BUTTON_X1MASK | SDL_BUTTON_X2MASK, {VK_XBUTTON1, VK_XBUTTON2}},
      {SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, {VK_LBUTTON, VK_RBUTTON}},
  };
  for (const Case &c : cases) {
    TRInputMapKeyboard(state.data(), SDL_NUM_SCANCODES, c.buttons, keys);
    EXPECT_EQ(Down(keys), c.down) << "buttons " << c.buttons;
  }
  // Sprinting up and to the left while firing: W, A, Left Shift, left button.
  state[SDL_SCANCODE_W] = state[SDL_SCANCODE_A] = state[SDL_SCANCODE_LSHIFT] = 1;
  TRInputMapKeyboard(state.data(), SDL_NUM_SCANCODES, SDL_BUTTON_LMASK, keys);
  EXPECT_EQ(Down(keys), (std::vector<int>{VK_LBUTTON, VK_SHIFT, 'A', 'W', VK_LSHIFT}));
  // Both Shift keys: the combined code once, both sides.
  state[SDL_SCANCODE_RSHIFT] = 1;
  TRInputMapKeyboard(state.data(), SDL_NUM_SCANCODES, 0, keys);
  EXPECT_EQ(Down(keys), (std::vector<int>{VK_SHIFT, 'A', 'W', VK_LSHIFT, VK_RSHIFT}));
}

TEST(KeyMap, ScancodesBeyondTheStateAreUp) {
  // A state shorter than the scancodes it would hold, and no state at all.
  std::vector<unsigned char> state(SDL_NUM_SCANCODES, 1);
  unsigned char keys[256];
  TRInputMapKeyboard(state.data(), SDL_SCANCODE_E, 0, keys);  // A to D only
  EXPECT_EQ(Down(keys), (std::vector<int>{'A', 'B', 'C', 'D'}));
  memset(keys, 0x55, sizeof keys);
  TRInputMapKeyboard(nullptr, 0, 0, keys);
  EXPECT_EQ(Down(keys), std::vector<int>{});
}

}  // namespace
