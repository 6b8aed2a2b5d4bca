// Runs of three or more like tiles along the field's three axes: find, flash, remove.
#pragma once

namespace game {

// Rewrites MarkGrid from Board: 255 on every cell of a run of three or more cells of one
// axis line that all match one colour (the wild tile matches every colour).
void FindLines();
// Flashes the marked tiles, removes them, sets ClearedCount and adds it to Score. Always
// pauses 100 ms; 130 ms more when something went and sound is on.
void ClearMarked();

}  // namespace game
