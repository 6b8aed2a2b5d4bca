// SPDX-License-Identifier: GPL-3.0-or-later
// calvorin-assetgen: writes every picture and clip of the game into a folder (assets/).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "art/catalog.h"
#include "art/pictures.h"
#include "art/raster.h"
#include "tools/assetgen/png.h"
#include "tools/assetgen/sounds.h"

namespace {

using platform::Bitmap;

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return bool(out);
}

Bitmap Keyed(Bitmap b) {
  b.Transparent = true;
  return b;
}

// Draws a number the way the game does: glyphs from the strip, black left out.
void DrawNumber(Bitmap& target, int x, int y, const Bitmap& digits, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    Bitmap glyph(13, 18);
    for (int gy = 0; gy < 18; ++gy)
      for (int gx = 0; gx < 13; ++gx)
        glyph.SetPixel(gx, gy, digits.Pixel(13 * (text[i] - '0') + gx, gy));
    glyph.Transparent = true;
    target.Draw(x + 13 * int(i), y, glyph);
  }
}

// The screens as the game composes them, to look at during development.
bool Preview(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const auto pics = art::AllPictures();
  auto pic = [&](const std::string& name) {
    for (const auto& [n, b] : pics)
      if (n == name) return b;
    return Bitmap();
  };
  Bitmap board = pic("board.bmp");
  int k = 0;
  for (int c = 1; c <= 9; ++c)
    for (int r = 1; r <= 17; ++r) {
      const int off = c > 5 ? c - 5 : 5 - c;
      if ((c + r) % 2 != 0 || r < off + 1 || r > 17 - off) continue;
      const int x = 51 * c + 234, y = 29 * r + 15;
      ++k;
      if (k % 3 == 0) {
        board.Draw(x, y, Keyed(pic("tile" + std::to_string(k / 3 % 7 + 1) + ".bmp")));
      } else if (k % 11 == 1) {
        board.Draw(x, y, Keyed(pic("flash" + std::to_string(k % 7 + 1) + ".bmp")));
      } else {
        board.Draw(x, y, Keyed(pic("empty.bmp")));
      }
    }
  const Bitmap digits = pic("digits.bmp");
  DrawNumber(board, 85 + 39, 530, digits, "1234");
  DrawNumber(board, 144, 71, digits, "07");
  for (int i = 0; i < 3; ++i)
    board.Draw(125, 200 + 10 + 66 * i, Keyed(pic("tile" + std::to_string(i + 2) + ".bmp")));
  board.Draw(321, 41, Keyed(pic("bhelp.bmp")));
  board.Draw(668, 41, Keyed(pic("bexit.bmp")));
  board.Draw(321 + 2, 515 + 2, Keyed(pic("bplay.bmp")));
  board.Draw(668, 515, Keyed(pic("btune.bmp")));
  Bitmap with_panel = board;
  with_panel.Draw(250, 210, Keyed(pic("mesaj.bmp")));
  with_panel.Draw(333, 326, Keyed(pic("yes.bmp")));
  with_panel.Draw(423, 326, Keyed(pic("nope.bmp")));
  with_panel.Draw(378, 266, Keyed(pic("butonok.bmp")));
  Bitmap intro(800, 600);
  intro.Draw(250, 200, pic("intro.bmp"));
  Bitmap settings = pic("settings.bmp");
  settings.Draw(356, 482, Keyed(pic("close.bmp")));
  settings.Draw(82, 165, pic("mark.bmp"));
  settings.Draw(82, 285, pic("mark.bmp"));
  bool ok = true;
  for (auto& [name, b] :
       std::vector<std::pair<std::string, Bitmap>>{{"preview_board.bmp", board},
                                                   {"preview_panel.bmp", with_panel},
                                                   {"preview_intro.bmp", intro},
                                                   {"preview_settings.bmp", settings}})
    ok = WriteFile(dir / name, platform::SaveBmp(b)) && ok;
  return ok;
}

using platform::Rect;

// The rectangles that hold every pixel where a and b differ, one per word or so: bands of
// differing rows, each cut where a gap of columns runs between its words, then trimmed.
std::vector<Rect> DifferingRects(const Bitmap& a, const Bitmap& b) {
  constexpr int kGap = 6;
  const auto differs = [&](int x, int y) { return a.Pixel(x, y) != b.Pixel(x, y); };
  std::vector<Rect> rects;
  const auto cut_columns = [&](int y0, int y1) {
    int start = -1, last = -1;
    const auto flush = [&] {
      if (start < 0) return;
      int top = y1, bottom = y0;
      for (int y = y0; y <= y1; ++y)
        for (int x = start; x <= last; ++x)
          if (differs(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
      rects.push_back({start, top, last - start + 1, bottom - top + 1});
      start = -1;
    };
    for (int x = 0; x < a.Width(); ++x) {
      bool any = false;
      for (int y = y0; y <= y1 && !any; ++y) any = differs(x, y);
      if (!any) continue;
      if (start >= 0 && x - last > kGap) flush();
      if (start < 0) start = x;
      last = x;
    }
    flush();
  };
  int band = -1, last_row = -1;
  for (int y = 0; y < a.Height(); ++y) {
    bool any = false;
    for (int x = 0; x < a.Width() && !any; ++x) any = differs(x, y);
    if (!any) continue;
    if (band >= 0 && y - last_row > kGap) cut_columns(band, last_row), band = -1;
    if (band < 0) band = y;
    last_row = y;
  }
  if (band >= 0) cut_columns(band, last_row);
  return rects;
}

// A language's lettering, as the game lays it over the English pictures: for every lettered
// picture whose words differ, for each rectangle of pixels that differ (at X, Y), the line
// "NAME X Y LENGTH" and then LENGTH bytes of a BMP of it. Fails, saying which, when
// a word does not fit its room. With whole, also each lettered picture whole in that folder,
// as the tests expect to see it in the game, with the font stack that drew it.
// True when the catalog's glossary (its header comments) says why word is drawn below its
// size: a line "Drawn smaller: WORD (..." there.
bool GlossaryExplains(const std::string& po, const std::string& word) {
  std::FILE* f = std::fopen(po.c_str(), "rb");
  if (!f) return false;
  std::string text;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
  std::fclose(f);
  const std::string needle = "Drawn smaller: " + word + " (";
  for (std::size_t at = 0; (at = text.find(needle, at)) != std::string::npos; at += needle.size())
    if (text.rfind('\n', at) == std::string::npos || text[text.rfind('\n', at) + 1] == '#')
      return true;
  return false;
}

// At another scale than 1 (twentieths), only whether every word fits its room there, as the
// game draws the pictures of a larger window: the size chosen at 1, scaled.
bool LetteringFitsAt(int twentieths) {
  const art::ScaledDrawing scale(twentieths);
  const std::size_t first = art::Letterings().size();
  const auto pictures = art::LetteredPictures();
  bool fits = true;
  for (std::size_t i = first; i < art::Letterings().size(); ++i) {
    const art::LetteringRecord& r = art::Letterings()[i];
    std::printf("%-12s %-24s %2d pt at %d/20 (%2d at 1) %3d x %3d in %3d x %3d%s\n",
                r.english.c_str(), r.word.c_str(), r.drawn_size, twentieths, r.used_size,
                r.ink_width, r.ink_height, r.room_width, r.room_height,
                r.fits ? "" : "  DOES NOT FIT");
    fits = fits && r.fits;
  }
  return fits;
}

// With a glossary (the catalog's .po), a word drawn smaller than its English size fails too,
// unless the glossary names it: a shorter word should have been found. With a scale other
// than 1 (twentieths), only the check that every word fits at that scale; nothing is written.
bool WriteLettering(const std::string& catalog, const std::filesystem::path& out,
                    const std::filesystem::path& whole = {}, const std::string& glossary = {},
                    int twentieths = 20) {
  auto words = platform::ReadCatalogFile(catalog);
  if (words.empty()) {
    std::fprintf(stderr, "cannot read the catalog %s\n", catalog.c_str());
    return false;
  }
  if (twentieths != 20) {
    art::UseWords(std::move(words));
    return LetteringFitsAt(twentieths);
  }
  const auto english = art::LetteredPictures();
  art::UseWords(std::move(words));
  const std::size_t first = art::Letterings().size();
  const auto translated = art::LetteredPictures();
  bool fits = true;
  for (std::size_t i = first; i < art::Letterings().size(); ++i) {
    const art::LetteringRecord& r = art::Letterings()[i];
    const bool smaller = r.used_size < r.point_size;
    const bool unexplained = smaller && !glossary.empty() && !GlossaryExplains(glossary, r.word);
    std::printf("%-12s %-24s %2d pt (%2d) %3d x %2d in %3d x %2d%s%s\n", r.english.c_str(),
                r.word.c_str(), r.used_size, r.point_size, r.ink_width, r.ink_height, r.room_width,
                r.room_height, r.fits ? "" : "  DOES NOT FIT",
                unexplained ? "  SMALLER THAN ITS SIZE, NOT IN THE GLOSSARY" : "");
    if (unexplained)
      std::fprintf(stderr,
                   "%s: \"%s\" (%s) is drawn at %d pt instead of %d: find a shorter "
                   "word, or say in the glossary why there is none (\"Drawn smaller: %s (\")\n",
                   glossary.c_str(), r.word.c_str(), r.english.c_str(), r.used_size, r.point_size,
                   r.word.c_str());
    fits = fits && r.fits && !unexplained;
  }
  std::vector<std::uint8_t> bytes;
  for (std::size_t p = 0; p < english.size(); ++p) {
    const Bitmap& a = english[p].second;
    const Bitmap& b = translated[p].second;
    for (const Rect& r : DifferingRects(a, b)) {
      Bitmap patch(r.w, r.h);
      for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) patch.SetPixel(x, y, b.Pixel(r.x + x, r.y + y));
      const std::vector<std::uint8_t> bmp = platform::SaveBmp(patch);
      const std::string head = english[p].first + " " + std::to_string(r.x) + " " +
                               std::to_string(r.y) + " " + std::to_string(bmp.size()) + "\n";
      bytes.insert(bytes.end(), head.begin(), head.end());
      bytes.insert(bytes.end(), bmp.begin(), bmp.end());
    }
  }
  if (!fits) return false;
  std::filesystem::create_directories(out.parent_path());
  bool ok = WriteFile(out, bytes);
  if (!whole.empty()) {
    std::filesystem::create_directories(whole);
    for (const auto& [name, bmp] : translated)
      ok = WriteFile(whole / name, platform::SaveBmp(bmp)) && ok;
    // And in bare/ the same pictures with every word blank: what lies beneath the words,
    // against which the tests measure their contrast.
    art::BlankEveryWord();
    std::filesystem::create_directories(whole / "bare");
    for (const auto& [name, bmp] : art::LetteredPictures())
      ok = WriteFile(whole / "bare" / name, platform::SaveBmp(bmp)) && ok;
    const std::string stack =
        "# The font stack that drew the lettering of these pictures.\n" + art::FontStack();
    ok =
        WriteFile(whole / "FONTSTACK", std::vector<std::uint8_t>(stack.begin(), stack.end())) && ok;
  }
  return ok;
}

// Packs icon PNGs into one Windows .ico, each size an entry kept as PNG (which Windows reads
// since Vista): the program's icon on Windows, made from the same files as the desktop's.
bool WriteIco(const std::filesystem::path& out, const std::vector<std::filesystem::path>& pngs) {
  std::vector<std::vector<std::uint8_t>> images;
  for (const auto& png : pngs) {
    std::ifstream in(png, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // A square PNG: the signature, then IHDR with the width at bytes 16..19, big-endian.
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
      std::fprintf(stderr, "%s: not a PNG\n", png.string().c_str());
      return false;
    }
    images.push_back(std::move(bytes));
  }
  std::vector<std::uint8_t> ico;
  auto le = [&ico](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) ico.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  le(0, 2);  // reserved
  le(1, 2);  // an icon
  le(static_cast<std::uint32_t>(images.size()), 2);
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (const auto& png : images) {
    const std::uint32_t width = (std::uint32_t{png[16]} << 24) | (std::uint32_t{png[17]} << 16) |
                                (std::uint32_t{png[18]} << 8) | png[19];
    le(width >= 256 ? 0 : width, 1);  // 0 stands for 256
    le(width >= 256 ? 0 : width, 1);
    le(0, 1);   // no palette
    le(0, 1);   // reserved
    le(1, 2);   // planes
    le(32, 2);  // bits a pixel
    le(static_cast<std::uint32_t>(png.size()), 4);
    le(offset, 4);
    offset += static_cast<std::uint32_t>(png.size());
  }
  for (const auto& png : images) ico.insert(ico.end(), png.begin(), png.end());
  return WriteFile(out, ico);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--ico") == 0)
    return WriteIco(argv[2], std::vector<std::filesystem::path>(argv + 3, argv + argc)) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "--preview") == 0) return Preview(argv[2]) ? 0 : 1;
  if (argc >= 4 && std::strcmp(argv[1], "--lettering") == 0) {
    std::filesystem::path whole;
    std::string glossary;
    int twentieths = 20;
    int i = 4;
    for (; i + 1 < argc; i += 2) {
      if (std::strcmp(argv[i], "--pictures") == 0)
        whole = argv[i + 1];
      else if (std::strcmp(argv[i], "--glossary") == 0)
        glossary = argv[i + 1];
      else if (std::strcmp(argv[i], "--scale") == 0 && art::ParseTwentieths(argv[i + 1]) > 0)
        twentieths = art::ParseTwentieths(argv[i + 1]);
      else
        break;
    }
    if (i == argc) return WriteLettering(argv[2], argv[3], whole, glossary, twentieths) ? 0 : 1;
  }
  if (argc != 2) {
    std::fprintf(stderr,
                 "usage: %s DIR | --preview DIR | --lettering CATALOG.mo OUT [--pictures DIR] "
                 "[--glossary CATALOG.po] [--scale S] | --ico OUT PNG...\n",
                 argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  bool ok = true;
  for (const auto& [name, bmp] : art::AllPictures())
    ok = WriteFile(dir / name, platform::SaveBmp(bmp)) && ok;
  for (const auto& [name, wav] : assetgen::AllClips()) ok = WriteFile(dir / name, wav) && ok;
  // The windows' icon, the desktop's at the size a caption and a taskbar take it from.
  ok = WriteFile(dir / "windowicon.bmp",
                 platform::SaveBmpWithAlpha({64, 64, art::AppIconPixels(64)})) &&
       ok;
  // The desktop icons, installed into the hicolor theme; not linked into the program.
  for (int size : art::kIconSizes)
    ok =
        WriteFile(dir / ("icon" + std::to_string(size) + ".png"), assetgen::AppIconPng(size)) && ok;
  // Beside the pictures, the font stack that lettered them: the determinism check compares
  // pictures with the committed ones only on the same stack.
  const std::string stack =
      "# The font stack that drew the lettering of these pictures.\n" + art::FontStack();
  ok = WriteFile(dir / "FONTSTACK", std::vector<std::uint8_t>(stack.begin(), stack.end())) && ok;
  return ok ? 0 : 1;
}
