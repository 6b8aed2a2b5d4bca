// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes the linked-in BMP pictures.
#include "media/pictures.h"

#include <cstdio>
#include <string>

#include "media/assets.h"
#include "platform/i18n.h"

namespace media {

namespace {

// The lettering of the player's language: LL.lettering, else the language without its country.
std::span<const std::uint8_t> LanguageLettering() {
  const std::string language = platform::CatalogLanguage();
  if (language.empty()) return {};
  // With "pt_BR", "pt_BR.lettering" is tried first, then "pt.lettering"; a name without "_" is
  // kept whole by substr, so the same asset is looked up twice.
  const auto whole = Asset(language + ".lettering");
  return whole.empty() ? Asset(language.substr(0, language.find('_')) + ".lettering") : whole;
}

}  // namespace

void LayLettering(platform::Bitmap& picture, std::string_view file,
                  std::span<const std::uint8_t> lettering) {
  std::size_t at = 0;
  while (at < lettering.size()) {
    // The search starts at the record's first byte, but line_end counts from the start of
    // lettering, as the arithmetic below expects.
    const std::size_t line_end =
        std::string_view(reinterpret_cast<const char*>(lettering.data()), lettering.size())
            .find('\n', at);
    if (line_end == std::string_view::npos) return;
    const std::string line(lettering.begin() + at, lettering.begin() + line_end);
    char name[64];
    int x = 0, y = 0;
    unsigned long length = 0;
    // The newline lies inside the data, so the subtraction cannot wrap: with 100 bytes and the
    // newline at 19, length may be at most 80.
    if (std::sscanf(line.c_str(), "%63s %d %d %lu", name, &x, &y, &length) != 4 ||
        length > lettering.size() - line_end - 1)
      return;
    const auto bytes = lettering.subspan(line_end + 1, length);
    // No stop at a match: a picture may have several patches, laid in file order, and a patch that
    // fails to decode is skipped.
    if (file == name) {
      if (auto patch = platform::LoadBmp(bytes)) {
        patch->Transparent = false;  // every pixel as drawn, the key colour included
        picture.Draw(x, y, *patch);
      }
    }
    at = line_end + 1 + length;
  }
}

platform::Bitmap Picture(std::string_view file) {
  auto bmp = platform::LoadBmp(AssetCopy(file));
  if (!bmp) return platform::Bitmap{};
  LayLettering(*bmp, file, LanguageLettering());
  // *bmp is an lvalue, so without the move the return would copy the bitmap.
  return std::move(*bmp);
}

platform::RgbaPicture WindowIcon() {
  return platform::LoadBmpWithAlpha(Asset("windowicon.bmp")).value_or(platform::RgbaPicture{});
}

void LoadPicture(platform::TImage& image, std::string_view file, bool transparent, int left,
                 int top) {
  image.SetTransparent(transparent);
  platform::Bitmap bmp = Picture(file);
  // The size is read before the bitmap is moved from.
  image.SetBounds(left, top, bmp.Width(), bmp.Height());
  if (!bmp.Empty()) image.SetPicture(std::move(bmp));
}

}  // namespace media
