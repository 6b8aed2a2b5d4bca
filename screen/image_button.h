// SPDX-License-Identifier: GPL-3.0-or-later
// The image buttons of both windows.
//
// A press sinks the picture 2 pixels right and down and plays the click; the release puts
// it back and, when the button was pressed and may act, lets the sprung-back picture be
// seen for 50 ms before its window acts, if it still may. Neither looks at the mouse button
// or the pointer.
#pragma once

#include <cstdint>
#include <functional>

#include "media/wave_play.h"
#include "platform/controls.h"

class ImageButton {
 public:
  // How far a pressed button sinks, right and down.
  static constexpr int kPressShift = 2;
  // How long a release shows the sprung-back button before it acts.
  static constexpr std::uint32_t kReleaseWait = 50;

  // pressed is the window's flag for this button: set by a press (or a key), cleared by a
  // release that acts, left set by a release that is refused.
  ImageButton(platform::TImage& image, bool& pressed, media::TWavePlayer& click)
      : image_(image), pressed_(pressed), click_(click) {}

  // Takes the picture's present place as the one it rests at.
  void TakeRest();
  // The press: the flag, the sunk picture, and the click when sound is on.
  void Press();
  // The release: the picture back at rest; then, when the flag is set and may_act (if any)
  // agrees, the flag cleared, the window's messages handled and the wait. True when the
  // window is to act: may_act is asked again after the wait, since whatever input arrived
  // inside it has been handled by then.
  bool Release(const std::function<bool()>& may_act = {});

 private:
  platform::TImage& image_;
  bool& pressed_;
  media::TWavePlayer& click_;
  int rest_left_ = 0, rest_top_ = 0;
};
