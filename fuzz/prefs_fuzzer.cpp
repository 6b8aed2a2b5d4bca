// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the preferences loader takes any text; what it gives saves and loads back the
// same, and a window's place it keeps is one a window may take, on a monitor named as the
// file may name one, and a name is one the name field could have taken.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "records/highscores.h"
#include "records/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const records::Prefs prefs = records::ParsePrefs(text);
  if (prefs.Places.size() > records::kMaxWindowPlaces) std::abort();
  for (const records::WindowPlace& p : prefs.Places) {
    if (p.width < records::kMinWindowWidth || p.height < records::kMinWindowHeight) std::abort();
    if (p.monitor.empty() || p.monitor.size() > records::kMaxMonitorId) std::abort();
    if (prefs.PlaceOn(p.monitor) != &p) std::abort();  // one place a monitor
  }
  if (prefs.OldWidth == 0 && (prefs.OldX || prefs.OldY || prefs.OldHeight)) std::abort();
  if (prefs.LastName.size() > records::kMaxNameLength) std::abort();
  for (const char c : prefs.LastName)
    if (!records::IsLatin1Name(static_cast<unsigned char>(c))) std::abort();
  // An old file's place is read, never written: the round trip drops it.
  records::Prefs without_old = prefs;
  without_old.OldX = without_old.OldY = without_old.OldWidth = without_old.OldHeight = 0;
  if (!(records::ParsePrefs(records::FormatPrefs(prefs)) == without_old)) std::abort();
  return 0;
}
