// SPDX-License-Identifier: GPL-3.0-or-later
// The settings screen: a second window over the play area with the three options, the
// high-score table and the link to more games. Created hidden with the main window; not
// modal, so the main window goes on beneath it.
//
// Its components, by name:
//   Image1             the background, with the captions of the options and the table
//   Image2             the Close button
//   Image3             holds the mark picture that a toggle shows when on; never shown itself
//   Image4, 5, 6       the toggles of SoundOn, ShowNext and Animate
//   Image7, 8, 9       their captions on the background: a click there is a click on the toggle
//   Image10, 11        the toggle of the clear view and its caption
//   Label2..4, 7, 8    the ranks 1. to 5.
//   Label11..15        the five names of the table
//   Label16..20        their scores
//   Label9             the link "More Games"
//   click              the clip of a press on Close
#pragma once

#include <cstdint>
#include <string>

#include "media/wave_play.h"
#include "platform/form.h"
#include "screen/image_button.h"

namespace screen {
// A name as the table shows it in a room width pixels wide (at scale 1; it fits at every
// scale): the whole name when it fits, else as many of its letters as fit before "…".
std::string TableName(const std::string& utf8, const platform::TFont& font, int width);
}  // namespace screen

class TForm2 : public platform::TForm {
 public:
  TForm2();
  ~TForm2() override;

  // Components, in creation order: this is also the order they paint in.
  platform::TImage Image1{*this, "Image1"}, Image2{*this, "Image2"}, Image3{*this, "Image3"},
      Image4{*this, "Image4"}, Image5{*this, "Image5"}, Image6{*this, "Image6"},
      Image7{*this, "Image7"}, Image8{*this, "Image8"}, Image9{*this, "Image9"},
      Image10{*this, "Image10"}, Image11{*this, "Image11"};
  platform::TLabel Label2{*this, "Label2"}, Label3{*this, "Label3"}, Label4{*this, "Label4"},
      Label7{*this, "Label7"}, Label8{*this, "Label8"};
  platform::TLabel Label11{*this, "Label11"}, Label12{*this, "Label12"}, Label13{*this, "Label13"},
      Label14{*this, "Label14"}, Label15{*this, "Label15"};
  platform::TLabel Label16{*this, "Label16"}, Label17{*this, "Label17"}, Label18{*this, "Label18"},
      Label19{*this, "Label19"}, Label20{*this, "Label20"};
  platform::TLabel Label9{*this, "Label9"};

  // The Close button's pressed flag.
  bool ClosePressed = false;

  media::TWavePlayer click{this};
  ImageButton closeButton{Image2, ClosePressed, click};

  void FormCreate();
  void FormShow();
  // Its pictures drawn at the scale where the main window has them (program.DrawnPicture),
  // else enlarged.
  void ShowDrawnPictures();
  void ForgetDrawnPictures();
  // Lies over the main window's play area again, wherever that is now.
  void FollowPlayArea();
  // The window manager's close button: the same as a click on Close.
  void FormClose();
  // Esc, or B on a controller: the same as a click on Close.
  void FormKeyDown(int& Key, platform::ShiftState Shift);
  void Image4Click();
  void Image5Click();
  void Image6Click();
  void Image10Click();  // the clear view, kept in its own file
  void Image2MouseDown(platform::MouseButton button, platform::ShiftState shift, int X, int Y);
  void Image2MouseUp(platform::MouseButton button, platform::ShiftState shift, int X, int Y);
  void Label9Click();
  void Label9MouseEnter();
  void Label9MouseLeave();

  // Reads the high-score file beside the program and shows the table.
  void LoadHighScores();
  // The look of the view in force: in the clear view the name on the title band is light,
  // Close's word white, and the table's names and scores and the link under the pointer a
  // dark red.
  void ApplyClearView();
  // The link's colour under the pointer in the view in force.
  platform::Color LinkHover() const;

 private:
  void LoadComponents();
  // The place and size over the main window's play area, and the scale, taken.
  void TakePlayAreaPlace();
  // A toggle shows the mark when its flag is on and nothing when off: the background's
  // empty socket shows through.
  void ShowMark(platform::TImage& toggle, std::uint8_t flag);
  void ToggleClick(platform::TImage& toggle, std::uint8_t& flag);
};

extern TForm2* Form2;
