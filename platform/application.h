// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: forms, the event loop, timers and the clock.
//
// There is one program-wide instance, `Application`. The event loop never spins: between
// events it blocks until the next event arrives or the next timer falls due.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/form.h"

namespace platform {

class TTimer;

class TApplication {
 public:
  TApplication() = default;
  // Tears nothing down: main calls Shutdown. A run still held at exit() is left as it is.
  ~TApplication();

  // Starts over on a backend: forgets the forms and timers of a previous run.
  void Initialize(std::unique_ptr<Backend> backend);
  // Destroys the forms and releases the backend.
  void Shutdown();

  std::string Title;
  // Runs first for every key that is not a repeat, whichever window has it and whatever
  // control has the focus; a handler that sets the key to 0 keeps it from the window.
  TKeyEvent OnShortcutKey;

  // Sees every event meant for a shown form before the form does; setting handled keeps it
  // from the form.
  std::function<void(const InputEvent& event, bool& handled)> OnMessage;

  // Creates a form and makes it the program's; the first one created is the main form,
  // shown when the event loop starts. ref is set before the form's OnCreate runs, so the
  // creation handler may already use it.
  template <class Form>
  void CreateForm(Form*& ref) {
    auto form = std::make_unique<Form>();
    ref = form.get();
    forms_.push_back(std::move(form));
    if (ref->OnCreate) ref->OnCreate();
  }
  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

  // Runs the event loop until Terminate, then returns.
  void Run();
  // Handles every pending event, then the timers that are due, then paints what changed.
  void ProcessMessages();
  // Waits ms milliseconds while messages go on being processed; returns early only once the
  // program is to end (Terminate), so that a move under way plays out without its pauses.
  void Wait(std::uint32_t ms);
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  std::uint64_t Now() const;
  ScreenInfo Screen() const;
  std::vector<Monitor> Monitors() const;
  // The executable's full path.
  static std::string ExeName();

  Backend& backend() const { return *backend_; }
  bool HasBackend() const { return backend_ != nullptr; }

  // Forms report here when they are shown or hidden and when their cursor changes.
  void ShowForm(TForm& form);
  void HideForm(TForm& form);
  void SetIcon(const RgbaPicture& icon);

 private:
  friend class TTimer;
  void Dispatch(const InputEvent& event);
  void FireDueTimers();
  void PaintForms();
  std::optional<std::uint64_t> NextTimerDue() const;

  std::unique_ptr<Backend> backend_;
  std::vector<std::unique_ptr<TForm>> forms_;
  std::vector<TTimer*> timers_;
  bool terminated_ = false;
};

extern TApplication Application;

// An interval timer. Enabling an enabled timer does not restart its period, and a timer
// never re-enters its own handler while that handler runs.
class TTimer {
 public:
  TTimer();
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);

  TNotifyEvent OnTimer;

 private:
  friend class TApplication;
  std::uint32_t interval_ = 1000;
  bool enabled_ = false;
  bool running_ = false;
  std::uint64_t due_ = 0;
};

}  // namespace platform
