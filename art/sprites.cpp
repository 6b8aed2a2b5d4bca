// SPDX-License-Identifier: GPL-3.0-or-later
// The small pictures: tiles, empty cell, highlights, digits, buttons, the option mark, the icon.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/pictures.h"

namespace art {

namespace {

constexpr int kCellW = 60, kCellH = 51;
// What lies around a cell on the field; edge pixels fade toward it.
const Rgbf kFieldBlack = Hex(0x080000);
const Rgbf kEmptyRed = Hex(0x1F0000);
const Rgbf kSpotRed = Hex(0x4D0000);

// A six-spoke star: three lines crossing at (cx, cy).
Shape Asterisk(double cx, double cy, double half_len, double thickness) {
  Shape s;
  for (int i = 0; i < 3; ++i) {
    const double a = i * std::numbers::pi / 3;
    const double dx = std::cos(a) * half_len, dy = std::sin(a) * half_len;
    Shape line = Capsule({cx - dx, cy - dy}, {cx + dx, cy + dy}, thickness);
    s = s ? Union(s, line) : line;
  }
  return s;
}

// The clear view's symbol of colours 1..6, centred on (cx, cy), r its half size: each differs
// from the others in outline, not only in colour, so that the tiles stay apart in grey.
Shape ColourSymbol(int colour, double cx, double cy, double r) {
  const double t = r * 0.28;  // stroke
  switch (colour) {
    case 1:  // a ring
      return [=](double x, double y) { return std::abs(std::hypot(x - cx, y - cy) - r * 0.8) - t; };
    case 2:  // a triangle, point up
      return Polygon(
          {{cx, cy - r * 1.1}, {cx + r * 1.1, cy + r * 0.8}, {cx - r * 1.1, cy + r * 0.8}});
    case 3:  // a square
      return Polygon({{cx - r * 0.75, cy - r * 0.75},
                      {cx + r * 0.75, cy - r * 0.75},
                      {cx + r * 0.75, cy + r * 0.75},
                      {cx - r * 0.75, cy + r * 0.75}});
    case 4:  // a plus
      return Union(Capsule({cx - r, cy}, {cx + r, cy}, t), Capsule({cx, cy - r}, {cx, cy + r}, t));
    case 5:  // one broad bar across
      return RoundRect(cx - r, cy - r * 0.35, cx + r, cy + r * 0.35, 1);
    default:  // two bars upright
      return Union(RoundRect(cx - r * 0.75, cy - r, cx - r * 0.2, cy + r, 1),
                   RoundRect(cx + r * 0.2, cy - r, cx + r * 0.75, cy + r, 1));
  }
}

// The dark hexagon of a free cell, slightly sunk: its rim shades like a hollow.
void DrawHollowCell(Canvas& c) {
  const Shape cell = CellShape();
  c.Fill(
      cell,
      [cell](double x, double y, double d) {
        Rgbf base = kEmptyRed;
        if (-d < 1.2) base = Hex(0x140000);
        return Bevel(cell, Solid(base), 2.5, -0.18)(x, y, d);
      },
      3);
}

// A gem centred on the cell, for the highlights: a soft halo, then the small gem; with
// symbol, the clear view's symbol of colours 1..6 on it.
void DrawSmallGem(Canvas& c, int colour, bool symbol = false) {
  const Rgbf face = TileColour(colour);
  for (int i = 0; i < 5; ++i) c.Fill(Circle(30, 25.5, 23 - 2.5 * i), Solid(face), 1, 0.05);
  const Shape gem =
      Polygon({{22, 12.5}, {38, 12.5}, {45, 25.5}, {38, 38.5}, {22, 38.5}, {15, 25.5}});
  DrawGem(c, gem, face, 3, {25, 18}, 5);
  if (colour == 7)
    Engrave(c, ShapeMask(Asterisk(30, 25.5, 7, 0.65), kCellW, kCellH), {0, 0}, Hex(0x2A2A2A),
            Hex(0xE8E8E8), 0.45);
  else if (symbol)
    Engrave(c, ShapeMask(ColourSymbol(colour, 30, 25.5, 7), kCellW, kCellH), {0, 0}, Hex(0x141414),
            Hex(0xF0F0F0), 0.45);
}

// Points of the seven segments a..g of a digit glyph, as (from, to) centre lines.
struct Segment {
  Vec from, to;
};

Shape SegmentShape(Segment s, double dx) {
  constexpr double h = 1.0;  // half the stroke
  const Vec a{s.from.x + dx, s.from.y}, b{s.to.x + dx, s.to.y};
  if (a.y == b.y)
    return Polygon(
        {a, {a.x + h, a.y - h}, {b.x - h, b.y - h}, b, {b.x - h, b.y + h}, {a.x + h, a.y + h}});
  return Polygon(
      {a, {a.x + h, a.y + h}, {b.x + h, b.y - h}, b, {b.x - h, b.y - h}, {a.x - h, a.y + h}});
}

Shape DigitShape(int digit, double dx) {
  // Left strokes cover columns 1-2, right ones 10-11, rows 0-1, 7-8 and 15-16; the shadow
  // falls into column 12 and row 17, and column 0 stays black.
  constexpr double l = 2, r = 11, t = 1, m = 8, b = 16, gap = 0.55;
  const Segment seg[7] = {
      {{l + gap, t}, {r - gap, t}},  // a
      {{r, t + gap}, {r, m - gap}},  // b
      {{r, m + gap}, {r, b - gap}},  // c
      {{l + gap, b}, {r - gap, b}},  // d
      {{l, m + gap}, {l, b - gap}},  // e
      {{l, t + gap}, {l, m - gap}},  // f
      {{l + gap, m}, {r - gap, m}},  // g
  };
  static const char* const kLit[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                       "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
  Shape s;
  for (const char* p = kLit[digit]; *p; ++p) {
    Shape one = SegmentShape(seg[*p - 'a'], dx);
    s = s ? Union(s, one) : one;
  }
  return s;
}

Rgbf ButtonRed() {
  return Hex(0xD0161C);
}

Shape SymbolShape(Symbol symbol) {
  switch (symbol) {
    case Symbol::kPlay:
      return Offset(Polygon({{17.5, 13.5}, {32, 22}, {17.5, 30.5}}), 0.6);
    case Symbol::kExit:
      return Union(Capsule({15.5, 15.5}, {28.5, 28.5}, 2.4),
                   Capsule({28.5, 15.5}, {15.5, 28.5}, 2.4));
    default:
      return {};
  }
}

// The room of a word on a round button: inside the dark face of the clear view's buttons,
// 34 pixels across; a word of one line, 10 pixels high, reaches 32 wide inside it (Turkish
// "Hayır").
constexpr int kWordRoom = 32, kWordHeight = 15;

TextMask SymbolMask(Symbol symbol) {
  switch (symbol) {
    case Symbol::kHelp:
      return RenderText("DejaVuSans-Bold.ttf", 25, "?");
    case Symbol::kTune:
      return RenderText("DejaVuSans-Bold.ttf", 30, "~");
    // TRANSLATORS: the words on the message panel's round buttons, about 30 pixels wide.
    case Symbol::kOk:
      return Lettering("DejaVuSans-Bold.ttf", 14, N_("OK"), kWordRoom, kWordHeight);
    case Symbol::kYes:
      return Lettering("DejaVuSans-Bold.ttf", 12, N_("Yes"), kWordRoom, kWordHeight);
    case Symbol::kNo:
      return Lettering("DejaVuSans-Bold.ttf", 14, N_("No"), kWordRoom, kWordHeight);
    default:
      return ShapeMask(SymbolShape(symbol), 44, 44);
  }
}

}  // namespace

Shape CellShape() {
  return Polygon({{14, 0}, {46, 0}, {60, 25.5}, {46, 51}, {15, 51}, {0, 25.5}});
}

bool InCell(int x, int y) {
  return InCellAt(x + 0.5, y + 0.5);
}

bool InCellAt(double x, double y) {
  return CellShape()(x, y) <= 0;
}

Rgbf TileColour(int colour) {
  static const unsigned kFaces[7] = {0x7C7FEA, 0x00B6BA, 0x3AE853, 0xC823C4,
                                     0xD61C1E, 0xD3CF33, 0xA5A5A5};
  return Hex(kFaces[colour - 1]);
}

void DrawGem(Canvas& c, const Shape& shape, Rgbf face, double bevel, Vec glint, double glint_r) {
  Paint surface = [=](double x, double y, double d) {
    const double t = std::min(std::hypot(x - glint.x, y - glint.y) / (4 * glint_r), 1.0);
    Rgbf col = Shade(face, 0.20 * (1 - t) * (1 - t) - 0.16 * t * t);
    if (-d < 0.9) col = Shade(col, -0.45);  // a dark seam where the gem meets its setting
    return col;
  };
  c.Fill(shape, Bevel(shape, surface, bevel, 0.5), 3);
  for (int i = 0; i < 3; ++i)
    c.Fill(Ellipse(glint.x, glint.y, glint_r * (1 - 0.25 * i), glint_r * (0.5 - 0.12 * i)),
           Solid({1, 1, 1}), 2, 0.16);
}

void Engrave(Canvas& c, const TextMask& m, Vec at, Rgbf ink, Rgbf lip, double lip_opacity) {
  StampWithShadow(c, m, at.x, at.y, Solid(ink), 1, Solid(lip), lip_opacity);
}

platform::Bitmap Tile(int colour, bool symbol) {
  Canvas c(kCellW, kCellH, kFieldBlack);
  DrawGem(c, CellShape(), TileColour(colour), 6, {22, 13}, 10);
  if (colour == 7)
    Engrave(c, ShapeMask(Asterisk(30, 25.5, 12.5, 1.1), kCellW, kCellH), {0, 0}, Hex(0x2A2A2A),
            Hex(0xE4E4E4), 0.5);
  else if (symbol)
    Engrave(c, ShapeMask(ColourSymbol(colour, 30, 25.5, 11), kCellW, kCellH), {0, 0}, Hex(0x141414),
            Hex(0xF0F0F0), 0.5);
  return Keyed(c, InCellAt, kBlackKey);
}

platform::Bitmap EmptyCell() {
  Canvas c(kCellW, kCellH, kFieldBlack);
  DrawHollowCell(c);
  c.Fill(
      Circle(30, 25.5, 12.5),
      [](double x, double y, double d) {
        // Deepest at the upper left, as a dimple lit from there would be.
        const double t = std::clamp(((x - 30) + (y - 25.5)) / 25 + 0.5, 0.0, 1.0);
        Rgbf col = Mix(Hex(0x420000), Hex(0x520202), t);
        return -d > 4 ? Mix(col, kSpotRed, 0.7) : col;
      },
      2);
  return Keyed(c, InCellAt, kBlackKey);
}

platform::Bitmap Flash(int colour, bool symbol) {
  Canvas c(kCellW, kCellH, kFieldBlack);
  DrawHollowCell(c);
  DrawSmallGem(c, colour, symbol);
  return Keyed(c, InCellAt, kBlackKey);
}

platform::Bitmap CellCursor() {
  // A bright band along the cell's rim with a dark seam inside it, so that it stands out on
  // the pale tiles as well as on the dark field; the middle stays clear to show the cell.
  constexpr double kBright = 3, kSeam = 4.5;
  const Shape cell = CellShape();
  auto band = [cell](double from, double to) -> Shape {
    return [cell, from, to](double x, double y) {
      const double d = cell(x, y);
      return std::max(d + from, -d - to);
    };
  };
  Canvas c(kCellW, kCellH, kFieldBlack);
  c.Fill(band(kBright, kSeam), Solid(Hex(0x1A0A00)), 3);
  c.Fill(band(0, kBright), Solid(Hex(0xFFF4B0)), 3);
  return Keyed(
      c,
      [cell](double x, double y) {
        const double d = cell(x, y);
        return d <= 0 && d >= -kSeam;
      },
      kBlackKey);
}

platform::Bitmap FocusRing() {
  // The cursor's colours, round: a bright band with a dark seam inside, just clear of the
  // button it rings.
  constexpr int kSize = 52;
  constexpr double kMiddle = kSize / 2.0, kOuter = 25.5, kBright = 3, kSeam = 4.5;
  auto band = [](double from, double to) -> Shape {
    return [from, to](double x, double y) {
      const double d = std::hypot(x - kMiddle, y - kMiddle) - kOuter;
      return std::max(d + from, -d - to);
    };
  };
  Canvas c(kSize, kSize, kFieldBlack);
  c.Fill(band(kBright, kSeam), Solid(Hex(0x1A0A00)), 3);
  c.Fill(band(0, kBright), Solid(Hex(0xFFF4B0)), 3);
  return Keyed(
      c,
      [](double x, double y) {
        const double d = std::hypot(x - kMiddle, y - kMiddle) - kOuter;
        return d <= 0 && d >= -kSeam;
      },
      kBlackKey);
}

platform::Bitmap DigitStrip(bool clear) {
  Canvas c(130, 18);
  for (int d = 0; d < 10; ++d) {
    const Shape glyph = DigitShape(d, 13.0 * d);
    c.Fill(Moved(glyph, 1, 1), Solid(Hex(0x191919)));
    // The clear view's orange is lighter: about 10 : 1 on the slots, where the plain one is 4.5.
    c.Fill(glyph, Solid(clear ? Hex(0xFF9A50) : Hex(0xC94E16)));
  }
  platform::Bitmap bmp = c.ToBitmap();
  // The first column of every glyph is black, whatever the edge smoothing left there: its
  // first logical column, as many screen columns as the scale gives it.
  for (int d = 0; d < 10; ++d)
    for (int x = Pixels(13 * d); x < std::max(Pixels(13 * d + 1), Pixels(13 * d) + 1); ++x)
      for (int y = 0; y < bmp.Height(); ++y) bmp.SetPixel(x, y, kBlackKey);
  return bmp;
}

platform::Bitmap RoundButton(Symbol symbol) {
  const bool on_panel = symbol == Symbol::kOk || symbol == Symbol::kYes || symbol == Symbol::kNo;
  const platform::Color key = on_panel ? kPanelKey : kButtonKey;
  Canvas c(44, 44, on_panel ? Hex(0x6A0202) : Hex(0x2E0305));
  const Shape ball = Circle(22, 22, 20.5);
  c.Fill(ball, Dome(ball, 20.5, ButtonRed()), 3);
  const TextMask m = SymbolMask(symbol);
  const Vec at = SymbolShape(symbol) ? Vec{0, 0} : CentredAt(m, 22, 22);
  Engrave(c, m, at, Hex(0x5A0206), Hex(0xFF8A80), 0.45);
  return Keyed(
      c, [&](double x, double y) { return ball(x, y) <= 0; }, key);
}

platform::Bitmap ClearRoundButton(Symbol symbol) {
  // The red rim of the panel's buttons around a flat dark face, and the word on it in white:
  // far more contrast than the word engraved in the red.
  Canvas c(44, 44, Hex(0x6A0202));
  const Shape ball = Circle(22, 22, 20.5);
  c.Fill(ball, Dome(ball, 20.5, ButtonRed()), 3);
  c.Fill(Circle(22, 22, 17), Solid(Hex(0x200000)), 3);
  const TextMask m = SymbolMask(symbol);
  DrawText(c, m, 22, 22, Solid(Hex(0xFFFFFF)));
  return Keyed(
      c, [&](double x, double y) { return ball(x, y) <= 0; }, kPanelKey);
}

platform::Bitmap CloseButton() {
  Canvas c(88, 44, Hex(0x2E0305));
  const Shape pill = RoundRect(2, 3, 86, 41, 19);
  c.Fill(pill, Dome(pill, 19, ButtonRed()), 3);
  // TRANSLATORS: the button that closes the settings screen, about 70 pixels wide.
  const TextMask m = Lettering("DejaVuSans-Bold.ttf", 15, N_("Close"), 70, 20);
  Engrave(c, m, CentredAt(m, 44, 22), Hex(0x5A0206), Hex(0xFF8A80), 0.45);
  return Keyed(
      c, [&](double x, double y) { return pill(x, y) <= 0; }, kButtonKey);
}

platform::Bitmap ClearCloseButton() {
  Canvas c(88, 44, Hex(0x2E0305));
  const Shape pill = RoundRect(2, 3, 86, 41, 19);
  c.Fill(pill, Dome(pill, 19, ButtonRed()), 3);
  c.Fill(RoundRect(6, 7, 82, 37, 15), Solid(Hex(0x200000)), 3);
  // The same word as the plain button's, in the same room: the dark face leaves it 70 pixels.
  const TextMask m = Lettering("DejaVuSans-Bold.ttf", 15, N_("Close"), 70, 20);
  DrawText(c, m, 44, 22, Solid(Hex(0xFFFFFF)));
  return Keyed(
      c, [&](double x, double y) { return pill(x, y) <= 0; }, kButtonKey);
}

platform::Bitmap Mark() {
  Canvas c(15, 16);
  const Shape ball = Circle(7.5, 8, 6.4);
  c.Fill(ball, Dome(ball, 6.4, Hex(0xE01A1E), 0.9), 3);
  return c.ToBitmap();
}

platform::Bitmap Icon() {
  Canvas c(32, 32, {1, 1, 1});
  const Shape hex = PointyHexagon(16, 16, 13.8, 15.6);
  c.Fill(hex, Bevel(hex, Solid(Hex(0xD81C1E)), 2.2, 0.45), 3);
  const TextMask m = RenderText("DejaVuSans-Bold.ttf", 19, "C");
  DrawText(c, m, 16, 16, Solid({0, 0, 0}));
  return c.ToBitmap();
}

}  // namespace art
