// Calvorin: opens the display, creates the two windows and runs the game until it ends.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "media/pictures.h"
#include "platform/application.h"
#include "platform/sdl.h"
#include "platform/session.h"
#include "platform/sound.h"
#include "screen/main_window.h"
#include "screen/settings_window.h"

using platform::Application;

int main(int argc, char** argv) {
  // The scale of the play area: --scale N, else CALVORIN_SCALE=N, else the largest that fits.
  program.RequestedScale = ParseScale(std::getenv("CALVORIN_SCALE"));
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--scale") program.RequestedScale = ParseScale(argv[i + 1]);

  std::string error;
  auto backend = platform::CreateSdlBackend(error);
  if (!backend) {
    std::fprintf(stderr, "calvorin: %s\n", error.c_str());
    return 1;
  }
  // Sound is optional: without a device the game plays silently.
  platform::SdlSoundDevice sound;
  platform::SetSoundDevice(&sound);

  Application.Initialize(std::move(backend));
  Application.Title = "Calvorin";
  Application.SetIcon(media::Picture("icon.bmp"));
  Application.CreateForm(Form1);
  Application.CreateForm(Form2);  // reads the high scores, which need the program's folder
  platform::SetLastWords([] { Form1->SaveWaitingScore(); });
  Application.Run();
  platform::SetLastWords(nullptr);
  Form1->SaveWaitingScore();
  Application.Shutdown();
  platform::SetSoundDevice(nullptr);
  return 0;
}
