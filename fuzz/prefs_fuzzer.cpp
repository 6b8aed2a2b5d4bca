// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the preferences loader takes any text; what it gives saves and loads back the
// same, and a window's place it keeps is one a window may take.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "records/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const records::Prefs prefs = records::ParsePrefs(text);
  if (prefs.HasWindowPlace() && (prefs.WindowWidth < records::kMinWindowWidth ||
                                 prefs.WindowHeight < records::kMinWindowHeight))
    std::abort();
  if (!prefs.HasWindowPlace() && (prefs.WindowX || prefs.WindowY || prefs.WindowHeight))
    std::abort();
  if (!(records::ParsePrefs(records::FormatPrefs(prefs)) == prefs)) std::abort();
  return 0;
}
