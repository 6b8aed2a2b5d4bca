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
#include <tuple>
#include <utility>

#include "art/sha256.h"
#include "platform/text.h"

namespace art {

namespace {

// Paints pictures from functions: a Shape gives the signed distance from a logical point to an
// outline, negative inside, and a Paint turns a point and such a distance into a colour.
// Canvas::Fill evaluates both for the pixels of a canvas, Stamp lays masks over them, and ToBitmap
// or Keyed turns the result into 24-bit pixels. The drawing scale and the band are kept per thread
// and read when a canvas or mask is made, so they must be set before. Words, translation and
// lettering records live in the thread's DrawingThread state, or in a shared one without it.
double Clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}

// Projects p onto the line through a and b and holds the foot t to 0..1, so beyond an end the
// distance is to that end. A segment of no length takes t = 0 and measures to the point a.
double SegmentDistance(Vec p, Vec a, Vec b) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  const double wx = p.x - a.x, wy = p.y - a.y;
  const double len2 = vx * vx + vy * vy;
  const double t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0, 1.0) : 0.0;
  const double dx = wx - t * vx, dy = wy - t * vy;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

Rgbf Hex(unsigned rrggbb) {
  return {((rrggbb >> 16) & 255) / 255.0, ((rrggbb >> 8) & 255) / 255.0, (rrggbb & 255) / 255.0};
}

// t is not clamped: 0 gives a, 1 gives b, and a value outside that range runs past them. Callers
// that need a true blend clamp it first, as Blend does.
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
  // For full red (1, 0, 0) and amount 0.5, bright.r is 1.8, so over is 1.8 and the scaling brings
  // red back to 1. The mix toward white is then 0.225 + 0.2 = 0.425, giving (1, 0.425, 0.425).
  // What the hue cannot take up as brightness thus comes out as white.
  const Rgbf bright = Scale(c, 1 + 1.6 * a);
  const double over = std::max({bright.r, bright.g, bright.b, 1.0});
  return Mix(Scale(bright, 1 / over), {1, 1, 1}, 0.45 * a + (over - 1) * 0.25);
}

Shape Polygon(std::vector<Vec> pts) {
  // Each edge's terms worked out once, in the same arithmetic as SegmentDistance, and the
  // nearest edge found by the squared distance: one square root a point, the same result.
  struct Edge {
    double ax, ay, vx, vy, len2;  // from pts[j] to pts[i]
    double bx, by, cx, cy;        // pts[i], and pts[j] - pts[i], for the crossing test
  };
  std::vector<Edge> edges;
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Vec a = pts[j], b = pts[i];
    const double vx = b.x - a.x, vy = b.y - a.y;
    edges.push_back({a.x, a.y, vx, vy, vx * vx + vy * vy, b.x, b.y, a.x - b.x, a.y - b.y});
  }
  return [edges = std::move(edges)](double x, double y) {
    double best = 1e18;
    bool inside = false;
    for (const Edge& e : edges) {
      const double wx = x - e.ax, wy = y - e.ay;
      const double t = e.len2 > 0 ? std::clamp((wx * e.vx + wy * e.vy) / e.len2, 0.0, 1.0) : 0.0;
      const double dx = wx - t * e.vx, dy = wy - t * e.vy;
      best = std::min(best, dx * dx + dy * dy);
      // Even-odd test: each edge crossed by the ray to the right of the point flips the side. The
      // strict comparison at both ends counts a corner shared by two edges once, and skips a level
      // edge, so the division never meets cy = 0.
      if ((e.by > y) != (e.by + e.cy > y) && x < e.cx * (y - e.by) / e.cy + e.bx) inside = !inside;
    }
    const double d = std::sqrt(best);
    return inside ? -d : d;
  };
}

Shape Circle(double cx, double cy, double radius) {
  return [=](double x, double y) {
    const double dx = x - cx, dy = y - cy;
    return std::sqrt(dx * dx + dy * dy) - radius;
  };
}

Shape Ellipse(double cx, double cy, double rx, double ry) {
  // Scaled distance, corrected by the gradient length: exact enough for edges a pixel wide.
  return [=](double x, double y) {
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    const double k = std::sqrt(u * u + v * v);
    const double gu = u / rx, gv = v / ry;
    const double g = std::sqrt(gu * gu + gv * gv);
    // On an axis the result is exact: with rx = 10, ry = 5 and a point 20 to the right of the
    // centre, k = 2 and g = 0.2, giving 10. At the centre the gradient vanishes, so the shorter
    // radius stands in for the depth.
    return g > 0 ? (k - 1) * k / g : -std::min(rx, ry);
  };
}

Shape RoundRect(double x0, double y0, double x1, double y1, double radius) {
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // Half the size of the box left after taking the radius off every side; the distance to that
  // inner box less the radius rounds the corners. For 20 x 10 with radius 3 they are 7 and 2, and
  // the centre gets -2 - 3 = -5, half the height.
  const double hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  return [=](double x, double y) {
    const double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
  };
}

Shape Capsule(Vec a, Vec b, double radius) {
  return [=](double x, double y) { return SegmentDistance({x, y}, a, b) - radius; };
}

// The outline is exact, but where the two shapes overlap the depth is that of the deeper one,
// which can be less than the true depth to the joint outline. Bevels and domes over a union see
// that smaller depth.
Shape Union(Shape a, Shape b) {
  return [=](double x, double y) { return std::min(a(x, y), b(x, y)); };
}

// A positive value grows the shape and a negative one shrinks it: a circle of radius 10 offset by
// 2 is a circle of radius 12.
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

// Lights a rim of the given width along the inside of the outline and leaves the rest to the inner
// paint. The slope of the distance function, taken by central differences, points outward;
// strength sets how far the shade goes and slope how soon tanh levels it off.
Paint Bevel(Shape shape, Paint inner, double width, double strength, double slope) {
  return [=](double x, double y, double d) {
    const Rgbf base = inner(x, y, d);
    const double depth = -d;
    if (depth >= width + 0.5) return base;
    constexpr double e = 0.35;
    double gx = shape(x + e, y) - shape(x - e, y);
    double gy = shape(x, y + e) - shape(x, y - e);
    const double len = std::sqrt(gx * gx + gy * gy);
    if (len <= 0) return base;
    gx /= len;
    gy /= len;
    // Light comes from the upper left; the rim faces outward along the gradient.
    const double facing = (-gx - gy) / std::sqrt(2.0);
    // Full strength down to a depth of width - 0.5, then a fade to nothing at width + 0.5, which
    // is where the early return above takes over without a visible step.
    const double rim = Clamp01(width + 0.5 - depth);
    return Shade(base, rim * strength * std::tanh(slope * facing));
  };
}

Paint Dome(Shape shape, double radius, Rgbf base, double gloss) {
  return [=](double x, double y, double d) {
    // The tilt of the surface: 1 at the outline, where the normal lies flat, and 0 from a depth of
    // radius inward, where it faces the viewer. Halfway in, k is 0.5 and nz about 0.87.
    const double k = 1 - Clamp01(-d / radius);
    constexpr double e = 0.35;
    double gx = shape(x + e, y) - shape(x - e, y);
    double gy = shape(x, y + e) - shape(x, y - e);
    const double len = std::sqrt(gx * gx + gy * gy);
    if (len > 0) {
      gx /= len;
      gy /= len;
    }
    const double nx = gx * k, ny = gy * k, nz = std::sqrt(std::max(0.0, 1 - k * k));
    const double lx = -0.45, ly = -0.6, lz = 0.66;  // already of unit length
    const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
    // The halfway vector between the light and a viewer straight above (0, 0, 1), for the
    // highlight. The bounce below it lifts the side turned to the lower right, away from the
    // light, so that it does not go flat and dark.
    const double hx = lx, hy = ly, hz = lz + 1, hl = std::hypot(hx, hy, hz);
    const double spec = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl), 36);
    const double bounce = std::max(0.0, 0.55 * nx + 0.65 * ny) * 0.35;
    Rgbf c = Scale(base, 0.2 + 0.9 * diffuse + bounce);
    return Mix(c, {1, 1, 1}, Clamp01(spec * gloss));
  };
}

namespace {

// In twentieths: 20 is scale 1 and 25 is 1.25. Whole numbers keep the scale exact and let 20 be
// tested for equality.
thread_local int drawing_scale = 20;

// The rows of a band being drawn (DrawInBands), and the height of the whole picture as its
// canvas found it.
struct Band {
  bool on = false;
  int row0 = 0, rows = 0;
  int whole_height = 0;
};
thread_local Band band;

}  // namespace

// What a thread draws with besides its scale. Held by a DrawingThread on a thread of its own,
// else shared: thread_local objects that need destroying are not, since MinGW's threads may
// free their storage before destroying them.
struct DrawingThread::State {
  std::map<std::string, std::string> words;
  std::function<std::string(const char*)> translate;
  std::vector<LetteringRecord> records;
  bool blank = false;
  // The text of a picture drawn in bands, rendered for its first band and kept for the others.
  std::map<std::tuple<std::string, int, std::string>, TextMask> band_text;
};

namespace {

thread_local DrawingThread::State* thread_state = nullptr;

// The shared state is allocated once and never deleted, so it stays valid while the program shuts
// down. Nothing locks it: when several threads draw at once, at most one may do without a
// DrawingThread.
DrawingThread::State& Current() {
  static DrawingThread::State& shared = *new DrawingThread::State;
  return thread_state ? *thread_state : shared;
}

}  // namespace

// Remembers the state that was current and puts it back on destruction, so these objects can nest,
// provided they end in reverse order and on the thread that made them.
DrawingThread::DrawingThread() : state_(std::make_unique<State>()), before_(thread_state) {
  thread_state = state_.get();
}

DrawingThread::~DrawingThread() {
  thread_state = before_;
}

int DrawingScale() {
  return drawing_scale;
}

double ScaleFactor() {
  return drawing_scale / 20.0;
}

// Rounds to the nearest pixel, halves away from zero: 51 at a scale of 25 twentieths is 63.75 and
// becomes 64.
int Pixels(double logical) {
  return int(std::lround(logical * drawing_scale / 20.0));
}

// Scales below 1 are raised to 1. The former scale returns when the object ends, so nested ones
// must end in reverse order.
ScaledDrawing::ScaledDrawing(int twentieths) : before_(drawing_scale) {
  drawing_scale = std::max(twentieths, 20);
}

ScaledDrawing::~ScaledDrawing() {
  drawing_scale = before_;
}

// Returns the scale in twentieths, or 0 for text that is malformed, below 1 or not a whole number
// of twentieths. "1.25" gives 1 * 20 + 25 * 20 / 100 = 25; "1.33" leaves a remainder of 60 and
// "0.9" comes to 18, so both give 0.
int ParseTwentieths(const std::string& text) {
  // Whole and fraction in decimal digits, no sign: exact, without floating point.
  const std::size_t dot = text.find('.');
  const std::string whole = text.substr(0, dot);
  const std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
  auto digits = [](const std::string& t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() || whole.size() > 3 || !digits(whole) || !digits(fraction) ||
      (dot != std::string::npos && fraction.empty()))
    return 0;
  // value * 20 = whole * 20 + fraction * 20 / 10^digits, which must be whole.
  long long numerator = 0, denominator = 1;
  for (char c : fraction) {
    // Lets seven fraction digits through and refuses an eighth, trailing zeros included, which
    // keeps the products below far from overflow.
    if (denominator > 1000000) return 0;
    numerator = numerator * 10 + (c - '0');
    denominator *= 10;
  }
  if (numerator * 20 % denominator != 0) return 0;
  const long long n = std::stoll(whole) * 20 + numerator * 20 / denominator;
  return n >= 20 ? int(n) : 0;
}

Canvas::Canvas(int width, int height, Rgbf fill)
    : width_(Pixels(width)),
      height_(Pixels(height)),
      row0_(0),
      rows_(height_),
      scale_(ScaleFactor()) {
  // While a band is drawn the canvas keeps its full width and height but stores only the band's
  // rows, and reports the full height back to DrawInBands. A canvas 150 rows high holds 64, 64 and
  // then 22 rows for bands starting at 0, 64 and 128.
  if (band.on) {
    band.whole_height = height_;
    row0_ = std::min(band.row0, height_);
    rows_ = std::clamp(band.rows, 0, height_ - row0_);
  }
  px_.assign(std::size_t(width_) * rows_, fill);
}

// Takes coordinates of the whole picture, not of the band, and drops what falls outside the stored
// rows, so drawing code need not know about bands.
void Canvas::Blend(int x, int y, Rgbf c, double alpha) {
  if (x < 0 || y < row0_ || x >= width_ || y >= row0_ + rows_ || alpha <= 0) return;
  Rgbf& p = At(x, y);
  p = Mix(p, c, Clamp01(alpha));
}

void Canvas::BlendRows(double y0, double y1, Rgbf c, double alpha) {
  const int from = int(std::lround(y0 * scale_));
  // At least one row is painted, however thin the strip is after rounding.
  const int to = std::max(from + 1, int(std::lround(y1 * scale_)));
  for (int y = from; y < to; ++y)
    for (int x = 0; x < width_; ++x) Blend(x, y, c, alpha);
}

void Canvas::Fill(const Shape& shape, const Paint& paint, int samples, double opacity) {
  const double s = scale_, inv = 1 / s;
  constexpr int kBlock = 16;
  const int y_end = row0_ + rows_;
  for (int by = row0_; by < y_end; by += kBlock) {
    const int bh = std::min(kBlock, y_end - by);
    for (int bx = 0; bx < width_; bx += kBlock) {
      const int bw = std::min(kBlock, width_ - bx);
      // A block whose centre lies farther outside than twice its half diagonal has no pixel
      // the shape covers: its distances change by at most a pixel a pixel (twice, for the
      // shapes whose distance is only near the edge exact).
      const double half_diagonal = 0.5 * std::sqrt(double(bw * bw + bh * bh));
      if (shape((bx + 0.5 * bw) * inv, (by + 0.5 * bh) * inv) * s > 0.5 + 2 * half_diagonal)
        continue;
      for (int y = by; y < by + bh; ++y) {
        for (int x = bx; x < bx + bw; ++x) {
          const double lx = (x + 0.5) * inv, ly = (y + 0.5) * inv;
          const double d = shape(lx, ly);
          // Distance in pixels turned into coverage: half on the outline, full from half a pixel
          // inside, none from half a pixel outside. With the test above, a 16 x 16 block is
          // skipped once its centre lies more than about 23.1 pixels outside.
          const double cover = Clamp01(0.5 - d * s);
          if (cover <= 0) continue;
          Rgbf c{};
          if (samples <= 1) {
            c = paint(lx, ly, std::min(d, 0.0));
          } else {
            for (int sy = 0; sy < samples; ++sy) {
              for (int sx = 0; sx < samples; ++sx) {
                const double px = (x + (sx + 0.5) / samples) * inv;
                const double py = (y + (sy + 0.5) / samples) * inv;
                // Only the colour is supersampled; the coverage comes from the pixel's centre.
                // Sample points outside the shape are given distance 0, so an edge pixel is
                // painted as the rim and not as something beyond it.
                const Rgbf p = paint(px, py, std::min(shape(px, py), 0.0));
                c = {c.r + p.r, c.g + p.g, c.b + p.b};
              }
            }
            c = Scale(c, 1.0 / (samples * samples));
          }
          Blend(x, y, c, cover * opacity);
        }
      }
    }
  }
}

// x and y are logical, but the mask is already in screen pixels and is not scaled again, so it
// must have been made at this canvas's scale. The paint gets a fixed distance of -1, since a mask
// carries no depth.
void Canvas::Stamp(const std::vector<double>& mask, int mask_w, double x, double y,
                   const Paint& paint, double opacity) {
  if (mask_w <= 0) return;
  const int px = int(std::lround(x * scale_)), py = int(std::lround(y * scale_));
  const double inv = 1 / scale_;
  const int mask_h = int(mask.size()) / mask_w;
  // Keeps to the mask rows that meet the stored ones: with row0_ = 64 and the mask's top at row
  // 60, it starts at mask row 4. Columns are left to Blend to clip.
  const int from = std::max(0, row0_ - py), to = std::min(mask_h, row0_ + rows_ - py);
  for (int my = from; my < to; ++my)
    for (int mx = 0; mx < mask_w; ++mx) {
      const double a = mask[std::size_t(my) * mask_w + mx];
      if (a > 0)
        Blend(px + mx, py + my, paint((px + mx + 0.5) * inv, (py + my + 0.5) * inv, -1),
              a * opacity);
    }
}

// A box blur in two passes, rows into tmp and then columns into out, so the cost grows with the
// radius and not its square. Each pass averages 2r + 1 pixels, repeating the border pixel past the
// edge, which keeps the edges from darkening. A radius of 0 gives a copy; any positive one blurs
// by at least a pixel.
Canvas Canvas::Blurred(double radius) const {
  const int r = radius > 0 ? std::max(1, int(std::lround(radius * scale_))) : 0;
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
  platform::Bitmap bmp(width_, rows_);
  auto byte = [](double v) { return std::uint8_t(std::lround(Clamp01(v) * 255.0)); };
  for (int y = 0; y < rows_; ++y) {
    std::uint8_t* row = bmp.ScanLine(y);  // blue, green, red
    for (int x = 0; x < width_; ++x) {
      const Rgbf c = At(x, row0_ + y);
      row[3 * x] = byte(c.b);
      row[3 * x + 1] = byte(c.g);
      row[3 * x + 2] = byte(c.r);
    }
  }
  return bmp;
}

// Runs draw once per 64 rows and joins the strips, so that a large picture never needs its whole
// canvas in memory. The draw function must build a Canvas, which is where the full height comes
// from, and must paint the same picture on each run.
platform::Bitmap DrawInBands(const std::function<platform::Bitmap()>& draw) {
  // About 4 MB of canvas a band at 3.6 (2880 pixels of 24 bytes a row).
  constexpr int kRows = 64;
  platform::Bitmap whole;
  const Band outer = band;
  for (int row0 = 0;; row0 += kRows) {
    band = {true, row0, kRows, 0};
    const platform::Bitmap part = draw();
    const int height = band.whole_height;
    // The former band is put back before anything else is done, so the bitmap and copying below
    // work outside the band.
    band = outer;
    if (whole.Empty()) whole = platform::Bitmap(part.Width(), height);
    for (int y = 0; y < part.Height(); ++y)
      std::copy_n(part.ScanLine(y), 3 * part.Width(), whole.ScanLine(row0 + y));
    if (row0 + kRows >= height) break;
  }
  Current().band_text.clear();
  return whole;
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

// Lists the text libraries and then a hash of each face used so far by any thread. The set sorts
// the names and drops repeats, so the order of drawing does not show; faces count only once text
// has been rendered in them.
std::string FontStack() {
  std::string text = platform::TextLibraries();
  const std::lock_guard hold(Used().lock);
  for (const std::string& face : Used().names) {
    const auto bytes = platform::LinkedFace(face);
    text += Sha256Hex(std::string(bytes.begin(), bytes.end())) + "  " + face + "\n";
  }
  return text;
}

namespace {

// At exactly that many points on screen.
TextMask RenderPoints(const std::string& face, int points, const std::string& text) {
  if (band.on) {
    const auto key = std::tuple{face, points, text};
    auto& kept_text = Current().band_text;
    const auto kept = kept_text.find(key);
    if (kept != kept_text.end()) return kept->second;
    // Turned off so that the call below takes the plain path and renders; left on, it would miss
    // the store again and recurse without end.
    band.on = false;
    TextMask m = RenderPoints(face, points, text);
    band.on = true;
    return kept_text[key] = std::move(m);
  }
  {
    const std::lock_guard hold(Used().lock);
    Used().names.insert(face);
  }
  const platform::TextImage image = platform::RenderFaceText(face, points, text);
  if (image.width == 0)
    std::fprintf(stderr, "cannot render \"%s\" in %s\n", text.c_str(), face.c_str());
  TextMask m;
  m.width = image.width;
  m.height = image.height;
  m.alpha.resize(image.coverage.size());
  for (std::size_t i = 0; i < image.coverage.size(); ++i) m.alpha[i] = image.coverage[i] / 255.0;
  return m;
}

}  // namespace

TextMask RenderText(const std::string& face, int point_size, const std::string& text) {
  return RenderPoints(face, Pixels(point_size), text);
}

namespace {

std::map<std::string, std::string>& Words() {
  return Current().words;
}

std::vector<LetteringRecord>& Records() {
  return Current().records;
}

std::function<std::string(const char*)>& Translation() {
  return Current().translate;
}

bool& Blank() {
  return Current().blank;
}

}  // namespace

// The first that applies wins: blanking, the word list, the translation, the English itself. An
// empty entry or translation counts as absent and falls through to the next.
std::string Word(const char* english) {
  if (Blank()) return " ";
  const auto it = Words().find(english);
  if (it != Words().end() && !it->second.empty()) return it->second;
  if (Translation()) {
    std::string word = Translation()(english);
    if (!word.empty()) return word;
  }
  return english;
}

void UseWords(std::map<std::string, std::string> words) {
  Words() = std::move(words);
}

void UseTranslation(std::function<std::string(const char*)> translate) {
  Translation() = std::move(translate);
}

// Nothing here switches this off again; it lasts as long as the current state, and a new
// DrawingThread starts without it.
void BlankEveryWord() {
  Blank() = true;
}

// Finds the largest size whose ink fits the room, going down a point at a time from point_size. It
// settles the size at scale 1 first and then refines it in screen pixels, so a word keeps nearly
// the same proportions at every scale. Text still too large at the smallest size is returned all
// the same, and its record says that it does not fit.
TextMask Lettering(const std::string& face, int point_size, const char* english, int room_width,
                   int room_height) {
  const std::string word = Word(english);
  // Three quarters of the size, rounded up: 10 points may shrink to 33 / 4 = 8.
  const int smallest = (3 * point_size + 3) / 4;
  auto measure = [](const TextMask& m) {
    const InkBox ink = Ink(m);
    return std::pair{ink.x1 - ink.x0 + 1, ink.y1 - ink.y0 + 1};
  };
  int size = point_size;
  TextMask m;
  bool inside = false;
  for (;; --size) {
    m = RenderPoints(face, size, word);
    const auto [width, height] = measure(m);
    inside = width <= room_width && height <= room_height;
    if (inside || size == smallest) break;
  }
  int drawn = size;
  int room_w = room_width, room_h = room_height;
  if (DrawingScale() != 20) {
    // The room on screen, in whole pixels inside it.
    room_w = int(std::floor(room_width * ScaleFactor() + 1e-9));
    room_h = int(std::floor(room_height * ScaleFactor() + 1e-9));
    const int scaled_smallest = (3 * Pixels(size) + 3) / 4;
    for (drawn = Pixels(size);; --drawn) {
      m = RenderPoints(face, drawn, word);
      const auto [width, height] = measure(m);
      if ((width <= room_w && height <= room_h) || drawn <= scaled_smallest) break;
    }
  }
  // A mask without ink measures zero or less, because Ink returns an inverted box, so a blanked
  // word fits at the first try.
  const auto [width, height] = measure(m);
  // A picture drawn in bands letters each word once a band: it counts once.
  if (!band.on || band.row0 == 0)
    Records().push_back({english, word, point_size, size, drawn, width, height, room_w, room_h,
                         width <= room_w && height <= room_h});
  return m;
}

// Refers to the list of the current state: it grows with each further Lettering and ends with the
// DrawingThread that owns it.
const std::vector<LetteringRecord>& Letterings() {
  return Records();
}

// The corners are inclusive, so a width is x1 - x0 + 1. Traces at or below 0.02 do not count: a
// coverage of 5 in 255 is ignored and 6 is ink. Without ink x1 and y1 stay -1.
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

// Uses the same coverage rule as Canvas::Fill, so the mask matches the edge of the shape filled at
// the same scale. It covers the full height even while a band is drawn.
TextMask ShapeMask(const Shape& shape, int width, int height) {
  const double s = ScaleFactor();
  const int w = Pixels(width), h = Pixels(height);
  TextMask m{w, h, std::vector<double>(std::size_t(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      m.alpha[std::size_t(y) * w + x] = Clamp01(0.5 - shape((x + 0.5) / s, (y + 0.5) / s) * s);
  return m;
}

// Centres the ink rather than the mask, whose margins may be uneven, and rounds to whole pixels so
// that Stamp lands exactly there. At scale 1, ink in columns 3 to 10 centred on 30 puts the mask
// at 30 - 7 = 23. A mask without ink is centred by its own size.
Vec CentredAt(const TextMask& text, double cx, double cy) {
  const InkBox ink = Ink(text);
  const double s = ScaleFactor();
  return {std::round(cx * s - (ink.x0 + ink.x1 + 1) / 2.0) / s,
          std::round(cy * s - (ink.y0 + ink.y1 + 1) / 2.0) / s};
}

// The shadow goes down first so that the ink covers it; drop moves it right and down by logical
// units.
void StampWithShadow(Canvas& canvas, const TextMask& text, double x, double y, const Paint& ink,
                     double drop, const Paint& shadow, double shadow_opacity) {
  canvas.Stamp(text.alpha, text.width, x + drop, y + drop, shadow, shadow_opacity);
  canvas.Stamp(text.alpha, text.width, x, y, ink);
}

void DrawText(Canvas& canvas, const TextMask& text, double cx, double cy, const Paint& paint,
              double opacity) {
  const Vec at = CentredAt(text, cx, cy);
  canvas.Stamp(text.alpha, text.width, at.x, at.y, paint, opacity);
}

platform::Bitmap Keyed(const Canvas& canvas, const std::function<bool(double x, double y)>& inside,
                       platform::Color key) {
  platform::Bitmap bmp = canvas.ToBitmap();
  const double s = ScaleFactor();
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) {
      if (!inside((x + 0.5) / s, (y + 0.5) / s)) {
        bmp.SetPixel(x, y, key);
      } else if (bmp.Pixel(x, y) == key) {
        // A pixel inside that happens to equal the key would be left out with the surroundings, so
        // its red moves by one step: 0x540008 becomes 0x550008. Red at 255 steps down instead,
        // since adding would wrap to 0.
        platform::Color c = key;
        c.r = std::uint8_t(c.r < 255 ? c.r + 1 : c.r - 1);
        bmp.SetPixel(x, y, c);
      }
    }
  return bmp;
}

}  // namespace art
