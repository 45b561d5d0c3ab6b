#pragma once

// The application object over Qt's: it creates the windows into their program-wide variables,
// shows the first one created (the main window) when it runs the event loop, and ends the loop
// on request. It owns the windows and destroys them, last created first, when it goes.
//
// From its construction on, the end of the desktop session ends the program at once with exit
// code 0 (session_end_watcher.h), and no window's close ends it: only Terminate does.

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace rsq::app {

class SessionEndWatcher;

class TApplication {
 public:
  // Needs Qt's QApplication.
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Creates a window hidden, its creation handler run, into its variable. Qt has no create step
  // apart from the constructor, so the variable is set once the creation handler has run; no
  // creation handler reads its own window's variable.
  template <typename TForm>
  void CreateForm(TForm*& variable);

  // Shows the main window and dispatches events until termination is requested.
  void Run();

  // Posts the request and returns at once: the loop ends after the running handler has returned
  // and the events posted before have been dispatched.
  static void Terminate();

 private:
  struct CreatedForm {
    std::unique_ptr<QWidget> window;
    std::function<void()> clearVariable;
  };

  std::unique_ptr<SessionEndWatcher> sessionEnd_;
  std::vector<CreatedForm> forms_;
};

template <typename TForm>
void TApplication::CreateForm(TForm*& variable) {
  auto window = std::make_unique<TForm>();
  variable = window.get();
  forms_.push_back({std::move(window), [&variable] { variable = nullptr; }});
}

}  // namespace rsq::app
