// SPDX-License-Identifier: GPL-3.0-or-later
// The cache files of the pictures drawn at a scale.
#include "media/picture_cache.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "art/sha256.h"
#include "media/assets.h"
#include "platform/i18n.h"
#include "platform/packed.h"
#include "platform/text.h"

namespace media {

namespace {

constexpr std::string_view kMagic = "CALVORIN PICTURES 1\n";
// No picture of the game at any scale a screen has comes near this a side.
constexpr std::uint32_t kLargestSide = 16384;

void Put(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
  Put(out, text.size(), 2);
  out.insert(out.end(), text.begin(), text.end());
}

// Reads the payload from the front as it inflates it, a piece at a time: a picture's rows go
// straight into its bitmap, and the whole payload is never in memory. Once anything is short
// or damaged, every read after fails.
class Reader {
 public:
  // packed: the 8 bytes of the payload's length, then its zlib stream.
  explicit Reader(std::span<const std::uint8_t> packed) {
    if (packed.size() < 8 || inflateInit(&z_) != Z_OK) {
      ok_ = false;
      return;
    }
    started_ = true;
    for (int i = 0; i < 8; ++i) length_ |= std::uint64_t(packed[std::size_t(i)]) << (8 * i);
    // As for the linked files: a larger length is damage, not pictures to allocate for.
    if (length_ > (std::uint64_t(1) << 30)) ok_ = false;
    z_.next_in = const_cast<Bytef*>(packed.data() + 8);
    z_.avail_in = uInt(packed.size() - 8);
  }
  ~Reader() {
    if (started_) inflateEnd(&z_);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // What is left of the length the file gives.
  std::uint64_t Left() const { return length_ - read_; }
  // The next n bytes into to.
  bool Read(std::uint8_t* to, std::size_t n) {
    if (!ok_ || Left() < n) return ok_ = false;
    while (n > 0) {
      // Pieces zlib's counters hold, whatever the size of the picture.
      const uInt piece = uInt(std::min<std::size_t>(n, 1 << 30));
      z_.next_out = to;
      z_.avail_out = piece;
      const int result = inflate(&z_, Z_NO_FLUSH);
      const std::size_t got = piece - z_.avail_out;
      read_ += got;
      to += got;
      n -= got;
      // Short of the length given, or damaged.
      if (n > 0 && (result != Z_OK || (got == 0 && z_.avail_in == 0))) return ok_ = false;
    }
    return true;
  }
  bool Get(std::uint64_t& v, int n) {
    std::uint8_t bytes[8];
    if (!Read(bytes, std::size_t(n))) return false;
    v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint64_t(bytes[i]) << (8 * i);
    return true;
  }
  bool Text(std::string& text) {
    std::uint64_t n = 0;
    if (!Get(n, 2)) return false;
    text.resize(std::size_t(n));
    return Read(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
  }
  // The stream ends at exactly the length given, with the last byte of the file.
  bool AtEnd() {
    if (!ok_ || Left() != 0) return false;
    std::uint8_t spare = 0;
    z_.next_out = &spare;
    z_.avail_out = 1;
    return inflate(&z_, Z_FINISH) == Z_STREAM_END && z_.avail_out == 1 && z_.avail_in == 0;
  }

 private:
  z_stream z_{};
  bool started_ = false;
  std::uint64_t length_ = 0, read_ = 0;
  bool ok_ = true;
};

// A path of UTF-8 text, as the folders are given on every system.
std::filesystem::path Path(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// One line on stderr, in the player's language.
void Say(const char* format, const std::string& value) {
  std::fprintf(stderr, "calvorin: %s\n", platform::Formatted(_(format), value).c_str());
}

std::string ReadFile(const std::string& path, bool& exists) {
  std::ifstream in(Path(path), std::ios::binary);
  exists = bool(in);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

PictureVersion VersionOf(const std::vector<std::string>& names, const std::string& language) {
  std::string all = "calvorin pictures\n" + platform::TextLibraries() + language + "\n";
  for (const std::string& name : names) {
    const auto bytes = AssetCopy(name);
    all += name + " " + std::to_string(bytes.size()) + "\n";
    all.append(bytes.begin(), bytes.end());
  }
  const auto lettering = Asset(language + ".lettering");
  all.append(lettering.begin(), lettering.end());
  const std::string hex = art::Sha256Hex(all);
  PictureVersion version{};
  for (std::size_t i = 0; i < version.size(); ++i)
    version[i] = std::uint8_t(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return version;
}

std::vector<std::uint8_t> EncodePictures(const DrawnPictures& drawn,
                                         const PictureVersion& version) {
  std::vector<std::uint8_t> payload(version.begin(), version.end());
  Put(payload, std::uint64_t(drawn.twentieths), 4);
  PutText(payload, drawn.language);
  PutText(payload, drawn.view);
  Put(payload, drawn.pictures.size(), 4);
  for (const auto& [name, picture] : drawn.pictures) {
    PutText(payload, name);
    Put(payload, std::uint64_t(picture.Width()), 4);
    Put(payload, std::uint64_t(picture.Height()), 4);
    for (int y = 0; y < picture.Height(); ++y) {
      const std::uint8_t* row = picture.ScanLine(y);
      payload.insert(payload.end(), row, row + 3 * picture.Width());
    }
  }
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  Put(out, payload.size(), 8);
  uLongf length = compressBound(uLong(payload.size()));
  const std::size_t head = out.size();
  out.resize(head + length);
  // Level 1: the cache is written on the drawing thread while the game runs; the pictures'
  // flat stretches deflate well at any level.
  if (compress2(out.data() + head, &length, payload.data(), uLong(payload.size()), 1) != Z_OK)
    return {};
  out.resize(head + length);
  return out;
}

Decoded DecodePictures(std::span<const std::uint8_t> bytes, const PictureVersion& version,
                       int twentieths, const std::string& language,
                       const std::vector<std::string>& names, const std::string& view) {
  Decoded result;
  result.problem = CacheProblem::kDamaged;
  if (bytes.size() < kMagic.size() ||
      std::string_view(reinterpret_cast<const char*>(bytes.data()), kMagic.size()) != kMagic)
    return result;
  Reader in(bytes.subspan(kMagic.size()));
  PictureVersion stored{};
  if (!in.Read(stored.data(), stored.size())) return result;
  if (stored != version) {
    result.problem = CacheProblem::kStale;
    return result;
  }
  std::uint64_t scale = 0, count = 0;
  std::string stored_language, stored_view;
  if (!in.Get(scale, 4) || !in.Text(stored_language) || !in.Text(stored_view) || !in.Get(count, 4))
    return result;
  // Another scale, language or view than this file's name says is damage too.
  if (scale != std::uint64_t(twentieths) || stored_language != language || stored_view != view)
    return result;
  // The names in the order a map keeps them.
  const std::map<std::string, int> wanted = [&] {
    std::map<std::string, int> m;
    for (const std::string& n : names) m[n] = 0;
    return m;
  }();
  if (count != wanted.size()) return result;
  DrawnPictures drawn{twentieths, language, view, {}};
  auto next = wanted.begin();
  for (std::uint64_t i = 0; i < count; ++i, ++next) {
    std::string name;
    std::uint64_t w = 0, h = 0;
    if (!in.Text(name) || name != next->first || !in.Get(w, 4) || !in.Get(h, 4) || w == 0 ||
        h == 0 || w > kLargestSide || h > kLargestSide)
      return result;
    // No bitmap larger than what the file says is left: a damaged size allocates nothing.
    if (w * h * 3 > in.Left()) return result;
    platform::Bitmap picture{int(w), int(h)};
    // The rows lie one after another, top first, as the file has them.
    if (!in.Read(picture.ScanLine(0), std::size_t(w * h * 3))) return result;
    picture.TakeChanged();
    drawn.pictures.emplace(name, std::move(picture));
  }
  if (!in.AtEnd()) return result;
  result.drawn = std::move(drawn);
  result.problem = CacheProblem::kNone;
  return result;
}

std::string CacheFile(const std::string& folder, int twentieths, const std::string& language,
                      const std::string& view) {
  // Only the letters a language's name has: the file's name never leaves the folder.
  auto safe = [](const std::string& text) {
    std::string letters;
    for (char c : text)
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') letters += c;
    return letters;
  };
  const std::string name = safe(language), kind = safe(view);
  return folder + "pictures-" + std::to_string(twentieths) + "-" + (name.empty() ? "en" : name) +
         (kind.empty() ? "" : "-" + kind) + ".cache";
}

std::optional<DrawnPictures> LoadCachedPictures(const std::string& folder,
                                                const PictureVersion& version, int twentieths,
                                                const std::string& language,
                                                const std::vector<std::string>& names,
                                                const std::string& view) {
  if (folder.empty()) return std::nullopt;
  const std::string path = CacheFile(folder, twentieths, language, view);
  bool exists = false;
  const std::string text = ReadFile(path, exists);
  if (!exists) return std::nullopt;
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  Decoded decoded = DecodePictures(bytes, version, twentieths, language, names, view);
  // TRANSLATORS: said on stderr when the file of the pictures drawn at a larger scale, kept
  // from an earlier start, cannot be used; %s is the file.
  if (decoded.problem == CacheProblem::kStale)
    Say(N_("%s is of another version of the pictures; drawing them anew"), path);
  else if (decoded.problem != CacheProblem::kNone)
    Say(N_("%s is damaged; drawing the pictures anew"), path);
  return std::move(decoded.drawn);
}

bool SaveCachedPictures(const std::string& folder, const DrawnPictures& drawn,
                        const PictureVersion& version) {
  if (folder.empty()) return false;
  const std::string path = CacheFile(folder, drawn.twentieths, drawn.language, drawn.view);
  const std::string part = path + ".part";
  const std::vector<std::uint8_t> bytes = EncodePictures(drawn, version);
  std::error_code error;
  std::filesystem::create_directories(Path(folder), error);
  bool ok = !bytes.empty();
  if (ok) {
    std::ofstream out(Path(part), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    ok = bool(out);
  }
  if (ok) {
    std::filesystem::rename(Path(part), Path(path), error);
    ok = !error;
  }
  if (!ok) {
    std::filesystem::remove(Path(part), error);
    // TRANSLATORS: said on stderr when the pictures drawn at a larger scale cannot be kept in
    // the cache folder %s, so that every start draws them again.
    Say(N_("cannot keep the drawn pictures in %s; drawing them each run"), folder);
  }
  return ok;
}

}  // namespace media
