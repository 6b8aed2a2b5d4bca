// The option flags and their file.
#include "settings/options.h"

namespace settings {

OptionFlags options;

}  // namespace settings
