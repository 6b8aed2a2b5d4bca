// SPDX-License-Identifier: GPL-3.0-or-later
// The field: 61 hexagonal cells on a 9 x 17 grid with doubled rows, and their pixel
// positions on the board picture.
//
// A slot is (column 1..9, row 1..17). Two cells of one column lie two rows apart and
// neighbouring columns are offset by one row, so a slot is a field cell exactly when
// column + row is even and |column - 5| + 1 <= row <= 17 - |column - 5|.
#pragma once

#include <array>
#include <cstdint>

namespace game {

inline constexpr int kColumns = 9;
inline constexpr int kRows = 17;
inline constexpr int kSlots = kColumns * kRows;

// Cell codes.
inline constexpr std::uint8_t NoCell = 0;       // slot outside the field
inline constexpr std::uint8_t WildTile = 7;     // matches every colour
inline constexpr std::uint8_t EmptyCell = 255;  // free cell of the field

struct Point {
  std::int32_t x = 0, y = 0;
  friend bool operator==(Point, Point) = default;
};

struct Slot {
  int col = 0, row = 0;
  friend bool operator==(Slot, Slot) = default;
};

// Column-major index of slot (col, row): (col - 1) * 17 + (row - 1).
constexpr int SlotIndex(int col, int row) {
  return (col - 1) * kRows + (row - 1);
}

// The field and what lies on it.
struct BoardState {
  std::array<std::uint8_t, kSlots> Board{};     // cell codes
  std::array<std::uint8_t, kSlots> MarkGrid{};  // 255 marks a tile for removal
  std::array<Point, kSlots> CellOrigin{};       // top-left of each slot's 60 x 51 picture

  std::uint8_t& At(int col, int row) { return Board[SlotIndex(col, row)]; }
  std::uint8_t At(int col, int row) const { return Board[SlotIndex(col, row)]; }
  Point Origin(int col, int row) const { return CellOrigin[SlotIndex(col, row)]; }
};

// True when (col, row) is a cell of the hexagonal field.
constexpr bool IsFieldSlot(int col, int row) {
  const int d = col < 5 ? 5 - col : col - 5;
  return col >= 1 && col <= kColumns && (col + row) % 2 == 0 && row >= d + 1 && row <= kRows - d;
}

// True when 1 <= col <= 9 and 1 <= row <= 17: the grid rectangle, not the field.
constexpr bool InsideGrid(int col, int row) {
  return col >= 1 && col <= kColumns && row >= 1 && row <= kRows;
}

}  // namespace game
