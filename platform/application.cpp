// SPDX-License-Identifier: GPL-3.0-or-later
// The event loop: events first, then due timers, then painting; blocking in between.
#include "platform/application.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/system.h"

namespace platform {

TApplication Application;

namespace {

// What a run still held when the process ended without Shutdown; reachable from here, so
// leak checkers do not count it.
std::vector<std::unique_ptr<TForm>>* g_left_forms = nullptr;
Backend* g_left_backend = nullptr;

}  // namespace

TApplication::~TApplication() {
  // main shuts down in order. A run still here during exit() ended some other way, perhaps
  // with its window system gone, where closing a window can wait forever for a reply. The
  // end of the process reclaims it all, so nothing is torn down.
  if (!forms_.empty()) g_left_forms = new std::vector<std::unique_ptr<TForm>>(std::move(forms_));
  g_left_backend = backend_.release();
}

void TApplication::Initialize(std::unique_ptr<Backend> backend) {
  Shutdown();
  backend_ = std::move(backend);
  terminated_ = false;
}

void TApplication::Shutdown() {
  OnMessage = nullptr;  // it belongs to a form about to go
  // Forms first: their controls and timers unregister while the backend still exists.
  while (!forms_.empty()) forms_.pop_back();
  OnShortcutKey = nullptr;
  backend_.reset();
}

std::uint64_t TApplication::Now() const {
  return backend_ ? backend_->Now() : 0;
}

ScreenInfo TApplication::Screen() const {
  return backend_ ? backend_->Screen() : ScreenInfo{};
}

std::vector<Monitor> TApplication::Monitors() const {
  if (backend_) return backend_->Monitors();
  return {};
}

std::string TApplication::ExeName() {
  return sys::ProgramPath();
}

void TApplication::ShowForm(TForm& form) {
  backend_->ShowWindow(form);
  form.Invalidate();
}

void TApplication::HideForm(TForm& form) {
  backend_->HideWindow(form);
  // The keyboard goes back to the main window, with or without a window manager.
  TForm* main = MainForm();
  if (main && main != &form && main->Visible()) backend_->FocusWindow(*main);
}

void TApplication::SetIcon(const RgbaPicture& icon) {
  backend_->SetIcon(icon);
}

void TApplication::Run() {
  if (TForm* main = MainForm()) main->Show();
  while (!terminated_) {
    ProcessMessages();
    if (terminated_) break;
    if (!backend_->WaitUntil(NextTimerDue())) break;  // nothing can ever happen again
  }
}

void TApplication::ProcessMessages() {
  InputEvent event;
  while (backend_->PollEvent(event)) Dispatch(event);
  FireDueTimers();
  PaintForms();
}

void TApplication::Wait(std::uint32_t ms) {
  const std::uint64_t end = Now() + ms;
  for (;;) {
    ProcessMessages();
    // Once the end is asked, what waits (a move's pauses) plays out at once.
    if (Now() >= end || terminated_) return;
    std::optional<std::uint64_t> due = NextTimerDue();
    backend_->WaitUntil(due ? std::min(*due, end) : end);
  }
}

void TApplication::Dispatch(const InputEvent& e) {
  using K = InputEvent::Kind;
  if (e.kind == K::Quit) {
    Terminate();
    return;
  }
  TForm* form = e.form;
  // An event for a form that is gone or hidden has nobody to go to.
  const bool known =
      std::any_of(forms_.begin(), forms_.end(), [form](const auto& f) { return f.get() == form; });
  if (!known || !form->Visible()) return;
  if (OnMessage) {
    bool handled = false;
    OnMessage(e, handled);
    if (handled) return;
  }
  switch (e.kind) {
    case K::Close:
      // The main window's close button ends the program; another window's is its own.
      if (form == MainForm())
        Terminate();
      else if (form->OnClose)
        form->OnClose();
      else
        form->Hide();
      break;
    case K::MouseDown:
      form->MouseDown(e.button, e.shift, e.x, e.y);
      break;
    case K::MouseUp:
      form->MouseUp(e.button, e.shift, e.x, e.y);
      break;
    case K::MouseMove:
      form->MouseMove(e.x, e.y);
      break;
    case K::MouseLeave:
      form->MouseLeave();
      break;
    case K::KeyDown: {
      int key = CommandKey(e.key, e.us_letter);
      if (OnShortcutKey && !e.repeat) OnShortcutKey(key, e.shift);
      if (key != 0) form->KeyDown(key, e.shift, e.repeat);
      break;
    }
    case K::Text:
      form->TextInput(e.text);
      break;
    case K::Expose:
      form->Exposed();
      break;
    case K::Resize:
      form->Resized(e.x, e.y);
      break;
    case K::Move:
      form->Moved(e.x, e.y);
      break;
    case K::FocusGained:
      // A screen-sized window that gains the focus must not bury a stay-on-top one or its
      // own dialog, with or without a window manager.
      for (const auto& f : forms_)
        if (f.get() != form && f->Visible() && (f->StayOnTop || f->PopupParent == form))
          backend_->RaiseWindow(*f);
      break;
    case K::MonitorsChanged:
      if (form->OnMonitorsChanged) form->OnMonitorsChanged();
      break;
    case K::Quit:
      break;
  }
}

void TApplication::FireDueTimers() {
  // Index loop: a handler may create or destroy timers.
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    TTimer* t = timers_[i];
    if (!t->enabled_ || t->running_ || !t->OnTimer) continue;
    const std::uint64_t now = Now();
    if (now < t->due_) continue;
    // Like a window-system timer: ticks that fell behind are merged, not replayed.
    t->due_ += t->interval_;
    if (t->due_ <= now) t->due_ = now + t->interval_;
    t->running_ = true;
    t->OnTimer();
    // The handler may have destroyed the timer; find it again before touching it.
    if (std::find(timers_.begin(), timers_.end(), t) != timers_.end()) t->running_ = false;
  }
}

void TApplication::PaintForms() {
  for (const auto& f : forms_)
    if (f->Visible() && f->Compose()) backend_->Present(*f, f->Frame(), f->Updated());
}

std::optional<std::uint64_t> TApplication::NextTimerDue() const {
  std::optional<std::uint64_t> due;
  for (const TTimer* t : timers_)
    if (t->enabled_ && !t->running_ && t->OnTimer) due = due ? std::min(*due, t->due_) : t->due_;
  return due;
}

// ---- TTimer ----

TTimer::TTimer() {
  Application.timers_.push_back(this);
}

TTimer::~TTimer() {
  std::erase(Application.timers_, this);
}

void TTimer::SetInterval(std::uint32_t ms) {
  if (ms == interval_) return;
  interval_ = ms;
  if (enabled_) due_ = Application.Now() + interval_;
}

void TTimer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on) due_ = Application.Now() + interval_;
}

}  // namespace platform
