// SPDX-License-Identifier: GPL-3.0-or-later
// Text through SDL_ttf: one cached face per size and weight, blended onto 24-bit bitmaps.
#include "platform/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/packed.h"

namespace platform {

namespace {

constexpr std::string_view kBoldFace = "DejaVuSans-Bold.ttf";
constexpr std::string_view kRegularFace = "DejaVuSans.ttf";

}  // namespace

// The faces linked in by cmake/embed_fonts.cmake, deflated.
extern "C" const LinkedFile calvorin_font_table[];

std::span<const std::uint8_t> LinkedFace(std::string_view name) {
  return Unpacked(calvorin_font_table, name);
}

namespace {

// Faces stay open for the whole run: labels are redrawn often and opening is slow. The
// program closes them on its way out (CloseFaces). The cache is never destroyed, so no
// destructor runs during exit(), when SDL may already be shut down, and a process that ends
// without CloseFaces (a test) still holds its faces rather than leaking them.
// The pictures are drawn on a thread of their own beside the labels: one lock serves every
// use of SDL_ttf and of the faces.
struct Faces {
  std::mutex lock;
  bool ready = false;
  std::map<std::pair<std::string, int>, TTF_Font*> open;
};
Faces& faces = *new Faces;

TTF_Font* NamedFace(std::string_view name, int point_size) {
  if (!faces.ready) faces.ready = TTF_Init() == 0;
  if (!faces.ready || point_size <= 0) return nullptr;
  auto [it, added] = faces.open.try_emplace({std::string(name), point_size}, nullptr);
  if (added) {
    const auto bytes = LinkedFace(name);
    SDL_RWops* rw = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (rw) it->second = TTF_OpenFontRW(rw, 1, point_size);  // closes rw when the face closes
  }
  return it->second;
}

TTF_Font* Face(const TFont& font) {
  TTF_Font* face = NamedFace(font.bold ? kBoldFace : kRegularFace, font.height);
  if (face) TTF_SetFontStyle(face, font.underline ? TTF_STYLE_UNDERLINE : 0);
  return face;
}

TextImage Render(TTF_Font* face, const std::string& utf8) {
  TextImage out;
  if (!face || utf8.empty()) return out;
  SDL_Surface* text = TTF_RenderUTF8_Blended(face, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!text) return out;
  if (text->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(text);
    if (!argb) return out;
    text = argb;
  }
  out.width = text->w;
  out.height = text->h;
  out.coverage.resize(std::size_t(text->w) * text->h);
  for (int y = 0; y < text->h; ++y) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(text->pixels) + std::size_t(y) * text->pitch);
    for (int x = 0; x < text->w; ++x)
      out.coverage[std::size_t(y) * text->w + x] = std::uint8_t(src[x] >> 24);
  }
  SDL_FreeSurface(text);
  return out;
}

}  // namespace

void CloseFaces() {
  const std::lock_guard hold(faces.lock);
  for (auto& [key, face] : faces.open)
    if (face) TTF_CloseFont(face);
  faces.open.clear();
  if (faces.ready) TTF_Quit();
  faces.ready = false;
}

int TextWidth(const std::string& utf8, const TFont& font) {
  const std::lock_guard hold(faces.lock);
  TTF_Font* face = Face(font);
  int w = 0, h = 0;
  if (!face || utf8.empty() || TTF_SizeUTF8(face, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

TextImage RenderText(const std::string& utf8, const TFont& font) {
  const std::lock_guard hold(faces.lock);
  return Render(Face(font), utf8);
}

std::string TextLibraries() {
  // FreeType's version is known once SDL_ttf has started it.
  const std::lock_guard hold(faces.lock);
  if (!faces.ready) faces.ready = TTF_Init() == 0;
  auto version = [](const char* name, int major, int minor, int patch) {
    return std::string(name) + " " + std::to_string(major) + "." + std::to_string(minor) + "." +
           std::to_string(patch) + "\n";
  };
  const SDL_version* ttf = TTF_Linked_Version();
  std::string text = version("SDL_ttf", ttf->major, ttf->minor, ttf->patch);
  int major = 0, minor = 0, patch = 0;
  TTF_GetFreeTypeVersion(&major, &minor, &patch);
  text += version("FreeType", major, minor, patch);
  TTF_GetHarfBuzzVersion(&major, &minor, &patch);
  text += version("HarfBuzz", major, minor, patch);
  return text;
}

TextImage RenderFaceText(std::string_view face, int point_size, const std::string& utf8) {
  const std::lock_guard hold(faces.lock);
  TTF_Font* named = NamedFace(face, point_size);
  if (named) TTF_SetFontStyle(named, TTF_STYLE_NORMAL);  // a label may have underlined it
  return Render(named, utf8);
}

void DrawText(Bitmap& target, Rect box, const TextImage& text, Color color, TAlignment alignment) {
  DrawText(target, box, text, color, alignment, box);
}

void DrawText(Bitmap& target, Rect box, const TextImage& text, Color color, TAlignment alignment,
              Rect clip) {
  if (text.coverage.empty()) return;
  int x0 = box.x;
  if (alignment == TAlignment::Center) x0 = box.x + (box.w - text.width) / 2;
  if (alignment == TAlignment::Right) x0 = box.x + box.w - text.width;
  const Rect area = Intersect(Intersect(box, clip), {0, 0, target.Width(), target.Height()});
  const int clip_x0 = area.x, clip_x1 = area.x + area.w;
  const int clip_y0 = area.y, clip_y1 = area.y + area.h;

  for (int sy = 0; sy < text.height; ++sy) {
    const int y = box.y + sy;
    if (y < clip_y0 || y >= clip_y1) continue;
    const std::uint8_t* cov = text.coverage.data() + std::size_t(sy) * text.width;
    std::uint8_t* row = nullptr;
    for (int sx = 0; sx < text.width; ++sx) {
      const int x = x0 + sx;
      const unsigned a = cov[sx];
      if (x < clip_x0 || x >= clip_x1 || a == 0) continue;
      if (!row) row = target.ScanLine(y);
      std::uint8_t* p = row + x * 3;
      p[0] = std::uint8_t((color.b * a + p[0] * (255 - a) + 127) / 255);
      p[1] = std::uint8_t((color.g * a + p[1] * (255 - a) + 127) / 255);
      p[2] = std::uint8_t((color.r * a + p[2] * (255 - a) + 127) / 255);
    }
  }
}

void DrawText(Bitmap& target, Rect box, const std::string& utf8, const TFont& font,
              TAlignment alignment) {
  DrawText(target, box, RenderText(utf8, font), font.color, alignment);
}

TFont ScaledToFit(const std::string& utf8, TFont font, Scale scale, int room) {
  TFont scaled = Scaled(font, scale);
  if (scale.IsOne() || TextWidth(utf8, font) > room) return scaled;
  const int width = scale.Edge(room);
  while (scaled.height > font.height && TextWidth(utf8, scaled) > width) --scaled.height;
  return scaled;
}

}  // namespace platform
