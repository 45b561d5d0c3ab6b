#pragma once

// A shown, active main window that a test drives as a user does: clicks, typed keys, Tab. Every
// modal box is caught by the watcher; a box that the test did not take fails it.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>
#include <ostream>
#include <vector>

#include "app/form1.h"
#include "modal_box_watcher.h"
#include "support/window_driver.h"

class QLineEdit;
class QPushButton;

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace rsq::app {
class EntryBox;
class GraphView;
class ResultsGrid;
}  // namespace rsq::app

namespace rsq::app::uitest {

using testing_support::GridTexts;

// On Wayland the compositor, not the program, places windows and decides which one is active.
bool CompositorPlacesWindows();

// Waits until the window is active. The headless compositor of the Wayland run has no keyboard
// to give the focus with, so there Qt is told in-process which window is active, as a desktop's
// compositor would on a click; the focus handling inside the program is then Qt's as anywhere.
bool WaitForWindowActive(QWidget* window);

// Another window of the program takes the activation, as the closing window does.
class OtherWindow {
 public:
  OtherWindow() {
    window_.setWindowTitle("another window");
    window_.show();
    window_.activateWindow();
    active_ = WaitForWindowActive(&window_);
  }
  bool active() const { return active_; }

 private:
  QWidget window_;
  bool active_ = false;
};

class WindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TForm1& Form() { return *form_; }
  EntryBox& Edit1();
  EntryBox& Edit2();
  QPushButton& Button1();
  ResultsGrid& Grid1();
  GraphView& Image1();

  // A user acts on the window once it is active again, after a box has gone.
  void WaitUntilActive();
  // Clicks into the box, selects its text and types over it, leaving the focus in the box.
  void TypeInto(EntryBox& box, const QString& text);
  // TypeInto, then a click into the memo: the focus leaves the box.
  void Enter(EntryBox& box, const QString& text);
  void ClickMemo();
  void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void ClickCalculate();
  // Enters both values and clicks Calculate, expecting no box.
  void Calculate(const QString& rSquare, const QString& numberOfData);

  // The boxes shown since the last call.
  std::vector<ShownBox> TakeBoxes() { return boxes_.Take(); }
  // Exactly one box, its text returned; a failure otherwise.
  QString TakeOneBoxText();
  void CloseBoxesWith(Qt::Key key) { boxes_.CloseWith(key); }

  GridTexts GridTextsNow();
  // The graph as the control shows it on screen.
  QImage ShownPicture();

  // What an edit leaves and the window starts with: the grid reset and disabled, the graph empty
  // and disabled, and the default values stored.
  void ExpectResetStateWithDefaultsStored();

  static GridTexts ResetGridTexts();
  static QImage EmptyGraphPicture();

 private:
  std::unique_ptr<TForm1> form_;
  ModalBoxWatcher boxes_;
};

}  // namespace rsq::app::uitest
