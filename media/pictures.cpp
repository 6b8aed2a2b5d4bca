// Decodes the linked-in BMP pictures.
#include "media/pictures.h"

#include "media/assets.h"

namespace media {

platform::Bitmap Picture(std::string_view file) {
  auto bmp = platform::LoadBmp(Asset(file));
  return bmp ? std::move(*bmp) : platform::Bitmap{};
}

}  // namespace media
