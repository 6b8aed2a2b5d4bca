// How the rules reach the screen: the one small interface the main window implements.
#pragma once

#include <cstdint>

namespace game {

class View {
 public:
  virtual ~View() = default;
  // Draws the picture of a cell code onto the board picture, its top-left corner at (x, y),
  // leaving out the picture's transparent colour: the tile of a colour 1..7 (its highlight
  // when flash is set), or the empty-cell picture for EmptyCell. Other codes draw nothing.
  virtual void DrawCellPicture(std::uint8_t code, bool flash, int x, int y) = 0;
};

// The screen the rules draw on; set by the main window when it is created.
extern View* view;

}  // namespace game
