// The preferences file beside the options file.
#include "records/prefs.h"

#include <cstdint>
#include <span>

#include "records/record_file.h"

namespace records {

namespace {

// Far more than the file ever holds: a file larger than this is read only this far.
constexpr std::size_t kMaxPrefsBytes = 4096;

}  // namespace

Prefs ParsePrefs(std::string_view text) {
  Prefs prefs;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "clear_view=1") prefs.ClearView = true;
    if (line == "clear_view=0") prefs.ClearView = false;
  }
  return prefs;
}

std::string FormatPrefs(const Prefs& prefs) {
  return std::string("clear_view=") + (prefs.ClearView ? "1" : "0") + "\n";
}

Prefs LoadPrefs(const std::string& dir) {
  const FileHead head = ReadFileHead(dir + kPrefsFile, kMaxPrefsBytes);
  if (head.status != FileHead::Status::Ok) return Prefs{};
  return ParsePrefs(
      std::string_view(reinterpret_cast<const char*>(head.bytes.data()), head.bytes.size()));
}

bool SavePrefs(const Prefs& prefs, const std::string& dir, std::string* error) {
  const std::string text = FormatPrefs(prefs);
  return WriteFileAtomically(
      dir + kPrefsFile, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
      error);
}

}  // namespace records
