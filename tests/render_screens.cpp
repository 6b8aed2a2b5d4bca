// SPDX-License-Identifier: GPL-3.0-or-later
// calvorin-render-screens: the abort question and the settings screen as the program draws
// them, on the headless backend, in the language the environment chooses and from the
// catalogs in LOCALE_DIR. What the end-to-end test compares the real screens with, so that
// no translated word is typed into a test.
//
// Usage: calvorin-render-screens LOCALE_DIR OUT_DIR; writes OUT_DIR/question.bmp (the main
// window, 1024 x 768, at scale 1) and OUT_DIR/settings.bmp (the settings screen).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/headless.h"
#include "platform/i18n.h"
#include "platform/keys.h"
#include "screen/main_window.h"
#include "screen/settings_window.h"

namespace {

using platform::Application;

bool Save(const platform::Bitmap& frame, const std::string& path) {
  const std::vector<std::uint8_t> bytes = platform::SaveBmp(frame);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s LOCALE_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  platform::OpenCatalog(argv[1]);
  const std::string out = std::string(argv[2]) + "/";
  std::filesystem::create_directories(out);

  // At scale 1, as the end-to-end flows run the game (CALVORIN_SCALE=1).
  program.RequestedScale = platform::Scale{20};
  auto owned = std::make_unique<platform::HeadlessBackend>(platform::ScreenInfo{1024, 768, 24});
  platform::HeadlessBackend& backend = *owned;
  Application.Initialize(std::move(owned));
  Application.CreateForm(Form1);
  // A fresh player: no options and no scores but the ones this folder holds (none).
  UseFolder(out);
  program.options = {1, 1, 1};
  Application.CreateForm(Form2);
  Form1->Show();
  Application.Wait(4500);  // the start-up sequence, on the virtual clock
  backend.KeyDown(*Form1, 'P');
  Application.Wait(3000);
  backend.KeyDown(*Form1, platform::VK_ESCAPE);  // a game in progress: the abort question
  Application.Wait(500);
  bool ok = Save(backend.WindowImage(*Form1), out + "question.bmp");
  Form2->Show();
  Application.Wait(500);
  ok = Save(backend.WindowImage(*Form2), out + "settings.bmp") && ok;
  Application.Shutdown();
  return ok ? 0 : 1;
}
