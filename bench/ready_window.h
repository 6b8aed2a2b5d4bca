// The benchmarks' starting point: the main window at its ready screen on the headless
// backend (1024 x 768), its start-up sequence run on the virtual clock.
#pragma once

#include "platform/application.h"
#include "platform/headless.h"
#include "screen/main_window.h"

inline void StartReadyWindow() {
  program = {};
  platform::Application.Initialize(std::make_unique<platform::HeadlessBackend>());
  platform::Application.CreateForm(Form1);
  Form1->Show();
  platform::Application.Wait(4600);
}
