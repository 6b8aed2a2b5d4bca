// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the game, one function each; all return finished 24-bit bitmaps.
#pragma once

#include <cstdint>
#include <vector>

#include "art/raster.h"
#include "platform/bitmap.h"

namespace art {

// Key colours: what the game leaves out when it draws these pictures. Edge pixels fade toward
// what lies beneath instead (the sockets of the board, the panel body), never to the key.
inline constexpr platform::Color kBlackKey = platform::Rgb(0x000000);
inline constexpr platform::Color kButtonKey = platform::Rgb(0x540008);
inline constexpr platform::Color kPanelKey = platform::Rgb(0x6D0000);

// The one hexagon outline of tiles, highlights and the empty cell (60 x 51).
Shape CellShape();
bool InCell(int x, int y);          // the pixel (x, y) at scale 1
bool InCellAt(double x, double y);  // the logical point

Rgbf TileColour(int colour);  // 1..7

// symbol: the clear view's symbol engraved on colours 1..6 (the wild tile keeps its star).
platform::Bitmap Tile(int colour, bool symbol = false);
platform::Bitmap EmptyCell();
platform::Bitmap Flash(int colour, bool symbol = false);
// The keyboard's cell cursor: a bright outline of the cell, clear inside.
platform::Bitmap CellCursor();
// The ring around the panel's button that Enter answers with, 52 x 52.
platform::Bitmap FocusRing();
// clear: the clear view's lighter digits.
platform::Bitmap DigitStrip(bool clear = false);
enum class Symbol { kPlay, kExit, kHelp, kTune, kOk, kYes, kNo };
platform::Bitmap RoundButton(Symbol symbol);
// The clear view's OK, Yes and No: white words on a dark face inside the red rim.
platform::Bitmap ClearRoundButton(Symbol symbol);
platform::Bitmap CloseButton();
// The clear view's Close button: the same pill, its face flat and dark, the word in white.
platform::Bitmap ClearCloseButton();
platform::Bitmap Mark();
platform::Bitmap Icon();
// The desktop icon, size x size pixels with an alpha channel: its pixels (R, G, B, A, rows top
// first).
std::vector<std::uint8_t> AppIconPixels(int size);
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// clear: the clear view's board, its captions LEVEL, NEXT and SCORE and the name down its
// edge in light ink.
platform::Bitmap Board(bool clear = false);
// clear: the clear view's pictures, the game's name in light ink on a ground dark enough.
platform::Bitmap SettingsBackground(bool clear = false);
platform::Bitmap MessagePanel(bool clear = false);
platform::Bitmap Intro(bool clear = false);

// Helpers shared by the pictures.
// A gem: bevelled face with a soft gloss, filling `shape`.
void DrawGem(Canvas& c, const Shape& shape, Rgbf face, double bevel, Vec glint, double glint_r);
// A mask pressed into a surface with its top-left corner at `at`: a light lip below right,
// the mask itself in `ink`.
void Engrave(Canvas& c, const TextMask& m, Vec at, Rgbf ink, Rgbf lip, double lip_opacity = 0.55);

}  // namespace art
