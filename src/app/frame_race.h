#pragma once

// Qt's Wayland client before 6.4.3 (Debian 12 has 6.4.2) destroys a window's pending frame
// callback from two threads without a lock: its frame-event thread when the compositor answers,
// and the main thread when the window is hidden. Hidden within about a frame of its last paint,
// a window can have the callback freed twice, and the program aborts in wl_proxy_unref. A hide
// no sooner than ~100 ms after the window's last paint has never been seen to abort.
//
// So each hide the program makes itself (a message box closing, Finish, the closing window, the
// graph's menu and save dialog) calls WaitBeforeHiding first. Only on that client does it note
// paints and wait; on every other platform and version it returns at once. Hides Qt makes by
// itself (the boxes' own menus, tooltips) stay exposed: docs/desktops.md.

class QWidget;

namespace rsq::app {

// Blocks until `window` has not painted for ~100 ms, where the race exists.
void WaitBeforeHiding(const QWidget* window);

// A window of the program's own (a menu, a dialog) that waits before every hide, whichever way
// Qt hides it.
template <typename Window>
class WaitingBeforeHiding : public Window {
 public:
  using Window::Window;
  void setVisible(bool visible) override {
    if (!visible && this->isVisible()) WaitBeforeHiding(this);
    Window::setVisible(visible);
  }
};

}  // namespace rsq::app
