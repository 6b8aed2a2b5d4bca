// SPDX-License-Identifier: GPL-3.0-or-later
// A small floating-point painter: anti-aliased shapes from distance functions, bevels, text,
// at any scale. Every picture is designed in logical pixels (assets/ holds them at scale 1);
// a canvas at scale s has round(size * s) pixels, each shape evaluated at the logical point of
// a pixel's centre ((x + 0.5) / s) with its soft edge one screen pixel wide, and text rendered
// at round(points * s).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/i18n.h"

namespace art {

struct Rgbf {
  double r = 0, g = 0, b = 0;
};

Rgbf Hex(unsigned rrggbb);
Rgbf Mix(Rgbf a, Rgbf b, double t);  // t = 0 gives a, 1 gives b
Rgbf Scale(Rgbf c, double k);
// Lighter toward white for amount > 0, darker toward black for amount < 0.
Rgbf Shade(Rgbf c, double amount);

struct Vec {
  double x = 0, y = 0;
};

// The scale this thread draws at, in twentieths: 20 draws assets/ as committed, 36 draws at
// 1.8. Set for a while by ScaledDrawing.
int DrawingScale();
double ScaleFactor();  // DrawingScale() / 20
// A logical length in screen pixels at the drawing scale: round(v * s).
int Pixels(double logical);
// Draws at n twentieths (n >= 20) on this thread until it goes out of scope.
class ScaledDrawing {
 public:
  explicit ScaledDrawing(int twentieths);
  ~ScaledDrawing();
  ScaledDrawing(const ScaledDrawing&) = delete;
  ScaledDrawing& operator=(const ScaledDrawing&) = delete;

 private:
  int before_;
};
// What a thread other than the main one draws with (its words, its lettering's records), kept
// while it is in scope; without one a thread shares the main one's.
class DrawingThread {
 public:
  DrawingThread();
  ~DrawingThread();
  DrawingThread(const DrawingThread&) = delete;
  DrawingThread& operator=(const DrawingThread&) = delete;
  struct State;

 private:
  std::unique_ptr<State> state_;
  State* before_;
};
// "1", "1.8", "2.35": a scale of whole twentieths, 1 or more, as twentieths; 0 for anything else.
int ParseTwentieths(const std::string& text);

// Signed distance in pixels from a point to a shape's edge: negative inside.
using Shape = std::function<double(double x, double y)>;
// The colour of a shape at a point; d is the signed distance there (so -d is the depth inside).
using Paint = std::function<Rgbf(double x, double y, double d)>;

Shape Polygon(std::vector<Vec> points);
Shape Circle(double cx, double cy, double radius);
Shape Ellipse(double cx, double cy, double rx, double ry);
Shape RoundRect(double x0, double y0, double x1, double y1, double radius);
Shape Capsule(Vec a, Vec b, double radius);
Shape Union(Shape a, Shape b);
Shape Offset(Shape s, double by);  // grows the shape by `by` pixels
Shape Moved(Shape s, double dx, double dy);

// A hexagon with flat top and bottom and points to the left and right, filling the box.
Shape FlatHexagon(double x0, double y0, double x1, double y1, double top_inset);
// A hexagon with points at the top and bottom and vertical sides.
Shape PointyHexagon(double cx, double cy, double half_width, double half_height);

Paint Solid(Rgbf c);
// Light from the upper left on a rim `width` pixels wide along the shape's edge; `slope`
// is how steep the rim is. Inside the rim the paint `inner` shows unchanged.
Paint Bevel(Shape shape, Paint inner, double width, double strength, double slope = 1.2);
// A rounded surface over the shape, full height `radius` pixels inside its edge, lit from
// the upper left with a glossy highlight; a circle of that radius becomes a sphere.
Paint Dome(Shape shape, double radius, Rgbf base, double gloss = 0.8);

// A picture being drawn: width x height logical pixels, round(size * s) screen pixels at the
// drawing scale. Inside DrawInBands only the band's rows are kept.
class Canvas {
 public:
  Canvas(int width, int height, Rgbf fill = {});
  // In screen pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // A screen pixel; (x, y) must lie in the canvas's rows.
  Rgbf& At(int x, int y) { return px_[std::size_t(y - row0_) * width_ + x]; }
  Rgbf At(int x, int y) const { return px_[std::size_t(y - row0_) * width_ + x]; }
  void Blend(int x, int y, Rgbf c, double alpha);
  // Blends c over the screen rows of the logical rows y0 to y1 (a line one logical pixel
  // thick is as many screen rows as the scale gives it, and at least one).
  void BlendRows(double y0, double y1, Rgbf c, double alpha);

  // Fills the shape with its paint; edges are anti-aliased by the distance at the pixel
  // centre, and the colour is averaged over samples x samples points of each pixel. The
  // shape and the paint take logical points; blocks of 16 x 16 pixels that lie wholly
  // outside the shape are skipped.
  void Fill(const Shape& shape, const Paint& paint, int samples = 1, double opacity = 1);
  // Blends a coverage mask of screen pixels (values 0..1, mask_w wide) with its top-left
  // corner at the logical point (x, y), rounded to the screen pixel.
  void Stamp(const std::vector<double>& mask, int mask_w, double x, double y, const Paint& paint,
             double opacity = 1);
  // Blurs a copy of the canvas with a box of radius r logical pixels (used for glows and soft
  // shadows). Not inside DrawInBands.
  Canvas Blurred(double r) const;

  // Rounds to 8 bits per channel. Ordered for reproducible output: no dithering. Inside
  // DrawInBands, the band's rows only.
  platform::Bitmap ToBitmap() const;

 private:
  int width_, height_;
  int row0_, rows_;  // the rows kept: all, or a band's
  double scale_;
  std::vector<Rgbf> px_;
};

// Draws a large picture a band of rows at a time, so that a canvas of the whole never exists:
// draw is called once a band, each time drawing the whole picture into a canvas that keeps
// the band's rows only, and returns its ToBitmap(). The bands are put together into one bitmap.
platform::Bitmap DrawInBands(const std::function<platform::Bitmap()>& draw);

// Text rendered by SDL_ttf as a coverage mask.
struct TextMask {
  int width = 0, height = 0;
  std::vector<double> alpha;
};
// `face` is the file name of a face linked into the program, e.g. "DejaVuSans-Bold.ttf";
// rendered at round(point_size * s), in screen pixels.
TextMask RenderText(const std::string& face, int point_size, const std::string& text);
// The lettering in the language being drawn: the English word itself, or its translation once
// UseWords has given the generator a language's catalog (English to translated).
std::string Word(const char* english);
void UseWords(std::map<std::string, std::string> words);
// Or through translate, for the words UseWords gave none (the game: its open catalog). On this
// thread; an empty function leaves the English.
void UseTranslation(std::function<std::string(const char* english)> translate);
// From now on every word drawn through Word() is blank (a space): the pictures as they lie
// beneath their words, for the tests that measure the words' contrast.
void BlankEveryWord();
// A word of lettering rendered to fit its room: at point_size, or a point smaller at a time
// when the translated word is wider or taller than the room, down to three quarters of the
// size. The size is chosen at scale 1 and scaled; at another scale a point smaller at a time
// again while the word is wider or taller than its room there (hinting is not linear). Every
// call is kept in Letterings(), for the check that every word fits.
TextMask Lettering(const std::string& face, int point_size, const char* english, int room_width,
                   int room_height);
struct LetteringRecord {
  std::string english, word;
  int point_size, used_size;  // as designed, and as chosen at scale 1
  int drawn_size;             // as drawn at the drawing scale, in points on screen
  int ink_width, ink_height, room_width, room_height;  // on screen
  bool fits;  // inside its room, at three quarters of the size or more at scale 1
};
const std::vector<LetteringRecord>& Letterings();
// What drew the lettering so far: the versions of SDL_ttf, FreeType and HarfBuzz, and the
// SHA-256 of every face opened, one line each. Another FreeType may hint glyphs a shade
// apart, so pictures with text are byte-for-byte reproducible only on the same stack.
std::string FontStack();
// Draws text with the box of its ink (not its line) centred on the logical point (cx, cy),
// whole screen pixels only, so glyph stems stay as crisp as the font made them.
void DrawText(Canvas& canvas, const TextMask& text, double cx, double cy, const Paint& paint,
              double opacity = 1);
// Stamps text at the logical point (x, y) over its own shadow, `drop` logical pixels to the
// lower right.
void StampWithShadow(Canvas& canvas, const TextMask& text, double x, double y, const Paint& ink,
                     double drop, const Paint& shadow, double shadow_opacity);
// The extent of the text's ink inside its mask.
struct InkBox {
  int x0, y0, x1, y1;
};
InkBox Ink(const TextMask& text);
// The logical top-left corner, on a whole screen pixel, that centres the text's ink on the
// logical point (cx, cy).
Vec CentredAt(const TextMask& text, double cx, double cy);
// A shape rasterised to a coverage mask of width x height logical pixels, for stamping like
// text.
TextMask ShapeMask(const Shape& shape, int width, int height);

// A sprite for colour-keyed drawing: pixels whose centre (a logical point) is outside `inside`
// become exactly `key`, and any pixel inside that happens to equal the key is nudged, so the
// key never shows in the shape.
platform::Bitmap Keyed(const Canvas& canvas, const std::function<bool(double x, double y)>& inside,
                       platform::Color key);

}  // namespace art
