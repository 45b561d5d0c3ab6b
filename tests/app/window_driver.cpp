/*
 * Drives the main window the way a user would, with simulated clicks, keys and drops, and reads
 * back what it shows. Input goes through Qt's test functions to widgets looked up by object name
 * on the form. Actions on the main window first wait until it is active, because keys follow the
 * focus, and a window that fails to become active ends the step with an exception. Calculate
 * chains the smaller steps: fill both boxes, leaving each one, then click the button.
 */
#include "window_driver.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/entry_box.h"
#include "app/form1.h"
#include "app/graph_view.h"
#include "app/results_grid.h"

namespace rsq::app::uitest {

bool CompositorPlacesWindows() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Returns false on timeout instead of throwing; WaitOrThrow turns that into an exception naming
// the window.
bool WaitForWindowActive(QWidget* window) {
  if (CompositorPlacesWindows()) {
    // Qt 6.5 deprecated this for activateWindow(), which asks the compositor, and the headless
    // one has no keyboard to give; the other way in is Qt's private platform interface.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
    return QTest::qWaitFor([window] { return window->isActiveWindow(); });
  }
  return QTest::qWaitForWindowActive(window);
}

namespace {

void WaitOrThrow(QWidget& window) {
  if (!WaitForWindowActive(&window)) {
    throw std::runtime_error("the window " + window.objectName().toStdString() +
                             " never became active");
  }
}

}  // namespace

void Activate(QWidget& window) {
  window.activateWindow();
  WaitOrThrow(window);
}

void ShowActive(QWidget& window) {
  window.show();
  Activate(window);
}

// Sends the key to whichever widget has the focus, in any window, without waiting for activation;
// MainWindowDriver::PressKey adds that wait.
void PressKeyOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr) throw std::runtime_error("a key pressed where nothing has the focus");
  QTest::keyClick(target, key, modifiers);
}

// Sends the enter and drop events directly, with no real drag. sendEvent returns only after
// delivery, so the mime data can live on the stack. The result is whether the drop itself was
// accepted; the answer to the enter event is not looked at.
bool DropText(QWidget& target, QPoint at, const QString& text) {
  QMimeData dragged;
  dragged.setText(text);
  QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &enter);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &drop);
  return drop.isAccepted();
}

EntryBox& MainWindowDriver::Edit1() const { return Find<EntryBox>(Form(), "Edit1"); }
EntryBox& MainWindowDriver::Edit2() const { return Find<EntryBox>(Form(), "Edit2"); }
QPushButton& MainWindowDriver::Button1() const { return Find<QPushButton>(Form(), "Button1"); }
ResultsGrid& MainWindowDriver::Grid1() const { return Find<ResultsGrid>(Form(), "Grid1"); }
GraphView& MainWindowDriver::Image1() const { return Find<GraphView>(Form(), "Image1"); }
QPlainTextEdit& MainWindowDriver::Memo1() const { return Find<QPlainTextEdit>(Form(), "Memo1"); }

// Only waits; unlike Activate, it does not ask for the window to be raised first.
void MainWindowDriver::WaitUntilActive() const {
  if (!Form().isActiveWindow()) WaitOrThrow(Form());
}

void MainWindowDriver::TypeInto(EntryBox& box, const QString& text) const {
  WaitUntilActive();
  QTest::mouseClick(&box, Qt::LeftButton);
  // Leaving the box before may have shown a box, which took the activation.
  WaitUntilActive();
  // The keys below are sent straight to the box whatever has the focus, so without this test a box
  // that a user could not type into would still be filled.
  if (QApplication::focusWidget() != &box) {
    throw std::runtime_error("a click into " + box.objectName().toStdString() +
                             " left the focus elsewhere");
  }
  // Selecting everything makes the first typed character replace the old text. An empty text types
  // no character, so the selection has to be deleted explicitly.
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) {
    QTest::keyClick(&box, Qt::Key_Delete);
  } else {
    QTest::keyClicks(&box, text);
  }
}

// The click into the memo takes the focus out of the box, so whatever the program does on leaving
// it happens before the next step.
void MainWindowDriver::Enter(EntryBox& box, const QString& text) const {
  TypeInto(box, text);
  ClickMemo();
}

void MainWindowDriver::ClickMemo() const {
  WaitUntilActive();
  QTest::mouseClick(Memo1().viewport(), Qt::LeftButton);
}

void MainWindowDriver::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) const {
  WaitUntilActive();
  PressKeyOnFocus(key, modifiers);
}

void MainWindowDriver::ClickCalculate() const {
  WaitUntilActive();
  QTest::mouseClick(&Button1(), Qt::LeftButton);
}

void MainWindowDriver::Calculate(const QString& rSquare, const QString& numberOfData) const {
  Enter(Edit1(), rSquare);
  Enter(Edit2(), numberOfData);
  ClickCalculate();
}

// Indexed as texts[row][column], while Cell takes the column first.
GridTexts MainWindowDriver::ShownGrid() const {
  const ResultsGrid& grid = Grid1();
  GridTexts texts(ResultsGrid::kRowCount, std::vector<QString>(ResultsGrid::kColumnCount));
  for (int row = 0; row < ResultsGrid::kRowCount; ++row) {
    for (int column = 0; column < ResultsGrid::kColumnCount; ++column) {
      texts[static_cast<size_t>(row)][static_cast<size_t>(column)] = grid.Cell(column, row);
    }
  }
  return texts;
}

// Grabs what the widget paints over the picture's area, then converts it to the picture's own
// format, so that comparing the two is not upset by a difference of pixel format.
QImage MainWindowDriver::ShownPicture() const {
  const QImage& picture = Image1().Picture();
  return Image1().grab(picture.rect()).toImage().convertToFormat(picture.format());
}

}  // namespace rsq::app::uitest
