// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's backend: each window a canvas of its own in the page, stacked as the desktop
// stacks windows (the one shown last on top, which takes the keys; a click goes to the canvas
// under it), the page's viewport the one monitor, the page's events the input.
//
// The program runs on the page's one thread. Where it would block (the event loop between
// events, the nested waits), it suspends instead (emscripten's Asyncify) and hands the page
// back to the browser until an event or the wait's deadline comes: no timer runs while the game
// has nothing due, and no frame is drawn while nothing changes.
#include <emscripten.h>  // emscripten_get_now

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/i18n.h"
#include "platform/keys.h"
#include "platform/sdl.h"

// The page's side (page_web.js).
extern "C" {
void calvorin_page_start();
int calvorin_page_width();
int calvorin_page_height();
int calvorin_page_next_event(int* record, char* text, int text_size);
void calvorin_page_wait(double ms);
void calvorin_page_place(int id, int x, int y, int w, int h);
void calvorin_page_show(int id, int shown);
void calvorin_page_fill(int id, int x, int y, int w, int h, int r, int g, int b);
void calvorin_page_put(int id, const std::uint8_t* rgba, int x, int y, int w, int h);
void calvorin_page_cursor(int hand);
void calvorin_page_text_input(int on);
void calvorin_page_ended();
void calvorin_page_words(const char* ended, const char* again, const char* held, const char* none,
                         const char* full);
}

namespace platform {

namespace {

class WebBackend : public Backend {
 public:
  WebBackend() {
    calvorin_page_start();
    // The page's own words, in the player's language: they are said outside the canvases.
    calvorin_page_words(
        // TRANSLATORS: the browser's page once the game has ended (its Exit button).
        _("Calvorin has ended."),
        // TRANSLATORS: the button under "Calvorin has ended.": starts the game again.
        _("Play again"),
        // TRANSLATORS: a line under the game in the browser, when a second tab of it is
        // opened: the first tab keeps the high scores, the options and the game in progress.
        _("Calvorin is open in another tab, which keeps the scores and the game: this tab "
          "keeps nothing."),
        // TRANSLATORS: a line under the game in the browser, when the browser gives the page
        // no storage (a private window may, or a setting).
        _("This browser keeps no storage for this page: the game plays, but keeps no scores, "
          "options or game."),
        // TRANSLATORS: the tooltip of the page's button that puts the browser in full screen.
        _("Full screen"));
  }
  ~WebBackend() override { calvorin_page_ended(); }

  ScreenInfo Screen() override { return {calvorin_page_width(), calvorin_page_height(), 32}; }

  std::vector<Monitor> Monitors() override {
    const Rect all{0, 0, calvorin_page_width(), calvorin_page_height()};
    return {{all, all, "page"}};
  }

  std::uint64_t Now() override { return static_cast<std::uint64_t>(emscripten_get_now()); }

  bool PollEvent(InputEvent& out) override {
    int record[9];
    char text[64];
    while (calvorin_page_next_event(record, text, sizeof text))
      if (Translate(record, text, out)) return true;
    return false;
  }

  bool WaitUntil(std::optional<std::uint64_t> deadline) override {
    if (!deadline) {
      calvorin_page_wait(-1);
      return true;
    }
    const std::uint64_t now = Now();
    if (*deadline > now) calvorin_page_wait(double(*deadline - now));
    return true;
  }

  void ShowWindow(TForm& form) override {
    const int id = IdOf(form);
    calvorin_page_place(id, form.Left, form.Top, form.ClientWidth, form.ClientHeight);
    calvorin_page_show(id, 1);
    focus_ = &form;
  }

  void HideWindow(TForm& form) override {
    calvorin_page_show(IdOf(form), 0);
    if (focus_ == &form) focus_ = nullptr;
  }

  void PlaceWindow(TForm& form) override {
    calvorin_page_place(IdOf(form), form.Left, form.Top, form.ClientWidth, form.ClientHeight);
  }

  int CaptionHeight(TForm&) override { return 0; }

  void Present(TForm& form, const Bitmap& frame, std::span<const Rect> rects) override {
    if (frame.Empty() || rects.empty()) return;
    const int id = IdOf(form);
    const Rect at = form.DeviceStage();
    if (rects.size() == 1 && rects[0] == Rect{0, 0, frame.Width(), frame.Height()}) {
      const Color c = form.Color;
      const int w = form.ClientWidth, h = form.ClientHeight;
      calvorin_page_fill(id, 0, 0, w, at.y, c.r, c.g, c.b);
      calvorin_page_fill(id, 0, at.y + at.h, w, h - at.y - at.h, c.r, c.g, c.b);
      calvorin_page_fill(id, 0, at.y, at.x, at.h, c.r, c.g, c.b);
      calvorin_page_fill(id, at.x + at.w, at.y, w - at.x - at.w, at.h, c.r, c.g, c.b);
    }
    for (const Rect& r : rects) {
      const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
      const int x1 = std::min(frame.Width(), r.x + r.w), y1 = std::min(frame.Height(), r.y + r.h);
      if (x1 <= x0 || y1 <= y0) continue;
      const int w = x1 - x0, h = y1 - y0;
      rgba_.resize(std::size_t(w) * std::size_t(h) * 4);
      std::uint8_t* out = rgba_.data();
      for (int y = y0; y < y1; ++y) {
        const std::uint8_t* bgr = frame.ScanLine(y) + x0 * 3;
        for (int x = 0; x < w; ++x, bgr += 3, out += 4) {
          out[0] = bgr[2];
          out[1] = bgr[1];
          out[2] = bgr[0];
          out[3] = 255;
        }
      }
      calvorin_page_put(id, rgba_.data(), x0 + at.x, y0 + at.y, w, h);
    }
  }

  void RaiseWindow(TForm& form) override { calvorin_page_show(IdOf(form), form.Visible() ? 1 : 0); }

  void FocusWindow(TForm& form) override { focus_ = &form; }

  void SetCursor(CursorShape shape) override {
    calvorin_page_cursor(shape == CursorShape::HandPoint);
  }

  void SetTextInput(bool on) override { calvorin_page_text_input(on); }

  void SetIcon(const RgbaPicture&) override {}  // the page's icon is the site's

 private:
  int IdOf(TForm& form) {
    auto [it, made] = ids_.try_emplace(&form, int(ids_.size()));
    return it->second;
  }

  TForm* FormOf(int id) {
    for (auto& [form, known] : ids_)
      if (known == id) return form;
    return nullptr;
  }

  // The window that takes the keys: the last one shown or focused that is still shown.
  TForm* KeyWindow() {
    if (focus_ && focus_->Visible()) return focus_;
    return Application.MainForm();
  }

  bool Translate(const int* record, const char* text, InputEvent& out) {
    out = InputEvent{};
    out.kind = static_cast<InputEvent::Kind>(record[0]);
    using K = InputEvent::Kind;
    if (out.kind == K::MonitorsChanged) {
      // The page's window changed size: the main window fills it again.
      out.form = Application.MainForm();
      return out.form != nullptr;
    }
    out.form = record[1] >= 0 ? FormOf(record[1]) : KeyWindow();
    out.x = record[2];
    out.y = record[3];
    out.button = static_cast<MouseButton>(record[4]);
    out.shift = static_cast<ShiftState>(record[5]);
    out.key = record[6];
    out.us_letter = record[7];
    out.repeat = record[8] != 0;
    if (out.kind == K::Text) out.text = text;
    return out.form != nullptr;
  }

  std::map<TForm*, int> ids_;
  TForm* focus_ = nullptr;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(std::string&, const char*) {
  return std::make_unique<WebBackend>();
}

}  // namespace platform
