// The settings screen window.
#include "settings/unit2.h"

#include "platform/bitmap.h"

// Sets up a black, borderless 800 by 600 window that stays on top.
TForm2* Form2 = nullptr;

TForm2::TForm2() : TForm("Calvorin") {
  BorderNone = true;
  StayOnTop = true;
  Color = platform::Rgb(0x000000);
  ClientWidth = 800;
  ClientHeight = 600;
  FormCreate();
}

TForm2::~TForm2() {
  // Destroying another instance leaves the global pointer intact.
  if (Form2 == this) Form2 = nullptr;
}

void TForm2::FormCreate() {}
