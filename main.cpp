// SPDX-License-Identifier: GPL-3.0-or-later
// Calvorin: opens the display, creates the two windows and runs the game until it ends.
// SDL_main.h: on Windows, SDL's WinMain calls this main with the arguments in UTF-8.
#include <SDL_main.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "media/picture_cache.h"
#include "media/pictures.h"
#include "platform/application.h"
#include "platform/i18n.h"
#include "platform/sdl.h"
#include "platform/session.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/text.h"
#include "records/words.h"
#include "screen/command_line.h"
#include "screen/main_window.h"
#include "screen/program.h"
#include "screen/settings_window.h"

using platform::Application;

namespace {

// Guarded by SavingLock: the last words may run on another thread while main tears down.
bool g_windows_up = false;

// Every way out saves everything waiting: the score in the name panel, the entries whose
// save had failed, and the preferences on their way to the disk.
void SaveEverythingWaiting() {
  {
    const std::lock_guard hold(SavingLock());
    if (g_windows_up) Form1->SaveWaitingScore();
  }
  FlushPrefsAtTheEnd();
}

}  // namespace

int main(int argc, char** argv) {
  platform::sys::GiveLargeBlocksBack();
  platform::sys::PrintToStartingConsole();
  // The player's language first: --help speaks it too.
  platform::OpenCatalog(LocaleFolder(Application.ExeName()));
  records::SetTranslator(platform::Translate);
  // The command line is read before anything touches the display.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const screen::CommandLine command = screen::ParseCommandLine(args);
  if (!command.startGame) {
    const bool printed = platform::sys::PrintOut(command.out);
    platform::sys::PrintError(command.err);
    return printed ? command.exitCode : 1;
  }
  // The scale of the play area: --scale N, else CALVORIN_SCALE=N, else the largest that fits.
  program.RequestedScale =
      command.scale ? command.scale : ScaleFromEnvironment(std::getenv("CALVORIN_SCALE"));
  program.RequestedMode = command.window       ? StartMode::Windowed
                          : command.fullscreen ? StartMode::FullScreen
                                               : StartMode::Remembered;
  // At a scale other than 1 the pictures are drawn at that size, and kept for the next start.
  program.DrawPictures = media::DrawsPicturesAtScale();
  program.PictureCache = media::CacheFolder();

  std::string error;
  // The windows' class is the menu entry's StartupWMClass.
  auto backend = platform::CreateSdlBackend(error, CALVORIN_APP_ID);
  if (!backend) {
    std::fprintf(stderr, "calvorin: %s\n", error.c_str());
    return 1;
  }
  // Sound is optional: without a device the game plays silently.
  platform::SdlSoundDevice sound;
  platform::SetSoundDevice(&sound);

  Application.Initialize(std::move(backend));
  Application.Title = "Calvorin";
  Application.SetIcon(media::WindowIcon());
  Application.CreateForm(Form1);
  Application.CreateForm(Form2);  // reads the high scores, which need the program's folder
  {
    const std::lock_guard hold(SavingLock());
    g_windows_up = true;
  }
  platform::SetLastWords(&SaveEverythingWaiting);
  Application.Run();
  Form1->RememberWindow();
  {
    const std::lock_guard hold(SavingLock());
    SaveEverythingWaiting();
    g_windows_up = false;
  }
  Application.Shutdown();
  platform::CloseFaces();
  platform::SetSoundDevice(nullptr);
  return 0;
}
