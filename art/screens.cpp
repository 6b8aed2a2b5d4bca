// SPDX-License-Identifier: GPL-3.0-or-later
// The large pictures: board background, settings background, message panel, start-up picture.
#include <algorithm>
#include <cmath>

#include "art/pictures.h"

namespace art {

namespace {

const char* const kBold = "DejaVuSans-Bold.ttf";

// The board's brushed-metal look: lines of two dark reds one screen pixel high at every scale,
// as fine as the screen draws them (lines a logical pixel high would beat between one and two
// screen pixels at 1.8).
Rgbf Lines(double y) {
  static const Rgbf kEven = Hex(0x650007), kOdd = Hex(0x530007);
  return int(std::floor(y * ScaleFactor() + 1e-9)) % 2 == 0 ? kEven : kOdd;
}

// A hollow pressed into the panel: dark, shaded like a dish lit from the upper left.
void DrawWell(Canvas& c, const Shape& well) {
  c.Fill(Offset(well, 3),
         Bevel(
             Offset(well, 3), [](double, double y, double) { return Lines(y); }, 3, 0.35),
         2);
  c.Fill(well,
         Bevel(
             well,
             [well](double, double, double d) {
               const double t = std::min(-d / 18, 1.0);
               return Mix(Hex(0x16000A), Hex(0x250208), t);
             },
             4, -0.55),
         2);
}

// A small window inside a well where a readout sits.
void DrawSlot(Canvas& c, double x0, double y0, double x1, double y1) {
  const Shape slot = RoundRect(x0, y0, x1, y1, 4);
  c.Fill(slot, Bevel(slot, Solid(Hex(0x0C0003)), 1.5, -0.35), 2);
}

// The clear view's ink of the words the pictures carry, the settings screen's light one,
// each on a ground dark enough for it.
const Rgbf kClearInk = Hex(0xF4C8B4);

// The room of a caption: its well is narrowest at NEXT, and the readout's slot lies below.
// In the clear view the caption is in light ink instead of a red barely lighter than the well.
void DrawCaption(Canvas& c, const char* english, double cx, double cy, bool clear) {
  const TextMask m = Lettering(kBold, 13, english, 140, 16);
  Engrave(c, m, CentredAt(m, cx, cy), clear ? kClearInk : Hex(0x8E1A22), Hex(0x000000), 0.55);
}

// One letter of the name down the left edge, raised from the panel; in the clear view in
// light ink over its shadow.
void DrawSideLetter(Canvas& c, const std::string& letter, double cx, double cy, bool clear) {
  const TextMask m = RenderText("DejaVuSerif-Bold.ttf", 34, Word(letter.c_str()));
  const Vec at = CentredAt(m, cx, cy);
  c.Stamp(m.alpha, m.width, at.x + 2, at.y + 2, Solid(Hex(0x1A0003)), 0.8);
  if (clear) {
    c.Stamp(m.alpha, m.width, at.x, at.y, Solid(kClearInk));
    return;
  }
  c.Stamp(m.alpha, m.width, at.x - 1, at.y - 1, Solid(Hex(0xE07070)), 0.5);
  c.Stamp(m.alpha, m.width, at.x, at.y, [cy](double, double y, double) {
    return Mix(Hex(0xC8323A), Hex(0x7A0A12), std::clamp((y - cy + 18) / 36, 0.0, 1.0));
  });
}

// A socket in which a round button rests.
void DrawButtonSocket(Canvas& c, double cx, double cy) {
  const Shape ring = Circle(cx, cy, 24.5);
  c.Fill(ring, Bevel(ring, Solid(Hex(0x2A0004)), 2.5, -0.45), 2);
}

// The black field with a raised, bevelled frame around it.
void DrawField(Canvas& c) {
  const Shape field =
      Polygon({{518.5, 27.2}, {756, 165}, {756, 441}, {518.5, 573.8}, {281, 441}, {281, 165}});
  const Shape frame = Offset(field, 10);
  c.Fill(frame, Bevel(frame, Solid(Hex(0x84101A)), 5, 0.45), 2);
  const Shape groove = Offset(field, 3.5);
  c.Fill(groove, Bevel(groove, Solid(Hex(0x1A0003)), 2, -0.5), 2);
  c.Fill(field, Solid({0, 0, 0}));
}

// The title band of the panel and the settings screen: hexagon and name on lighter red; in
// the clear view the name in light ink on a darker band.
void DrawTitleBand(Canvas& c, int width, int height, bool clear) {
  const Shape band = RoundRect(0, 0, width, height, 0.01);
  const Rgbf top = clear ? Hex(0x4A1010) : Hex(0xB03A36);
  const Rgbf bottom = clear ? Hex(0x2A0404) : Hex(0x7E1111);
  c.Fill(band,
         Bevel(
             band,
             [=](double, double y, double) {
               return Mix(top, bottom, std::clamp(y / height, 0.0, 1.0));
             },
             3, 0.4),
         1);
  // A dark line under the band, its last logical row, as many screen rows as the scale gives.
  c.BlendRows(height - 1, height, Hex(0x3A0000), 0.6);
  const double mid = height / 2.0;
  const Shape hex = PointyHexagon(30, mid, 11.5, 14);
  c.Fill(hex, Bevel(hex, Solid(Hex(0xE0181C)), 2.5, 0.5), 3);
  const TextMask m = RenderText(kBold, 22, Word("CALVORIN"));
  const Vec at = CentredAt(m, 0, mid);
  if (clear)
    StampWithShadow(c, m, 52, at.y, Solid(kClearInk), 1, Solid({0, 0, 0}), 0.6);
  else
    Engrave(c, m, {52, at.y}, Hex(0x120000), Hex(0xD07070), 0.5);
}

platform::Bitmap BoardBand(bool clear) {
  Canvas c(800, 600);
  const Shape panel = RoundRect(3, 3, 797, 597, 22);
  c.Fill(panel,
         Bevel(
             panel, [](double, double y, double) { return Lines(y); }, 4, 0.35),
         2);

  DrawWell(c, RoundRect(58, 35, 258, 107, 32));
  DrawWell(c, RoundRect(78, 145, 237, 458, 44));
  DrawWell(c, RoundRect(58, 494, 258, 566, 32));
  DrawSlot(c, 139, 68, 175, 92);
  DrawSlot(c, 121, 196, 189, 416);
  DrawSlot(c, 80, 527, 220, 551);
  // TRANSLATORS: the captions on the board over the level, the preview strip of the next
  // pieces and the score, in capitals; about 140 pixels of 13-point bold at most.
  DrawCaption(c, N_("LEVEL"), 157, 53, clear);
  DrawCaption(c, N_("NEXT"), 157, 175, clear);
  DrawCaption(c, N_("SCORE"), 157, 512, clear);

  const std::string name = "Calvorin";
  for (std::size_t i = 0; i < name.size(); ++i)
    DrawSideLetter(c, name.substr(i, 1), 30, 60 + 68.5 * double(i), clear);

  for (double x : {343.0, 690.0})
    for (double y : {63.0, 537.0}) DrawButtonSocket(c, x, y);
  DrawField(c);
  return c.ToBitmap();
}

// A plain bevelled panel of one colour under a title band, as the settings screen and the
// message panel share.
Canvas TitledPanel(int width, int height, Rgbf ground, double bevel_light, int band, bool clear) {
  Canvas c(width, height, ground);
  const Shape frame = RoundRect(0, 0, width, height, 0.01);
  c.Fill(frame, Bevel(frame, Solid(ground), 3, bevel_light), 1);
  DrawTitleBand(c, width, band, clear);
  return c;
}

platform::Bitmap SettingsBand(bool clear) {
  Canvas c = TitledPanel(800, 600, Hex(0x5B0105), 0.35, 52, clear);

  // Each title within the rule beneath it.
  // TRANSLATORS: the titles of the settings screen's two halves: the options, and the table
  // of the five best scores.
  const TextMask settings = Lettering(kBold, 22, N_("Settings"), 190, 28);
  const TextMask scores = Lettering(kBold, 22, N_("Best Scores"), 300, 28);
  for (auto [m, cx] : {std::pair{&settings, 150.0}, std::pair{&scores, 604.0}}) {
    const Vec at = CentredAt(*m, cx, 100);
    StampWithShadow(c, *m, at.x, at.y, Solid(Hex(0xF4C8B4)), 2, Solid({0, 0, 0}), 0.6);
  }
  for (auto [x0, x1] : {std::pair{50.0, 250.0}, std::pair{450.0, 760.0}}) {
    c.Fill(RoundRect(x0, 122, x1, 124, 1), Solid(Hex(0x2E0002)));
    c.Fill(RoundRect(x0, 124, x1, 125, 0.5), Solid(Hex(0x8A2A2E)));
  }

  // The score card: light, so the black ranks and the red names read well on it.
  const Shape card = RoundRect(446, 134, 762, 334, 8);
  c.Fill(card,
         Bevel(
             card,
             [](double, double y, double) {
               return Mix(Hex(0xF0DCC8), Hex(0xD6B89E), (y - 134) / 200);
             },
             3, 0.35),
         2);
  const Shape plaque = RoundRect(636, 400, 750, 430, 8);
  c.Fill(plaque, Bevel(plaque, Solid(Hex(0xE4CCB4)), 2.5, 0.35), 2);

  // TRANSLATORS: the four options of the settings screen: sound, the preview of the next
  // three pieces, its animation, and symbols on the tiles for eyes that mix colours. About
  // 130 pixels of 16-point bold; a longer word is drawn smaller, down to 12 points.
  const char* const captions[4] = {N_("Sound FX"), N_("Show Next 3"), N_("Animated"),
                                   N_("Clear view")};
  for (int i = 0; i < 4; ++i) {
    const double cy = 173 + 60 * i;
    const Shape rim = Circle(89.5, cy, 15);
    c.Fill(rim, Bevel(rim, Solid(Hex(0x7A1418)), 3, 0.45), 2);
    c.Fill(Circle(89.5, cy, 11.5), Solid({0, 0, 0}));
    // From x 120 to the end of the rule above, where the caption's click area ends too.
    const TextMask m = Lettering(kBold, 16, captions[i], 130, 22);
    const Vec at = CentredAt(m, 0, cy);
    StampWithShadow(c, m, 120, at.y, Solid(Hex(0xF4C8B4)), 1, Solid({0, 0, 0}), 0.6);
  }

  const Shape close_socket = RoundRect(352, 479, 448, 530, 24);
  c.Fill(close_socket, Bevel(close_socket, Solid(Hex(0x2A0004)), 2.5, -0.45), 2);
  return c.ToBitmap();
}

}  // namespace

platform::Bitmap Board(bool clear) {
  return DrawInBands([clear] { return BoardBand(clear); });
}

platform::Bitmap SettingsBackground(bool clear) {
  return DrawInBands([clear] { return SettingsBand(clear); });
}

platform::Bitmap MessagePanel(bool clear) {
  Canvas c = TitledPanel(300, 180, Hex(0x6D0000), 0.4, 53, clear);
  platform::Bitmap bmp = c.ToBitmap();
  // Black marks the panel's key colour: only its four corner pixels carry it, at every scale.
  const int w = bmp.Width(), h = bmp.Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (bmp.Pixel(x, y) == kBlackKey) bmp.SetPixel(x, y, platform::Rgb(0x010000));
  for (int x : {0, w - 1})
    for (int y : {0, h - 1}) bmp.SetPixel(x, y, kBlackKey);
  return bmp;
}

platform::Bitmap Intro(bool clear) {
  Canvas c(300, 200);
  const Shape hex = FlatHexagon(18, 42, 282, 176, 40);
  Canvas glow(300, 200);
  glow.Fill([hex](double x, double y) { return std::abs(hex(x, y)) - 2; }, Solid(Hex(0xFF2020)));
  c.Fill(
      hex,
      [](double, double y, double) {
        return Mix(Hex(0x3A0004), Hex(0x1A0002), std::clamp((y - 42) / 134, 0.0, 1.0));
      },
      1);
  const Canvas soft = glow.Blurred(4);
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const Rgbf g = soft.At(x, y);
      Rgbf& p = c.At(x, y);
      p = {std::min(1.0, p.r + 1.6 * g.r), std::min(1.0, p.g + 1.6 * g.g),
           std::min(1.0, p.b + 1.6 * g.b)};
    }
  c.Fill([hex](double x, double y) { return std::abs(hex(x, y)) - 0.8; }, Solid(Hex(0xFF6A5A)));

  const TextMask title = RenderText(kBold, 38, Word("CALVORIN"));
  const Vec at = CentredAt(title, 150, 104);
  const Paint red_glow = [](double, double y, double) {
    return Mix(Hex(0xFF5048), Hex(0xC00810), std::clamp((y - 88) / 32, 0.0, 1.0));
  };
  StampWithShadow(c, title, at.x, at.y, clear ? Solid(kClearInk) : red_glow, 2, Solid({0, 0, 0}),
                  0.8);
  for (double x : {140.0, 160.0}) {
    const Shape dot = Circle(x, 138, 4.2);
    c.Fill(dot, Dome(dot, 4.2, Hex(0xE81820), 0.7), 3);
  }
  const TextMask logo = RenderText("DejaVuSans-BoldOblique.ttf", 12, Word("DEEP RED GAMES"));
  if (clear)
    DrawText(c, logo, 150, 21, Solid(Hex(0xA8C8FF)));
  else
    DrawText(c, logo, 150, 21, [](double, double y, double) {
      return Mix(Hex(0x7AA8FF), Hex(0x2A58D0), std::clamp((y - 15) / 12, 0.0, 1.0));
    });
  return c.ToBitmap();
}

}  // namespace art
