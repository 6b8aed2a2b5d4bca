// SPDX-License-Identifier: GPL-3.0-or-later
// The painter behind every picture: distance-function shapes, bevels, blur and text masks.
#include "art/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "art/sha256.h"
#include "platform/text.h"

namespace art {

namespace {

double Clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}

double SegmentDistance(Vec p, Vec a, Vec b) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  const double wx = p.x - a.x, wy = p.y - a.y;
  const double len2 = vx * vx + vy * vy;
  const double t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(wx - t * vx, wy - t * vy);
}

}  // namespace

Rgbf Hex(unsigned rrggbb) {
  return {((rrggbb >> 16) & 255) / 255.0, ((rrggbb >> 8) & 255) / 255.0, (rrggbb & 255) / 255.0};
}

Rgbf Mix(Rgbf a, Rgbf b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgbf Scale(Rgbf c, double k) {
  return {c.r * k, c.g * k, c.b * k};
}

Rgbf Shade(Rgbf c, double amount) {
  if (amount < 0) return Mix(c, {0, 0, 0}, std::min(-amount, 1.0));
  // Brighten in the colour's own hue first, then toward white, so lit dark reds stay red
  // instead of turning grey.
  const double a = std::min(amount, 1.0);
  const Rgbf bright = Scale(c, 1 + 1.6 * a);
  const double over = std::max({bright.r, bright.g, bright.b, 1.0});
  return Mix(Scale(bright, 1 / over), {1, 1, 1}, 0.45 * a + (over - 1) * 0.25);
}

Shape Polygon(std::vector<Vec> pts) {
  return [pts = std::move(pts)](double x, double y) {
    const Vec p{x, y};
    double best = 1e9;
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      best = std::min(best, SegmentDistance(p, pts[j], pts[i]));
      const Vec a = pts[i], b = pts[j];
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
    }
    return inside ? -best : best;
  };
}

Shape Circle(double cx, double cy, double radius) {
  return [=](double x, double y) { return std::hypot(x - cx, y - cy) - radius; };
}

Shape Ellipse(double cx, double cy, double rx, double ry) {
  // Scaled distance, corrected by the gradient length: exact enough for edges a pixel wide.
  return [=](double x, double y) {
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    const double k = std::hypot(u, v);
    const double g = std::hypot(u / rx, v / ry);
    return g > 0 ? (k - 1) * k / g : -std::min(rx, ry);
  };
}

Shape RoundRect(double x0, double y0, double x1, double y1, double radius) {
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const double hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  return [=](double x, double y) {
    const double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
           radius;
  };
}

Shape Capsule(Vec a, Vec b, double radius) {
  return [=](double x, double y) { return SegmentDistance({x, y}, a, b) - radius; };
}

Shape Union(Shape a, Shape b) {
  return [=](double x, double y) { return std::min(a(x, y), b(x, y)); };
}

Shape Offset(Shape s, double by) {
  return [=](double x, double y) { return s(x, y) - by; };
}

Shape Moved(Shape s, double dx, double dy) {
  return [=](double x, double y) { return s(x - dx, y - dy); };
}

Shape FlatHexagon(double x0, double y0, double x1, double y1, double top_inset) {
  const double my = (y0 + y1) / 2;
  return Polygon({{x0 + top_inset, y0},
                  {x1 - top_inset, y0},
                  {x1, my},
                  {x1 - top_inset, y1},
                  {x0 + top_inset, y1},
                  {x0, my}});
}

Shape PointyHexagon(double cx, double cy, double hw, double hh) {
  return Polygon({{cx, cy - hh},
                  {cx + hw, cy - hh / 2},
                  {cx + hw, cy + hh / 2},
                  {cx, cy + hh},
                  {cx - hw, cy + hh / 2},
                  {cx - hw, cy - hh / 2}});
}

Paint Solid(Rgbf c) {
  return [c](double, double, double) { return c; };
}

Paint Bevel(Shape shape, Paint inner, double width, double strength, double slope) {
  return [=](double x, double y, double d) {
    const Rgbf base = inner(x, y, d);
    const double depth = -d;
    if (depth >= width + 0.5) return base;
    constexpr double e = 0.35;
    double gx = shape(x + e, y) - shape(x - e, y);
    double gy = shape(x, y + e) - shape(x, y - e);
    const double len = std::hypot(gx, gy);
    if (len <= 0) return base;
    gx /= len;
    gy /= len;
    // Light comes from the upper left; the rim faces outward along the gradient.
    const double facing = (-gx - gy) / std::sqrt(2.0);
    const double rim = Clamp01(width + 0.5 - depth);
    return Shade(base, rim * strength * std::tanh(slope * facing));
  };
}

Paint Dome(Shape shape, double radius, Rgbf base, double gloss) {
  return [=](double x, double y, double d) {
    const double k = 1 - Clamp01(-d / radius);
    constexpr double e = 0.35;
    double gx = shape(x + e, y) - shape(x - e, y);
    double gy = shape(x, y + e) - shape(x, y - e);
    const double len = std::hypot(gx, gy);
    if (len > 0) {
      gx /= len;
      gy /= len;
    }
    const double nx = gx * k, ny = gy * k, nz = std::sqrt(std::max(0.0, 1 - k * k));
    const double lx = -0.45, ly = -0.6, lz = 0.66;  // already of unit length
    const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
    const double hx = lx, hy = ly, hz = lz + 1, hl = std::hypot(hx, hy, hz);
    const double spec = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl), 36);
    const double bounce = std::max(0.0, 0.55 * nx + 0.65 * ny) * 0.35;
    Rgbf c = Scale(base, 0.2 + 0.9 * diffuse + bounce);
    return Mix(c, {1, 1, 1}, Clamp01(spec * gloss));
  };
}

Canvas::Canvas(int width, int height, Rgbf fill)
    : width_(width), height_(height), px_(std::size_t(width) * height, fill) {}

void Canvas::Blend(int x, int y, Rgbf c, double alpha) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
  Rgbf& p = At(x, y);
  p = Mix(p, c, Clamp01(alpha));
}

void Canvas::Fill(const Shape& shape, const Paint& paint, int samples, double opacity) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const double d = shape(x + 0.5, y + 0.5);
      const double cover = Clamp01(0.5 - d);
      if (cover <= 0) continue;
      Rgbf c{};
      if (samples <= 1) {
        c = paint(x + 0.5, y + 0.5, std::min(d, 0.0));
      } else {
        for (int sy = 0; sy < samples; ++sy) {
          for (int sx = 0; sx < samples; ++sx) {
            const double px = x + (sx + 0.5) / samples, py = y + (sy + 0.5) / samples;
            const Rgbf s = paint(px, py, std::min(shape(px, py), 0.0));
            c = {c.r + s.r, c.g + s.g, c.b + s.b};
          }
        }
        c = Scale(c, 1.0 / (samples * samples));
      }
      Blend(x, y, c, cover * opacity);
    }
  }
}

void Canvas::Stamp(const std::vector<double>& mask, int mask_w, int x, int y, const Paint& paint,
                   double opacity) {
  const int mask_h = int(mask.size()) / mask_w;
  for (int my = 0; my < mask_h; ++my)
    for (int mx = 0; mx < mask_w; ++mx) {
      const double a = mask[std::size_t(my) * mask_w + mx];
      if (a > 0) Blend(x + mx, y + my, paint(x + mx + 0.5, y + my + 0.5, -1), a * opacity);
    }
}

Canvas Canvas::Blurred(int r) const {
  Canvas tmp = *this, out = *this;
  const double n = 2.0 * r + 1;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Rgbf s{};
      for (int k = -r; k <= r; ++k) {
        const Rgbf p = At(std::clamp(x + k, 0, width_ - 1), y);
        s = {s.r + p.r, s.g + p.g, s.b + p.b};
      }
      tmp.At(x, y) = Scale(s, 1 / n);
    }
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Rgbf s{};
      for (int k = -r; k <= r; ++k) {
        const Rgbf p = tmp.At(x, std::clamp(y + k, 0, height_ - 1));
        s = {s.r + p.r, s.g + p.g, s.b + p.b};
      }
      out.At(x, y) = Scale(s, 1 / n);
    }
  return out;
}

platform::Bitmap Canvas::ToBitmap() const {
  platform::Bitmap bmp(width_, height_);
  auto byte = [](double v) { return std::uint8_t(std::lround(Clamp01(v) * 255.0)); };
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const Rgbf c = At(x, y);
      bmp.SetPixel(x, y, {byte(c.r), byte(c.g), byte(c.b)});
    }
  return bmp;
}

namespace {

// The faces drawn with so far, for FontStack.
struct UsedFaces {
  std::mutex lock;
  std::set<std::string> names;
};
UsedFaces& Used() {
  static UsedFaces used;
  return used;
}

}  // namespace

std::string FontStack() {
  std::string text = platform::TextLibraries();
  const std::lock_guard hold(Used().lock);
  for (const std::string& face : Used().names) {
    const auto bytes = platform::LinkedFace(face);
    text += Sha256Hex(std::string(bytes.begin(), bytes.end())) + "  " + face + "\n";
  }
  return text;
}

TextMask RenderText(const std::string& face, int point_size, const std::string& text) {
  {
    const std::lock_guard hold(Used().lock);
    Used().names.insert(face);
  }
  const platform::TextImage image = platform::RenderFaceText(face, point_size, text);
  if (image.width == 0)
    std::fprintf(stderr, "cannot render \"%s\" in %s\n", text.c_str(), face.c_str());
  TextMask m;
  m.width = image.width;
  m.height = image.height;
  m.alpha.resize(image.coverage.size());
  for (std::size_t i = 0; i < image.coverage.size(); ++i) m.alpha[i] = image.coverage[i] / 255.0;
  return m;
}

namespace {

std::map<std::string, std::string>& Words() {
  static std::map<std::string, std::string> words;
  return words;
}

std::vector<LetteringRecord>& Records() {
  static std::vector<LetteringRecord> records;
  return records;
}

bool& Blank() {
  static bool blank = false;
  return blank;
}

}  // namespace

std::string Word(const char* english) {
  if (Blank()) return " ";
  const auto it = Words().find(english);
  return it == Words().end() || it->second.empty() ? english : it->second;
}

void UseWords(std::map<std::string, std::string> words) {
  Words() = std::move(words);
}

void BlankEveryWord() {
  Blank() = true;
}

TextMask Lettering(const std::string& face, int point_size, const char* english, int room_width,
                   int room_height) {
  const std::string word = Word(english);
  const int smallest = (3 * point_size + 3) / 4;
  for (int size = point_size;; --size) {
    TextMask m = RenderText(face, size, word);
    const InkBox ink = Ink(m);
    const int width = ink.x1 - ink.x0 + 1, height = ink.y1 - ink.y0 + 1;
    const bool inside = width <= room_width && height <= room_height;
    if (inside || size == smallest) {
      Records().push_back(
          {english, word, point_size, size, width, height, room_width, room_height, inside});
      return m;
    }
  }
}

const std::vector<LetteringRecord>& Letterings() {
  return Records();
}

InkBox Ink(const TextMask& t) {
  InkBox b{t.width, t.height, -1, -1};
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x)
      if (t.alpha[std::size_t(y) * t.width + x] > 0.02) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

TextMask ShapeMask(const Shape& shape, int width, int height) {
  TextMask m{width, height, std::vector<double>(std::size_t(width) * height)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      m.alpha[std::size_t(y) * width + x] = Clamp01(0.5 - shape(x + 0.5, y + 0.5));
  return m;
}

Vec CentredAt(const TextMask& text, double cx, double cy) {
  const InkBox ink = Ink(text);
  return {std::round(cx - (ink.x0 + ink.x1 + 1) / 2.0),
          std::round(cy - (ink.y0 + ink.y1 + 1) / 2.0)};
}

void StampWithShadow(Canvas& canvas, const TextMask& text, int x, int y, const Paint& ink, int drop,
                     const Paint& shadow, double shadow_opacity) {
  canvas.Stamp(text.alpha, text.width, x + drop, y + drop, shadow, shadow_opacity);
  canvas.Stamp(text.alpha, text.width, x, y, ink);
}

void DrawText(Canvas& canvas, const TextMask& text, double cx, double cy, const Paint& paint,
              double opacity) {
  const Vec at = CentredAt(text, cx, cy);
  canvas.Stamp(text.alpha, text.width, int(at.x), int(at.y), paint, opacity);
}

platform::Bitmap Keyed(const Canvas& canvas, const std::function<bool(int x, int y)>& inside,
                       platform::Color key) {
  platform::Bitmap bmp = canvas.ToBitmap();
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) {
      if (!inside(x, y)) {
        bmp.SetPixel(x, y, key);
      } else if (bmp.Pixel(x, y) == key) {
        platform::Color c = key;
        c.r = std::uint8_t(c.r < 255 ? c.r + 1 : c.r - 1);
        bmp.SetPixel(x, y, c);
      }
    }
  return bmp;
}

}  // namespace art
