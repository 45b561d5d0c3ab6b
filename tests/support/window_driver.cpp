/*
 * Sends synthetic mouse, key and drag events to the window's controls and reads the grid back as
 * plain texts. Keys go to whichever widget has the focus, so a click has to come first.
 */
#include "support/window_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include "app/entry_box.h"
#include "app/results_grid.h"

namespace rsq::testing_support {

void TypeInto(app::EntryBox& box, const QString& text, const std::function<void()>& settle) {
  if (settle) settle();
  QTest::mouseClick(&box, Qt::LeftButton);
  if (settle) settle();
  // A failed ASSERT returns from this helper alone; the calling test runs on.
  ASSERT_EQ(QApplication::focusWidget(), &box);
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  // keyClicks with an empty text sends nothing, so the selected text has to be deleted by key.
  if (text.isEmpty()) {
    QTest::keyClick(&box, Qt::Key_Delete);
  } else {
    QTest::keyClicks(&box, text);
  }
}

void ClickMemo(QWidget& window) {
  // A scroll area receives its mouse events on the viewport, not on the outer widget.
  QTest::mouseClick(Find<QPlainTextEdit>(window, "Memo1").viewport(), Qt::LeftButton);
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, key, modifiers);
}

GridTexts GridTextsOf(const app::ResultsGrid& grid) {
  GridTexts texts(app::ResultsGrid::kRowCount,
                  std::vector<QString>(app::ResultsGrid::kColumnCount));
  for (int row = 0; row < app::ResultsGrid::kRowCount; ++row) {
    for (int column = 0; column < app::ResultsGrid::kColumnCount; ++column) {
      texts[static_cast<size_t>(row)][static_cast<size_t>(column)] = grid.Cell(column, row);
    }
  }
  return texts;
}

// sendEvent returns once the event is handled, so the local mime data outlives both events.
bool DropText(QWidget& target, QPoint at, const QString& text) {
  QMimeData dragged;
  dragged.setText(text);
  QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &enter);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &drop);
  return drop.isAccepted();
}

}  // namespace rsq::testing_support
