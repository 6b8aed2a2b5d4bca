// The high-score table and its file.
#include "settings/highscores.h"

namespace settings {

HighScoreTable highscores;

}  // namespace settings
