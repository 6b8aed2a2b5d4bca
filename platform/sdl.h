// The real backend: windows, input and the clock of SDL2.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {

// Opens the display. On failure (no display, SDL cannot start) gives nothing and says why.
std::unique_ptr<Backend> CreateSdlBackend(std::string& error);

}  // namespace platform
