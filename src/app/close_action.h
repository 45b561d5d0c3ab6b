#pragma once

#include <functional>

class QCloseEvent;
class QWidget;

namespace rsq::app {

// What becomes of a window after its close handler: caNone keeps it open, caHide hides it (and,
// for the main window, ends the program).
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// Runs a window's close handler with the action caHide, through RunHandler, and applies the
// action it leaves: caNone keeps the window open.
void RunCloseHandler(QWidget& window, QCloseEvent& event,
                     const std::function<void(TCloseAction&)>& handler);

}  // namespace rsq::app
