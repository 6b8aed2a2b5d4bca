// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 backend: borderless windows composed in software, events, cursor and clock.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/device_watch.h"
#include "platform/dpi.h"
#include "platform/form.h"
#include "platform/gamepad.h"
#include "platform/i18n.h"
#include "platform/keys.h"
#include "platform/monitor_watch.h"
#include "platform/sdl.h"
#include "platform/session.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/window_frame.h"
#include "platform/x11.h"

namespace platform {

// SDL reads 0 bits per pixel on some X screens (8 and 30 bits); the X server knows.
int XDefaultDepth();

namespace {

int VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  switch (k) {
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_END:
      return VK_END;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_F11:
      return VK_F11;
    default:
      return 0;
  }
}

bool IsModifier(SDL_Scancode s) {
  return (s >= SDL_SCANCODE_LCTRL && s <= SDL_SCANCODE_RGUI) || s == SDL_SCANCODE_MODE;
}

ShiftState Shift(Uint32 mouse_buttons) {
  const SDL_Keymod mod = SDL_GetModState();
  ShiftState s = 0;
  if (mod & KMOD_SHIFT) s |= ssShift;
  if (mod & KMOD_ALT) s |= ssAlt;
  if (mod & KMOD_CTRL) s |= ssCtrl;
  if (mouse_buttons & SDL_BUTTON_LMASK) s |= ssLeft;
  if (mouse_buttons & SDL_BUTTON_RMASK) s |= ssRight;
  if (mouse_buttons & SDL_BUTTON_MMASK) s |= ssMiddle;
  return s;
}

MouseButton Button(Uint8 b) {
  if (b == SDL_BUTTON_RIGHT) return MouseButton::Right;
  if (b == SDL_BUTTON_MIDDLE) return MouseButton::Middle;
  return MouseButton::Left;
}

SDL_Surface* SurfaceOf(const Bitmap& bmp) {
  // The surface only borrows the bitmap's rows: three bytes a pixel, blue first.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bmp.ScanLine(0)), bmp.Width(),
                                            bmp.Height(), 24, bmp.Width() * 3,
                                            SDL_PIXELFORMAT_BGR24);
}

class SdlBackend : public Backend {
 public:
  ~SdlBackend() override {
    monitor_watch_.reset();  // its connections go before SDL's
    device_watch_.reset();
    gamepads_.reset();
    presenters_.clear();
    void* x_connection = nullptr;
    for (auto& [form, window] : windows_)
      if (!x_connection) x_connection = XConnectionOf(window);
    for (auto& [form, window] : windows_) SDL_DestroyWindow(window);
    SettleXConnection(x_connection);
    if (hand_) SDL_FreeCursor(hand_);
    if (icon_) SDL_FreeSurface(icon_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Last: after an end signal its deadline also covers a display slow to let go.
    StopWatchingEndSignals();
  }

  bool Open(std::string& error, const char* window_class) {
    // Software composition into the window surface: the accelerated path costs far more at
    // start and per frame than our few hundred colour-keyed pixels per change.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The click that focuses a window is a real click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The end signals are ours (WatchEndSignals): SDL's handlers leave a moment in which a
    // signal does not wake a blocked wait.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL takes the windows' class from its environment as the video starts; it is ours
    // there only for that moment, so that no program we start inherits it.
    std::vector<const char*> lent;
    if (window_class)
      for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"})
        if (!std::getenv(name) && sys::SetEnvironment(name, window_class)) lent.push_back(name);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    for (const char* name : lent) sys::UnsetEnvironment(name);
    if (!started) {
      // Our words in the player's language; SDL's own (English) on a line of their own.
      // TRANSLATORS: a line on the terminal; SDL's reason follows on the next line.
      error = std::string(_("cannot open the display")) + "\ncalvorin: SDL: " + SDL_GetError();
      return false;
    }
    // Without a display SDL quietly falls back to drawing nowhere; a game must not.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
        !(asked && !std::strcmp(asked, driver))) {
      // TRANSLATORS: a line on the terminal; keep DISPLAY, the name of a variable.
      error = _("no display found: Calvorin needs a graphical desktop (is DISPLAY set?)");
      return false;
    }
    SDL_StopTextInput();
    SDL_Rect r{};
    SDL_GetDisplayBounds(0, &r);
    origin_x_ = r.x;
    origin_y_ = r.y;
    screen_.width = r.w;
    screen_.height = r.h;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
      screen_.bits_per_pixel = SDL_BITSPERPIXEL(mode.format);
    if (screen_.bits_per_pixel == 0 && driver && !std::strcmp(driver, "x11"))
      screen_.bits_per_pixel = XDefaultDepth();
    if (driver && !std::strcmp(driver, "x11")) EndOnDisplayLoss();
    WatchEndSignals();
    // Controllers work in the background too: the game's window has the focus anyway.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    LookForControllers();
    // A new device node brings the controller layer up again, on this thread: SDL's
    // subsystem counts are not safe across threads. A new sound card has the sound device,
    // silent without one, try again at once: SDL's own event for it comes only while its
    // audio is up, which between tries it is not.
    // A monitor switched off or on while the game runs, which SDL does not tell under X11.
    monitors_event_ = SDL_RegisterEvents(1);
    if (monitors_event_ != Uint32(-1))
      monitor_watch_ = MonitorWatch::Start([type = monitors_event_] {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
      });
    new_device_event_ = SDL_RegisterEvents(1);
    if (new_device_event_ != Uint32(-1))
      device_watch_ = std::make_unique<DeviceWatch>(
          std::vector<std::string>{"/dev/input", "/dev/snd"}, [type = new_device_event_] {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);
          });
    return true;
  }

  ScreenInfo Screen() override { return screen_; }

  std::vector<Monitor> Monitors() override {
    std::vector<Monitor> monitors = SdlMonitors();
    if (!monitor_watch_) return monitors;
    // SDL's list is as it was at start-up; the watch's is as it is now. A monitor SDL knows
    // keeps SDL's name for it (remembered places go by it).
    std::vector<Monitor> now = monitor_watch_->Read();
    if (now.empty()) return monitors;
    for (Monitor& m : now) {
      m.bounds.x -= origin_x_, m.bounds.y -= origin_y_;
      m.work_area.x -= origin_x_, m.work_area.y -= origin_y_;
      const auto same = std::find_if(monitors.begin(), monitors.end(), [&](const Monitor& known) {
        return known.bounds == m.bounds;
      });
      if (same != monitors.end()) m.name = same->name;
    }
    return now;
  }

  std::vector<Monitor> SdlMonitors() {
    std::vector<Monitor> monitors;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
      SDL_Rect all{}, work{};
      if (SDL_GetDisplayBounds(i, &all) != 0) continue;
      // SDL reads the desktop's work area (_NET_WORKAREA under X11); without one, all of it.
      if (SDL_GetDisplayUsableBounds(i, &work) != 0 || work.w <= 0 || work.h <= 0) work = all;
      const char* name = SDL_GetDisplayName(i);
      monitors.push_back({{all.x - origin_x_, all.y - origin_y_, all.w, all.h},
                          {work.x - origin_x_, work.y - origin_y_, work.w, work.h},
                          name ? name : ""});
    }
    if (monitors.empty()) {
      const Rect all{0, 0, screen_.width, screen_.height};
      monitors.push_back({all, all, ""});
    }
    return monitors;
  }
  std::uint64_t Now() override { return SDL_GetTicks64(); }

  bool PollEvent(InputEvent& out) override {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (Translate(e, out)) return true;
    return false;
  }

  bool WaitUntil(std::optional<std::uint64_t> deadline) override {
    if (!deadline) return SDL_WaitEvent(nullptr) == 1;
    const std::uint64_t now = Now();
    if (*deadline <= now) return true;
    SDL_WaitEventTimeout(nullptr, int(std::min<std::uint64_t>(*deadline - now, 1u << 30)));
    return true;
  }

  void ShowWindow(TForm& form) override {
    SDL_Window*& w = windows_[&form];
    if (!w) {
      Uint32 flags = SDL_WINDOW_HIDDEN;
      if (form.BorderNone) flags |= SDL_WINDOW_BORDERLESS;
      if (form.StayOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
      // The window manager's own full-screen state: above every panel, and placed by the
      // window manager itself, so no frame can shift it. SDL picks the monitor the window's
      // bounds lie on.
      if (form.WindowState == TWindowState::FullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      // A window that fills the screen follows it: a tiling window manager or a new
      // resolution may give it another size, and its form lays itself out again.
      if (form.WindowState == TWindowState::FullScreen || form.Resizable)
        flags |= SDL_WINDOW_RESIZABLE;
      w = SDL_CreateWindow(form.Caption.c_str(), origin_x_ + form.Left, origin_y_ + form.Top,
                           form.ClientWidth, form.ClientHeight, flags);
      if (!w) return;
      SDL_SetWindowMinimumSize(w, std::max(1, form.MinWidth), std::max(1, form.MinHeight));
      if (icon_) SDL_SetWindowIcon(w, icon_);
      // Transient for its parent, as a dialog is.
      if (form.PopupParent)
        if (SDL_Window* parent = WindowOf(*form.PopupParent)) SDL_SetWindowModalFor(w, parent);
      // Straight to the X window where we can: SDL's window surface would be a second copy
      // of the whole screen, although only the play area is drawn.
      if (auto presenter = X11Presenter::For(w)) presenters_[&form] = std::move(presenter);
      EndWithTheSession(w);
      // A window the player sizes keeps its size on a monitor of another density; one that
      // follows another (the settings screen) is placed by it.
      if (form.Resizable) FollowMonitorDensity(w);
    } else {
      SDL_SetWindowPosition(w, origin_x_ + form.Left, origin_y_ + form.Top);
      SDL_SetWindowSize(w, form.ClientWidth, form.ClientHeight);
    }
    {
      const MapWatch watch(w);
      SDL_ShowWindow(w);  // returns once the window is mapped
    }
    state_asks_[&form] = 0;
    if (!form.BorderNone && form.WindowState != TWindowState::FullScreen) WantPlace(form);
    // A window that appears takes the keyboard, with or without a window manager.
    FocusWindow(form);
  }

  void HideWindow(TForm& form) override {
    if (SDL_Window* w = WindowOf(form)) SDL_HideWindow(w);
  }

  void PlaceWindow(TForm& form) override {
    SDL_Window* w = WindowOf(form);
    if (!w) return;
    const bool full = form.WindowState == TWindowState::FullScreen;
    state_asks_[&form] = 0;
    // Out of the full-screen state first, also to take it on another monitor: SDL gives the
    // window back its own size then.
    if ((SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0) SDL_SetWindowFullscreen(w, 0);
    SDL_SetWindowMinimumSize(w, std::max(1, form.MinWidth), std::max(1, form.MinHeight));
    SDL_SetWindowResizable(w, full || form.Resizable ? SDL_TRUE : SDL_FALSE);
    const bool framed = (SDL_GetWindowFlags(w) & SDL_WINDOW_BORDERLESS) == 0;
    // The frame goes before the window takes the screen, and comes once it is small, so
    // that a window manager never sees a framed window larger than the screen.
    if (form.BorderNone && framed) SDL_SetWindowBordered(w, SDL_FALSE);
    // A full-screen window goes to its monitor first, at its size: SDL takes the state on the
    // monitor the window is on, and without a window manager that place is all of it.
    SDL_SetWindowSize(w, form.ClientWidth, form.ClientHeight);
    if (!form.BorderNone && !framed) SDL_SetWindowBordered(w, SDL_TRUE);
    SDL_SetWindowPosition(w, origin_x_ + form.Left, origin_y_ + form.Top);
    if (full) {
      wanted_.erase(&form);  // the window manager places a full-screen window itself
      SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      WantPlace(form);
    }
  }

  int CaptionHeight(TForm& form) override {
    SDL_Window* w = WindowOf(form);
    int top = 0;
    if (!w || (SDL_GetWindowFlags(w) & (SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN)) != 0 ||
        SDL_GetWindowBordersSize(w, &top, nullptr, nullptr, nullptr) != 0)
      return 0;
    return std::max(0, top);
  }

  void RaiseWindow(TForm& form) override {
    if (SDL_Window* w = WindowOf(form)) SDL_RaiseWindow(w);
  }

  void Present(TForm& form, const Bitmap& frame, std::span<const Rect> rects) override {
    SDL_Window* w = WindowOf(form);
    if (!w || frame.Empty() || rects.empty()) return;
    const Rect at = form.DeviceStage();
    if (auto it = presenters_.find(&form); it != presenters_.end()) {
      // The whole frame is sent when the window is new, was exposed or changed size: then
      // what lies around the play area is painted too.
      if (rects.size() == 1 && rects[0] == Rect{0, 0, frame.Width(), frame.Height()})
        it->second->FillAround(at, form.ClientWidth, form.ClientHeight, form.Color);
      it->second->Present(frame, at.x, at.y, rects);
      return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(w);  // none on an 8-bit screen
    SDL_Surface* src = SurfaceOf(frame);
    if (target && src) {
      // The window surface keeps what it showed: only the changed parts are copied and sent.
      std::vector<SDL_Rect> areas;
      // As on the X11 path: the whole frame (a new window, an exposure, a new size) paints
      // what lies around the play area too, so no old picture stays there.
      if (rects.size() == 1 && rects[0] == Rect{0, 0, frame.Width(), frame.Height()}) {
        const Uint32 colour = SDL_MapRGB(target->format, form.Color.r, form.Color.g, form.Color.b);
        const SDL_Rect around[] = {
            {0, 0, target->w, at.y},
            {0, at.y + at.h, target->w, target->h - at.y - at.h},
            {0, at.y, at.x, at.h},
            {at.x + at.w, at.y, target->w - at.x - at.w, at.h},
        };
        for (const SDL_Rect& r : around)
          if (r.w > 0 && r.h > 0 && SDL_FillRect(target, &r, colour) == 0) areas.push_back(r);
      }
      for (const Rect& r : rects) {
        SDL_Rect from{r.x, r.y, r.w, r.h}, to{r.x + at.x, r.y + at.y, r.w, r.h};
        // to comes back clipped to the window surface.
        if (SDL_BlitSurface(src, &from, target, &to) == 0 && to.w > 0 && to.h > 0)
          areas.push_back(to);
      }
      if (!areas.empty()) SDL_UpdateWindowSurfaceRects(w, areas.data(), int(areas.size()));
    }
    SDL_FreeSurface(src);
  }

  void FocusWindow(TForm& form) override {
    if (SDL_Window* w = WindowOf(form)) {
      // Raising asks a window manager; without one, only taking the input focus works.
      SDL_RaiseWindow(w);
      SDL_SetWindowInputFocus(w);
    }
  }

  void SetCursor(CursorShape shape) override {
    if (shape == CursorShape::HandPoint) {
      if (!hand_) hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
      if (hand_) SDL_SetCursor(hand_);
    } else {
      SDL_SetCursor(SDL_GetDefaultCursor());
    }
  }

  void SetTextInput(bool on) override { on ? SDL_StartTextInput() : SDL_StopTextInput(); }

  void SetIcon(const RgbaPicture& icon) override {
    icon_picture_ = icon;
    if (icon_) SDL_FreeSurface(icon_);
    icon_ = nullptr;
    // With its alpha channel: SDL gives X11's _NET_WM_ICON and Windows' icon the picture's
    // own edge instead of a square of the background.
    if (!icon_picture_.Empty())
      icon_ = SDL_CreateRGBSurfaceWithFormatFrom(icon_picture_.rgba.data(), icon_picture_.width,
                                                 icon_picture_.height, 32, icon_picture_.width * 4,
                                                 SDL_PIXELFORMAT_RGBA32);
    for (auto& [form, window] : windows_)
      if (window && icon_) SDL_SetWindowIcon(window, icon_);
  }

 private:
  // The first place reported soon after a request is checked and, once, asked for again,
  // allowing for the frame the window manager actually put around it (PlaceToAsk). Only soon
  // after the request: a window that came out where asked reports no move, and a later one
  // is the player's or the window manager's own.
  // The full-screen state and the frameless hint the form asked for, asked for again where the
  // window manager does not hold them.
  void KeepState(TForm& form) {
    SDL_Window* w = WindowOf(form);
    int& asks = state_asks_[&form];
    if (!w || asks >= kStateAsks) return;
    switch (AskForWindowState(w, form.WindowState == TWindowState::FullScreen, form.BorderNone)) {
      case WindowStateAsk::kHeld:
        asks = kStateAsks;  // what the window manager does with it from now on is its own
        break;
      case WindowStateAsk::kAsked:
        ++asks;
        break;
      case WindowStateAsk::kNotYet:
        break;
    }
  }

  void WantPlace(TForm& form) {
    Wanted wanted{{origin_x_ + form.Left, origin_y_ + form.Top}, {}, Now() + kPlaceSettles};
    if (SDL_Window* w = WindowOf(form)) wanted.allowed = Borders(w);
    wanted_[&form] = wanted;
  }
  // Takes the place reported, x and y; gives the one the window is to have.
  void CheckPlace(TForm* form, int& x, int& y) {
    auto it = wanted_.find(form);
    if (it == wanted_.end()) return;
    const Wanted wanted = it->second;
    wanted_.erase(it);
    SDL_Window* w = WindowOf(*form);
    const Point want = wanted.place;
    if (!w || Now() > wanted.until || (x == want.x && y == want.y)) return;
    const Point ask = PlaceToAsk(want, {x, y}, wanted.allowed, Borders(w));
    SDL_SetWindowPosition(w, ask.x, ask.y);
    // SDL reports no move to the place it was asked for, only one elsewhere.
    x = want.x;
    y = want.y;
  }
  // The frame's left and top as SDL knows them, which it takes off a place asked for.
  static Point Borders(SDL_Window* w) {
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(w, &top, &left, nullptr, nullptr) != 0) return {};
    return {left, top};
  }

  SDL_Window* WindowOf(TForm& form) {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second;
  }

  TForm* FormOf(Uint32 window_id) {
    for (auto& [form, window] : windows_)
      if (window && SDL_GetWindowID(window) == window_id) return form;
    return nullptr;
  }

  // SDL's controller layer, up while a joystick is attached and down otherwise: while it is
  // up, SDL wakes the event loop every 3 s to look for controllers.
  void LookForControllers() {
    if (!gamepads_) gamepads_ = std::make_unique<Gamepads>();
    if (SDL_NumJoysticks() <= 0 && DeviceWatch::Needed()) gamepads_.reset();
  }

  bool Translate(const SDL_Event& e, InputEvent& out) {
    // Every event starts from a clean record: nothing of the one before may carry over.
    out = InputEvent{};
    if (e.type == new_device_event_ || e.type == SDL_AUDIODEVICEADDED) {
      if (e.type == new_device_event_) LookForControllers();
      if (SoundDevice* sound = CurrentSoundDevice()) sound->DevicesChanged();
      return false;
    }
    // A controller's button is a key of the main window, which hands it on as it does keys.
    const int pad_key = gamepads_ ? gamepads_->Translate(e) : 0;
    if (e.type == SDL_JOYDEVICEREMOVED) LookForControllers();  // the last one may have gone
    if (pad_key) {
      out.kind = InputEvent::Kind::KeyDown;
      out.form = Application.MainForm();
      out.key = pad_key;
      return out.form != nullptr;
    }
    using K = InputEvent::Kind;
    if (monitors_event_ != Uint32(-1) && e.type == monitors_event_) {
      out.kind = K::MonitorsChanged;
      out.form = Application.MainForm();
      return out.form != nullptr;
    }
    switch (e.type) {
      case SDL_QUIT:
        out.kind = K::Quit;
        return true;
      case SDL_DISPLAYEVENT:
        if (e.display.event != SDL_DISPLAYEVENT_CONNECTED &&
            e.display.event != SDL_DISPLAYEVENT_DISCONNECTED)
          return false;
        out.kind = K::MonitorsChanged;
        out.form = Application.MainForm();
        return out.form != nullptr;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
        out.form = FormOf(e.button.windowID);
        out.x = e.button.x;
        out.y = e.button.y;
        out.button = Button(e.button.button);
        out.shift = Shift(SDL_GetMouseState(nullptr, nullptr));
        return out.form != nullptr;
      case SDL_MOUSEMOTION:
        out.kind = K::MouseMove;
        out.form = FormOf(e.motion.windowID);
        out.x = e.motion.x;
        out.y = e.motion.y;
        return out.form != nullptr;
      case SDL_KEYDOWN:
        out.kind = K::KeyDown;
        out.form = FormOf(e.key.windowID);
        out.key = VirtualKey(e.key.keysym.sym);
        if (e.key.keysym.scancode >= SDL_SCANCODE_A && e.key.keysym.scancode <= SDL_SCANCODE_Z)
          out.us_letter = 'A' + (e.key.keysym.scancode - SDL_SCANCODE_A);
        out.repeat = e.key.repeat != 0;
        out.shift = Shift(SDL_GetMouseState(nullptr, nullptr));
        // Every key is a press (any key skips the intro), except a modifier alone: that is
        // half of a shortcut meant for something else, such as the desktop's Alt+Tab.
        if (out.key == 0 && out.us_letter == 0 && !IsModifier(e.key.keysym.scancode))
          out.key = VK_OTHER;
        return out.form != nullptr && (out.key != 0 || out.us_letter != 0);
      case SDL_TEXTINPUT:
        out.kind = K::Text;
        out.form = FormOf(e.text.windowID);
        out.text = e.text.text;
        return out.form != nullptr;
      case SDL_WINDOWEVENT:
        out.form = FormOf(e.window.windowID);
        // A window manager that takes the window moves it, sizes it or gives it the focus.
        if (out.form && (e.window.event == SDL_WINDOWEVENT_MOVED ||
                         e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                         e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED))
          KeepState(*out.form);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          out.kind = K::Expose;
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          out.kind = K::Resize;
          out.x = e.window.data1;
          out.y = e.window.data2;
        } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
          out.kind = K::Move;
          out.x = e.window.data1;
          out.y = e.window.data2;
          CheckPlace(out.form, out.x, out.y);
          out.x -= origin_x_;
          out.y -= origin_y_;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          out.kind = K::FocusGained;
        else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
          out.kind = K::MouseLeave;
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
          out.kind = K::Close;
        else
          return false;
        return out.form != nullptr;
      default:
        return false;
    }
  }

  ScreenInfo screen_;
  int origin_x_ = 0, origin_y_ = 0;
  std::map<TForm*, SDL_Window*> windows_;
  // Where a window was last asked to go, the frame SDL allowed for then, and until when
  // that is checked.
  struct Wanted {
    Point place, allowed;
    std::uint64_t until;
  };
  static constexpr std::uint64_t kPlaceSettles = 3000;
  std::map<TForm*, Wanted> wanted_;
  // How often the window manager was asked again for a window's state since it was shown or
  // placed: a few times, so that one that refuses the state is not asked without end, and no
  // more once it held the state.
  static constexpr int kStateAsks = 3;
  std::map<const TForm*, int> state_asks_;
  std::map<TForm*, std::unique_ptr<X11Presenter>> presenters_;
  std::unique_ptr<Gamepads> gamepads_;  // null while no joystick is attached
  Uint32 new_device_event_ = Uint32(-1);
  std::unique_ptr<DeviceWatch> device_watch_;
  Uint32 monitors_event_ = Uint32(-1);
  std::unique_ptr<MonitorWatch> monitor_watch_;
  SDL_Cursor* hand_ = nullptr;
  RgbaPicture icon_picture_;  // the pixels icon_ borrows
  SDL_Surface* icon_ = nullptr;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(std::string& error, const char* window_class) {
  auto backend = std::make_unique<SdlBackend>();
  if (!backend->Open(error, window_class)) return nullptr;
  return backend;
}

}  // namespace platform
