// The settings screen: created hidden with the main window, shown over the play area.
#pragma once

#include "platform/controls.h"

class TForm2 : public platform::TForm {
 public:
  TForm2();
  ~TForm2() override;

  void FormCreate();
};

extern TForm2* Form2;
