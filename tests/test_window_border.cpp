// SPDX-License-Identifier: GPL-3.0-or-later
// Where the X11 path cannot write the server's pixels, SDL's window surface shows the frame:
// there too everything around the play area takes the window's colour, at the first showing
// and after every change of size, so no old picture stays in the border.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/sdl.h"
#include "platform/system.h"

namespace {

struct Window : platform::TForm {
  Window() : TForm("window border") {
    ClientWidth = 300;
    ClientHeight = 200;
    Color = platform::Rgb(0x0000FF);
  }
};

// The colour of one pixel of the window surface, as 0xRRGGBB.
std::uint32_t SurfacePixel(SDL_Surface* s, int x, int y) {
  Uint32 pixel = 0;
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  std::memcpy(&pixel, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(pixel, s->format, &r, &g, &b);
  return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
}

TEST(WindowBorder, SdlsSurfaceIsPaintedAroundThePlayAreaAfterEverySize) {
  platform::sys::SetEnvironment("SDL_VIDEODRIVER",
                                "dummy");  // no X11 path: SDL's surface does the work
  std::string error;
  auto backend = platform::CreateSdlBackend(error);
  ASSERT_TRUE(backend) << error;
  platform::Application.Initialize(std::move(backend));
  Window* form = nullptr;
  platform::Application.CreateForm(form);
  form->SetStage({100, 50, 100, 100}, platform::Scale{20});
  form->Show();
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 256 && !window; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id); w && form->Caption == SDL_GetWindowTitle(w))
      window = w;
  ASSERT_NE(window, nullptr);

  struct Case {
    int width, height;
    int x, y;  // a point of the border
  };
  const Case cases[] = {
      {300, 200, 5, 5}, {300, 200, 250, 100}, {400, 300, 350, 250}, {400, 300, 150, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << " x " << c.height << " at " << c.x << ", " << c.y);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    if (surface->w != c.width) {
      // The window system gives the window a new size, with the old picture in it.
      SDL_SetWindowSize(window, c.width, c.height);
      surface = SDL_GetWindowSurface(window);
      ASSERT_NE(surface, nullptr);
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x65, 0, 7));
      form->Resized(c.width, c.height);
    }
    platform::Application.ProcessMessages();
    EXPECT_EQ(SurfacePixel(surface, c.x, c.y), 0x0000FFu);
  }
  platform::Application.Shutdown();
}

}  // namespace
