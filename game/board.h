// The field: 61 hexagonal cells on a 9 x 17 grid with doubled rows, their pixel positions
// on the board picture, and the hit test of a click.
//
// A slot is (column 1..9, row 1..17). Two cells of one column lie two rows apart and
// neighbouring columns are offset by one row, so a slot is a field cell exactly when
// column + row is even and |column - 5| + 1 <= row <= 17 - |column - 5|.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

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

// The field and what lies on it. One program-wide instance, `board`.
struct BoardState {
  std::array<std::uint8_t, kSlots> Board{};     // cell codes
  std::array<std::uint8_t, kSlots> MarkGrid{};  // 255 marks a tile for removal
  std::array<Point, kSlots> CellOrigin{};       // top-left of each slot's 60 x 51 picture

  std::uint8_t& At(int col, int row) { return Board[SlotIndex(col, row)]; }
  std::uint8_t At(int col, int row) const { return Board[SlotIndex(col, row)]; }
  Point Origin(int col, int row) const { return CellOrigin[SlotIndex(col, row)]; }
};

extern BoardState board;

// True when (col, row) is a cell of the hexagonal field.
constexpr bool IsFieldSlot(int col, int row) {
  const int d = col < 5 ? 5 - col : col - 5;
  return col >= 1 && col <= kColumns && (col + row) % 2 == 0 && row >= d + 1 && row <= kRows - d;
}

// Every slot outside the field becomes NoCell, every field cell EmptyCell. Draws nothing.
void ResetBoard();
// Fills CellOrigin: x = 51 * col + 234, y = 29 * row + 15, for all 153 slots.
void FillCellOrigin();
// True when 1 <= col <= 9 and 1 <= row <= 17: the grid rectangle, not the field.
bool InsideGrid(int col, int row);
// True when no cell is free.
bool BoardFull();
// Draws the empty-cell picture at every slot that is not NoCell, column by column.
void DrawEmptyBoard();
// The free cell whose picture's middle (origin + (30, 25)) lies within 28 pixels of the
// board-picture position (X, Y); none on an occupied cell, between cells or off the field.
std::optional<Slot> FreeCellAt(int X, int Y);

}  // namespace game
