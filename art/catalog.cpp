// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture of the game by its file name, as the generator writes them into assets/.
#include "art/catalog.h"

#include <functional>

#include "art/pictures.h"

namespace art {

namespace {

using platform::Bitmap;

// Binds each picture's file name to a function that draws it on demand. Table() builds that list
// once and the public functions walk it: PictureNames reads the names alone, DrawPicture runs the
// one function whose name matches, and AllPictures runs them all. LetteredPictures follows an
// order of its own and looks each name up through DrawPicture, so the spelling there must agree
// with the table. No bitmap is kept here: each call draws afresh, with the scale and words in
// force on the calling thread.
struct Entry {
  std::string name;
  std::function<Bitmap()> draw;
  bool lettered;  // carries words
};

// In the generator's order.
const std::vector<Entry>& Table() {
  // Built on the first call and shared from then on; the language runs this initialisation once
  // even when several threads arrive together. It stores functions and draws nothing, so it fixes
  // neither a scale nor a language.
  static const std::vector<Entry> table = [] {
    std::vector<Entry> all;
    all.push_back({"board.bmp", [] { return Board(); }, true});
    all.push_back({"clearboard.bmp", [] { return Board(true); }, true});
    // Each pass adds a tile and then its highlight, so the names run tile1, flash1, tile2 and on
    // to flash7. The colour is captured by value because the function runs long after the loop
    // variable is gone.
    for (int colour = 1; colour <= 7; ++colour) {
      const std::string n = std::to_string(colour);
      all.push_back({"tile" + n + ".bmp", [colour] { return Tile(colour); }, false});
      all.push_back({"flash" + n + ".bmp", [colour] { return Flash(colour); }, false});
    }
    // The clear view's tiles and highlights of colours 1..6, each with its symbol.
    for (int colour = 1; colour <= 6; ++colour) {
      const std::string n = std::to_string(colour);
      all.push_back({"cleartile" + n + ".bmp", [colour] { return Tile(colour, true); }, false});
      all.push_back({"clearflash" + n + ".bmp", [colour] { return Flash(colour, true); }, false});
    }
    all.push_back({"empty.bmp", [] { return EmptyCell(); }, false});
    all.push_back({"cursor.bmp", [] { return CellCursor(); }, false});
    all.push_back({"digits.bmp", [] { return DigitStrip(); }, false});
    all.push_back({"cleardigits.bmp", [] { return DigitStrip(true); }, false});
    const std::pair<const char*, Symbol> buttons[] = {
        {"bplay.bmp", Symbol::kPlay}, {"bexit.bmp", Symbol::kExit}, {"bhelp.bmp", Symbol::kHelp},
        {"btune.bmp", Symbol::kTune}, {"butonok.bmp", Symbol::kOk}, {"yes.bmp", Symbol::kYes},
        {"nope.bmp", Symbol::kNo}};
    // Not a structured binding: the browser's clang 14 captures none in a lambda.
    for (const auto& button : buttons) {
      const Symbol symbol = button.second;
      all.push_back({button.first, [symbol] { return RoundButton(symbol); },
                     symbol == Symbol::kOk || symbol == Symbol::kYes || symbol == Symbol::kNo});
    }
    const std::pair<const char*, Symbol> clear_buttons[] = {
        {"clearok.bmp", Symbol::kOk}, {"clearyes.bmp", Symbol::kYes}, {"clearno.bmp", Symbol::kNo}};
    for (const auto& button : clear_buttons) {
      const Symbol symbol = button.second;
      all.push_back({button.first, [symbol] { return ClearRoundButton(symbol); }, true});
    }
    // The game's name is the same in every language, but it is words all the same.
    all.push_back({"mesaj.bmp", [] { return MessagePanel(); }, true});
    all.push_back({"clearmesaj.bmp", [] { return MessagePanel(true); }, true});
    all.push_back({"ring.bmp", [] { return FocusRing(); }, false});
    all.push_back({"intro.bmp", [] { return Intro(); }, true});
    all.push_back({"clearintro.bmp", [] { return Intro(true); }, true});
    all.push_back({"settings.bmp", [] { return SettingsBackground(); }, true});
    all.push_back({"clearsettings.bmp", [] { return SettingsBackground(true); }, true});
    all.push_back({"close.bmp", [] { return CloseButton(); }, true});
    all.push_back({"clearclose.bmp", [] { return ClearCloseButton(); }, true});
    all.push_back({"mark.bmp", [] { return Mark(); }, false});
    all.push_back({"icon.bmp", [] { return Icon(); }, false});
    return all;
  }();
  return table;
}

}  // namespace

std::vector<std::string> PictureNames() {
  std::vector<std::string> names;
  for (const Entry& e : Table()) names.push_back(e.name);
  return names;
}

// A linear search by exact name, which stops at the first match and draws that picture alone.
platform::Bitmap DrawPicture(std::string_view name) {
  for (const Entry& e : Table())
    if (e.name == name) return e.draw();
  return {};
}

std::vector<std::pair<std::string, Bitmap>> AllPictures() {
  std::vector<std::pair<std::string, Bitmap>> all;
  // All the bitmaps are in memory at once when this returns, which at a large drawing scale is a
  // lot.
  for (const Entry& e : Table()) all.emplace_back(e.name, e.draw());
  return all;
}

std::vector<std::pair<std::string, Bitmap>> LetteredPictures() {
  // In the order the lettering files have always listed them.
  static const char* const kOrder[] = {
      "board.bmp", "clearboard.bmp", "settings.bmp", "clearsettings.bmp",
      "close.bmp", "clearclose.bmp", "mesaj.bmp",    "clearmesaj.bmp",
      "intro.bmp", "clearintro.bmp", "butonok.bmp",  "yes.bmp",
      "nope.bmp",  "clearok.bmp",    "clearyes.bmp", "clearno.bmp"};
  std::vector<std::pair<std::string, Bitmap>> all;
  // A name missing from Table() would not fail here: it would put an empty bitmap in the list, so
  // a picture renamed there must be renamed here too.
  for (const char* name : kOrder) all.emplace_back(name, DrawPicture(name));
  return all;
}

}  // namespace art
