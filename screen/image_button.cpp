// SPDX-License-Identifier: GPL-3.0-or-later
// The press and release of an image button.
#include "screen/image_button.h"

#include "platform/application.h"
#include "screen/program.h"

void ImageButton::TakeRest() {
  rest_left_ = image_.Left();
  rest_top_ = image_.Top();
}

void ImageButton::Press() {
  pressed_ = true;
  image_.SetLeft(rest_left_ + kPressShift);
  image_.SetTop(rest_top_ + kPressShift);
  if (SoundOn()) click_.Play();
}

bool ImageButton::Release(const std::function<bool()>& may_act) {
  image_.SetLeft(rest_left_);
  image_.SetTop(rest_top_);
  // A refused release leaves the flag set; the next release always follows a new press.
  if (!pressed_ || (may_act && !may_act())) return false;
  pressed_ = false;
  platform::Application.ProcessMessages();
  platform::Application.Wait(kReleaseWait);
  // Input handled inside the wait may have changed the world: a click that ended the game,
  // the same key again. The button acts only if it still may.
  return !may_act || may_act();
}
