// Decodes the linked-in BMP pictures.
#include "media/pictures.h"

#include "media/assets.h"

namespace media {

platform::Bitmap Picture(std::string_view file) {
  auto bmp = platform::LoadBmp(Asset(file));
  return bmp ? std::move(*bmp) : platform::Bitmap{};
}

void LoadPicture(platform::TImage& image, std::string_view file, bool transparent, int left,
                 int top) {
  image.SetTransparent(transparent);
  platform::Bitmap bmp = Picture(file);
  image.SetBounds(left, top, bmp.Width(), bmp.Height());
  if (!bmp.Empty()) image.SetPicture(std::move(bmp));
}

}  // namespace media
