// SPDX-License-Identifier: GPL-3.0-or-later
// A form: a window holding controls in creation order.
//
// A form paints its controls in creation order, later over earlier, with edit fields above
// everything. It composes off screen and presents only what changed: each frame repaints the
// areas its controls marked, every control that meets them clipped to them, over the form's
// colour (platform/compositor.cpp). Input reaches the control under the pointer, the control
// that took a press until its release, and the focused edit field (platform/input.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace platform {

// FullScreen: the window manager's full-screen state, over every panel, on the monitor the
// form's bounds lie on.
enum class TWindowState { Normal, FullScreen };

class TForm {
 public:
  explicit TForm(std::string caption);
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  std::string Caption;
  platform::Color Color{};  // the background; a change shows on the next frame
  bool BorderNone = true;
  // The player may change the window's size, down to MinWidth x MinHeight (0: any).
  bool Resizable = false;
  int MinWidth = 0, MinHeight = 0;
  bool StayOnTop = false;
  // Set on a dialog of another form: the window manager keeps it above that form (and the
  // keyboard follows it there), not above every program.
  TForm* PopupParent = nullptr;
  bool DoubleBuffered = false;  // we always compose off screen; kept for the creation order
  TWindowState WindowState = TWindowState::Normal;

  // The window's place on the screen and its size, in the screen's pixels.
  int Left = 0, Top = 0, ClientWidth = 0, ClientHeight = 0;

  // What the form draws: its stage, a rectangle of client coordinates in logical pixels,
  // shown at a scale (platform/scale.h) with its top-left corner fixed. A logical edge p lies
  // in the window at corner + scale.Edge(p - corner), and a window pixel belongs to the
  // logical pixel whose square covers it; controls are placed and input arrives in logical
  // pixels. Outside the stage the window shows Color, painted by the window system: no
  // frame of ours covers it. Until set: the whole client area at scale 1.
  void SetStage(Rect stage, platform::Scale scale);
  Rect Stage() const;
  platform::Scale Scale() const { return scale_; }
  // The stage's place in the window, in the screen's pixels.
  Rect DeviceStage() const;

  // Runs once when Application.CreateForm has made the form and set the program's pointer
  // to it, so the handler may reach the form through that pointer.
  TNotifyEvent OnCreate;
  // Runs as the form is shown, before its window appears: a Left or Top set here places
  // this very showing.
  TNotifyEvent OnShow;
  // Runs when the window manager's close button of a form other than the main one is used;
  // without a handler the form hides. Closing the main form ends the program.
  TNotifyEvent OnClose;
  // Commands: a held key reaches it once, its repeats do not.
  TKeyEvent OnKeyDown;
  // Runs when the window has taken a new size (ClientWidth and ClientHeight hold it).
  TNotifyEvent OnResize;
  // Runs when the window has come to another place on the screen (Left and Top hold it).
  TNotifyEvent OnMove;
  // Runs on the main form when a monitor came, went or changed its size or work area.
  TNotifyEvent OnMonitorsChanged;
  // Every press of a mouse button anywhere in the window, on a control or not, before the
  // control under it has it; in logical pixels.
  TMouseEvent OnMouseDown;

  bool Visible() const { return visible_; }
  void Show();
  void Hide();

  const std::vector<TControl*>& Controls() const { return controls_; }
  TEdit* ActiveEdit() const { return focused_; }
  // The whole window is painted again on the next frame.
  void Invalidate() { full_ = true; }
  // The window lost what it showed: the next frame presents all of it again.
  void Exposed() { resend_ = true; }
  // The window system gave the window a new size: the form takes it and repaints.
  void Resized(int width, int height);
  // The window system moved the window: the form takes its new place.
  void Moved(int left, int top);
  // A shown window takes the frame, place and size the form now holds, and is painted whole.
  void Place();

  // Composes what changed; true when anything did. Updated() then lists the parts of the
  // frame repainted, to be presented.
  bool Compose();
  const Bitmap& Frame() const { return frame_; }
  const std::vector<Rect>& Updated() const { return updated_; }

  // Input, in the window's own pixels; the form hands it on in logical pixels.
  void MouseDown(MouseButton button, ShiftState shift, int x, int y);
  void MouseUp(MouseButton button, ShiftState shift, int x, int y);
  void MouseMove(int x, int y);
  void MouseLeave();
  void KeyDown(int key, ShiftState shift, bool repeat = false);
  void TextInput(const std::string& utf8);

 private:
  friend class TControl;
  friend class TEdit;
  void Add(TControl* control) { controls_.push_back(control); }
  void Remove(TControl* control);
  void SetFocus(TEdit* edit);
  void SetHovered(TControl* control);
  TControl* ControlAt(int x, int y) const;
  void CollectChanges(std::vector<Rect>& dirty);
  void PaintArea(Surface& surface, Rect area);
  // A point of the window in logical pixels.
  int LogicalX(int x) const;
  int LogicalY(int y) const;

  std::vector<TControl*> controls_;
  Bitmap frame_;
  std::optional<Rect> stage_;
  platform::Scale scale_;
  std::vector<Rect> uncovered_;  // areas left by controls that are gone
  std::vector<Rect> updated_;
  bool visible_ = false;
  bool full_ = true;
  bool resend_ = false;
  platform::Color composed_color_{};
  TControl* captured_ = nullptr;
  TControl* hovered_ = nullptr;
  TEdit* focused_ = nullptr;
};

}  // namespace platform
