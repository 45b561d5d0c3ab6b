#pragma once

// Driving the main window as a user does, for the in-process window tests: finding its
// controls, typing into a box, clicking, pressing keys, reading the grid.

#include <QString>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rsq::app {
class EntryBox;
class ResultsGrid;
}  // namespace rsq::app

namespace rsq::testing_support {

// The texts of all cells, row by row: cells[row][column].
using GridTexts = std::vector<std::vector<QString>>;

template <typename Control>
Control& Find(QWidget& window, const char* name) {
  auto* control = window.findChild<Control*>(QString::fromLatin1(name));
  if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return *control;
}

// Clicks into the box, selects its text and types over it, leaving the focus in the box.
// settle runs before the click and after it (leaving the box before may have shown a box).
void TypeInto(app::EntryBox& box, const QString& text, const std::function<void()>& settle = {});

// A click into the window's memo.
void ClickMemo(QWidget& window);

// A key pressed on the focused control; a failure when nothing has the focus.
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

GridTexts GridTextsOf(const app::ResultsGrid& grid);

// A text dragged from elsewhere and dropped at a point of the widget; whether it took the drop.
bool DropText(QWidget& target, QPoint at, const QString& text);

}  // namespace rsq::testing_support
