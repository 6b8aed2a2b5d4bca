// SPDX-License-Identifier: GPL-3.0-or-later
// The preview strip beside the field: the coming pieces, and their scroll after each move.
#include "screen/main_window.h"

namespace {

constexpr int kStripWidth = 60, kStripHeight = 212;
constexpr int kSlotPitch = 80;  // a slot's top lies this far below the one above
// The scroll moves every tile down by one slot in frames of 4 pixels; the last frame
// leaves the tiles one pixel below their resting places.
constexpr std::int32_t kFirstOffset = 1, kOffsetStep = 4, kLastOffset = 81;

}  // namespace

void TForm1::DrawPreviewPiece(std::uint8_t colour, int y) {
  // The canvas clips the tile to the strip; a colour outside 1..7 draws nothing.
  platform::TImage* tile = TilePicture(colour);
  if (!tile) return;
  next3.Canvas().Draw(0, y, tile->Picture());
  platform::Bitmap* strip = ScaledCanvas(next3);
  const platform::Bitmap* drawn = strip ? DrawnPicture(CellFile(colour, false)) : nullptr;
  if (!drawn) return;
  platform::Bitmap sprite = *drawn;
  sprite.Transparent = true;
  strip->Draw(0, ScaledY(next3, y), sprite);
}

void TForm1::DrawPreview() {
  if (program.options.ShowNext) {
    DrawPreviewPiece(Game.queue.ThirdPiece, 0);
    DrawPreviewPiece(Game.queue.NextPiece, kSlotPitch);
  }
  DrawPreviewPiece(Game.queue.CurrentPiece, 2 * kSlotPitch);
}

void TForm1::StartPreviewScroll() {
  ScrollOffset = kFirstOffset;
  if (program.options.Animate && ::SoundOn()) animare.Play();
  Timer2.SetEnabled(true);
}

void TForm1::Timer2Timer() {
  // Without the animation every frame is the last one: the strip jumps at once, and the
  // scroll still takes its 21 ticks.
  const int y = program.options.Animate ? ScrollOffset : kLastOffset;
  next3.Canvas().FillRect({0, 0, kStripWidth, kStripHeight}, platform::Rgb(0x000000));
  if (platform::Bitmap* strip = ScaledCanvas(next3))
    strip->FillRect({0, 0, strip->Width(), strip->Height()}, platform::Rgb(0x000000));
  if (program.options.ShowNext) {
    DrawPreviewPiece(Game.queue.ThirdPiece, y - kSlotPitch);
    DrawPreviewPiece(Game.queue.NextPiece, y);
  }
  DrawPreviewPiece(Game.queue.CurrentPiece, y + kSlotPitch);
  DrawPreviewPiece(Game.queue.PlacedPiece, y + 2 * kSlotPitch);
  ScrollOffset += kOffsetStep;
  if (ScrollOffset == kLastOffset + kOffsetStep) Timer2.SetEnabled(false);
}
