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

// Reads from the front of the payload; once anything is short, every read after fails.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Get(std::uint64_t& v, int n) {
    if (!ok_ || bytes_.size() - at_ < std::size_t(n)) return ok_ = false;
    v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint64_t(bytes_[at_ + i]) << (8 * i);
    at_ += std::size_t(n);
    return true;
  }
  bool Text(std::string& text) {
    std::uint64_t n = 0;
    if (!Get(n, 2) || bytes_.size() - at_ < n) return ok_ = false;
    text.assign(bytes_.begin() + std::ptrdiff_t(at_), bytes_.begin() + std::ptrdiff_t(at_ + n));
    at_ += std::size_t(n);
    return true;
  }
  std::span<const std::uint8_t> Take(std::size_t n) {
    if (!ok_ || bytes_.size() - at_ < n) {
      ok_ = false;
      return {};
    }
    const auto part = bytes_.subspan(at_, n);
    at_ += n;
    return part;
  }
  bool AtEnd() const { return ok_ && at_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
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
  std::vector<std::uint8_t> payload;
  if (!platform::Inflate(bytes.subspan(kMagic.size()), payload)) return result;
  Reader in(payload);
  const auto stored = in.Take(version.size());
  if (stored.size() != version.size()) return result;
  if (!std::equal(stored.begin(), stored.end(), version.begin())) {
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
    const auto rows = in.Take(std::size_t(w * h * 3));
    if (rows.empty()) return result;
    platform::Bitmap picture{int(w), int(h)};
    for (std::uint64_t y = 0; y < h; ++y)
      std::copy_n(rows.begin() + std::ptrdiff_t(y * w * 3), w * 3, picture.ScanLine(int(y)));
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
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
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
