/*
 * Starts the handler on caHide, so one that leaves the action alone lets the window close; only
 * caNone refuses the event.
 */
#include "app/close_action.h"

#include <QCloseEvent>

#include "app/handler_guard.h"

namespace rsq::app {

void RunCloseHandler(QWidget& window, QCloseEvent& event,
                     const std::function<void(TCloseAction&)>& handler) {
  TCloseAction Action = caHide;
  RunHandler(&window, [&handler, &Action] { handler(Action); });
  if (Action == caNone) {
    event.ignore();
  } else {
    event.accept();
  }
}

}  // namespace rsq::app
