#pragma once

// The edge between Qt and the event handlers, and the boxes the user sees.
//
// Qt cannot carry an exception through its event loop, so every handler that Qt calls runs
// through RunHandler: an exception that leaves the handler is shown in the error box, and the
// program goes on in whatever state the handler left. A close handler runs the same way through
// RunCloseHandler, which then applies the close action it leaves.
//
// Both boxes are modal, return when closed, have one "OK" button that Enter and Escape press,
// stand in the centre of their screen rather than over their owner, and carry the application
// title as caption:
// - the simple message box for the program's own messages: no icon;
// - the error box for an exception that left a handler: the stop icon, and the message with a
//   full stop added by the runtime's rule; the system's own box where it has one (Windows).

#include <QString>
#include <functional>
#include <string_view>

class QCloseEvent;
class QWidget;

namespace rsq::app {

void RunHandler(QWidget* owner, const std::function<void()>& handler) noexcept;

// One step of a handler that must not leave it half done: an exception the step raises is shown
// in the error box, as RunHandler shows it, then `afterError` runs.
void RunStep(QWidget* owner, const std::function<void()>& step,
             const std::function<void()>& afterError);

// What becomes of a window after its close handler: caNone keeps it open, caHide hides it (and,
// for the main window, ends the program).
enum TCloseAction { caNone, caHide };

// Runs a window's close handler with the action caHide, through RunHandler, and applies the
// action it leaves: caNone keeps the window open.
void RunCloseHandler(QWidget& window, QCloseEvent& event,
                     const std::function<void(TCloseAction&)>& handler);

void ShowMessage(QWidget* owner, const QString& text);

void ShowErrorBox(QWidget* owner, std::string_view message);

// The title of the program's message boxes and task-bar button, taken from the executable's file
// name: the directory dropped, cut before the first full stop, every character after the first
// in lower case.
//
//   "/opt/bin/R-square" -> "R-square"      "SAMPLE.EXE" -> "Sample"
//   "my.tool.bin"       -> "my"            ".hidden"    -> ""
QString ApplicationTitleFromPath(const QString& executablePath);

// The title of the running program.
QString ApplicationTitle();

}  // namespace rsq::app
