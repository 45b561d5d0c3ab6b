#pragma once

// The main window driven as its user drives it: clicks, typed keys and Tab once the window is
// active, and what it shows read back (the boxes, the grid, the graph). The window tests, the
// lifecycle tests, the random session and the app benchmark all act through it. What a user could
// not do (a control that is not there, no focus to type into, a window that never comes up
// active) throws, which fails a test and stops a benchmark.

#include <QImage>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/entry_box.h"
#include "app/form1.h"
#include "app/graph_view.h"
#include "app/results_grid.h"

namespace rsq::app::uitest {

// The texts of all cells, row by row: cells[row][column].
using GridTexts = std::vector<std::vector<QString>>;

template <typename Control>
Control& Find(QWidget& window, const char* name) {
  auto* control = window.findChild<Control*>(QString::fromLatin1(name));
  if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return *control;
}

// On Wayland the compositor, not the program, places windows and decides which one is active.
bool CompositorPlacesWindows();

// Waits until the window is active. The headless compositor of the Wayland run has no keyboard
// to give the focus with, so there Qt is told in-process which window is active, as a desktop's
// compositor would on a click; the focus handling inside the program is then Qt's as anywhere.
bool WaitForWindowActive(QWidget* window);

// The window made active, as a click on it makes it; throws when it does not become active.
void Activate(QWidget& window);
// The window shown, then made active.
void ShowActive(QWidget& window);

// A key pressed on the focused control; throws when nothing has the focus.
void PressKeyOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A text dragged from elsewhere and dropped at a point of the widget; whether it took the drop.
bool DropText(QWidget& target, QPoint at, const QString& text);

// What a user does on the main window and reads from it; a user of the driver names the window.
class MainWindowDriver {
 public:
  virtual ~MainWindowDriver() = default;

  // The main window driven: a test's own, or the program's Form1.
  virtual TForm1& Form() const = 0;

  EntryBox& Edit1() const;
  EntryBox& Edit2() const;
  QPushButton& Button1() const;
  ResultsGrid& Grid1() const;
  GraphView& Image1() const;
  QPlainTextEdit& Memo1() const;

  // A user acts on the window once it is active again, after a box has gone.
  void WaitUntilActive() const;
  // Clicks into the box, selects its text and types over it, leaving the focus in the box.
  void TypeInto(EntryBox& box, const QString& text) const;
  // TypeInto, then a click into the memo: the focus leaves the box.
  void Enter(EntryBox& box, const QString& text) const;
  void ClickMemo() const;
  void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
  void ClickCalculate() const;
  // Enters both values and clicks Calculate.
  void Calculate(const QString& rSquare, const QString& numberOfData) const;

  GridTexts ShownGrid() const;
  // The graph as the control shows it on screen.
  QImage ShownPicture() const;
};

}  // namespace rsq::app::uitest
