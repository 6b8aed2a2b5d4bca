// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture of the game by its file name, as the generator writes them into assets/.
#include "art/catalog.h"

#include "art/pictures.h"

namespace art {

using platform::Bitmap;

std::vector<std::pair<std::string, Bitmap>> AllPictures() {
  std::vector<std::pair<std::string, Bitmap>> all;
  all.emplace_back("board.bmp", Board());
  all.emplace_back("clearboard.bmp", Board(true));
  for (int colour = 1; colour <= 7; ++colour) {
    all.emplace_back("tile" + std::to_string(colour) + ".bmp", Tile(colour));
    all.emplace_back("flash" + std::to_string(colour) + ".bmp", Flash(colour));
  }
  // The clear view's tiles and highlights of colours 1..6, each with its symbol.
  for (int colour = 1; colour <= 6; ++colour) {
    all.emplace_back("cleartile" + std::to_string(colour) + ".bmp", Tile(colour, true));
    all.emplace_back("clearflash" + std::to_string(colour) + ".bmp", Flash(colour, true));
  }
  all.emplace_back("empty.bmp", EmptyCell());
  all.emplace_back("cursor.bmp", CellCursor());
  all.emplace_back("digits.bmp", DigitStrip());
  all.emplace_back("cleardigits.bmp", DigitStrip(true));
  const std::pair<const char*, Symbol> buttons[] = {
      {"bplay.bmp", Symbol::kPlay}, {"bexit.bmp", Symbol::kExit}, {"bhelp.bmp", Symbol::kHelp},
      {"btune.bmp", Symbol::kTune}, {"butonok.bmp", Symbol::kOk}, {"yes.bmp", Symbol::kYes},
      {"nope.bmp", Symbol::kNo}};
  for (auto [name, symbol] : buttons) all.emplace_back(name, RoundButton(symbol));
  const std::pair<const char*, Symbol> clear_buttons[] = {
      {"clearok.bmp", Symbol::kOk}, {"clearyes.bmp", Symbol::kYes}, {"clearno.bmp", Symbol::kNo}};
  for (auto [name, symbol] : clear_buttons) all.emplace_back(name, ClearRoundButton(symbol));
  all.emplace_back("mesaj.bmp", MessagePanel());
  all.emplace_back("clearmesaj.bmp", MessagePanel(true));
  all.emplace_back("ring.bmp", FocusRing());
  all.emplace_back("intro.bmp", Intro());
  all.emplace_back("clearintro.bmp", Intro(true));
  all.emplace_back("settings.bmp", SettingsBackground());
  all.emplace_back("clearsettings.bmp", SettingsBackground(true));
  all.emplace_back("close.bmp", CloseButton());
  all.emplace_back("clearclose.bmp", ClearCloseButton());
  all.emplace_back("mark.bmp", Mark());
  all.emplace_back("icon.bmp", Icon());
  return all;
}

std::vector<std::pair<std::string, Bitmap>> LetteredPictures() {
  std::vector<std::pair<std::string, Bitmap>> all;
  all.emplace_back("board.bmp", Board());
  all.emplace_back("clearboard.bmp", Board(true));
  all.emplace_back("settings.bmp", SettingsBackground());
  all.emplace_back("clearsettings.bmp", SettingsBackground(true));
  all.emplace_back("close.bmp", CloseButton());
  all.emplace_back("clearclose.bmp", ClearCloseButton());
  // The game's name is the same in every language, but it is words all the same.
  all.emplace_back("mesaj.bmp", MessagePanel());
  all.emplace_back("clearmesaj.bmp", MessagePanel(true));
  all.emplace_back("intro.bmp", Intro());
  all.emplace_back("clearintro.bmp", Intro(true));
  const std::pair<const char*, Symbol> words[] = {
      {"butonok.bmp", Symbol::kOk}, {"yes.bmp", Symbol::kYes}, {"nope.bmp", Symbol::kNo}};
  for (auto [name, symbol] : words) all.emplace_back(name, RoundButton(symbol));
  const std::pair<const char*, Symbol> clear_words[] = {
      {"clearok.bmp", Symbol::kOk}, {"clearyes.bmp", Symbol::kYes}, {"clearno.bmp", Symbol::kNo}};
  for (auto [name, symbol] : clear_words) all.emplace_back(name, ClearRoundButton(symbol));
  return all;
}

}  // namespace art
