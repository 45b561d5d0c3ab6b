#pragma once

// The end of the desktop session ends the program at once, as a session expects: no close handler
// runs, the closing window is not offered, and the process exits with code 0. The ways in:
// - the system's own (platform.h): on Linux SIGTERM and SIGHUP, which a session sends its
//   processes at log-off; on Windows WM_ENDSESSION;
// - the session manager's end (XSMP "Die" on X11), which Qt delivers as a Quit event to the
//   application. QApplication would answer it by closing every window, which the main window
//   refuses; the watcher takes the event first. The program itself never sends Quit.
// - The session manager's request to save: the program keeps no state, so it asks not to be
//   started again with the next session. It never objects to the end.

#include <QObject>
#include <functional>

namespace rsq::app {

class SessionEndWatcher : public QObject {
  Q_OBJECT

 public:
  // Needs Qt's QApplication. endProgram runs on the event loop's thread.
  explicit SessionEndWatcher(std::function<void()> endProgram);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> endProgram_;
};

}  // namespace rsq::app
