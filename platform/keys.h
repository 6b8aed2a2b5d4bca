// SPDX-License-Identifier: GPL-3.0-or-later
// Virtual-key codes, the classic numbering the game's key handlers use.
#pragma once

namespace platform {

inline constexpr int VK_BACK = 8;
inline constexpr int VK_TAB = 9;
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_ESCAPE = 27;
inline constexpr int VK_SPACE = 32;
inline constexpr int VK_PRIOR = 33;  // Page Up
inline constexpr int VK_NEXT = 34;   // Page Down
inline constexpr int VK_END = 35;
inline constexpr int VK_HOME = 36;
inline constexpr int VK_LEFT = 37;
inline constexpr int VK_UP = 38;
inline constexpr int VK_RIGHT = 39;
inline constexpr int VK_DOWN = 40;
inline constexpr int VK_DELETE = 46;
inline constexpr int VK_F11 = 122;
// Digits are '0'..'9' (48..57) and letters the code of the capital, 'A'..'Z' (65..90).

// A game controller's buttons, beyond every keyboard code (its D-pad gives the arrows).
inline constexpr int VK_PAD_A = 0x101;      // place, or OK or Yes
inline constexpr int VK_PAD_B = 0x102;      // No, or close the settings screen
inline constexpr int VK_PAD_START = 0x103;  // the Play button
inline constexpr int VK_PAD_BACK = 0x104;   // the Exit button
// The left stick: pushed one way past its dead zone, then back to the middle.
inline constexpr int VK_STICK_UP = 0x110;
inline constexpr int VK_STICK_DOWN = 0x111;
inline constexpr int VK_STICK_LEFT = 0x112;
inline constexpr int VK_STICK_RIGHT = 0x113;
inline constexpr int VK_STICK_CENTRE = 0x114;
// Any other key or controller button: a press the game gives no meaning of its own.
inline constexpr int VK_OTHER = 0x1FF;

// The codes above that only a controller gives (its D-pad's arrows are the keyboard's).
constexpr bool IsControllerKey(int key) {
  return key >= VK_PAD_A && key <= VK_STICK_CENTRE;
}

// The code a key command matches: the layout's own letter, so that the letters go where the
// player's keyboard shows them; where the layout has no Latin letter (Cyrillic, Greek), the
// letter at the key's place on a US keyboard, so that the commands still have keys.
constexpr int CommandKey(int layout_key, int us_letter) {
  const bool latin = layout_key >= 'A' && layout_key <= 'Z';
  return !latin && us_letter != 0 ? us_letter : layout_key;
}

}  // namespace platform
