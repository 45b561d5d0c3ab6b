#pragma once

// A shown, active main window that a test drives as a user does: clicks, typed keys, Tab. Every
// modal box is caught by the watcher; a box that the test did not take fails it.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "app/form1.h"
#include "modal_box_watcher.h"
#include "window_driver.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace rsq::app::uitest {

// Whether a test can copy and paste: not in the Wayland run, for the reason kNoClipboard gives.
bool ClipboardAvailable();
inline constexpr const char* kNoClipboard =
    "a Wayland clipboard belongs to a seat, and the headless compositor has none";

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

class WindowTest : public testing::Test, protected MainWindowDriver {
 protected:
  void SetUp() override;
  void TearDown() override;

  TForm1& Form() const override { return *form_; }

  // Enters both values and clicks Calculate, expecting no box.
  void Calculate(const QString& rSquare, const QString& numberOfData);

  // The boxes shown since the last call.
  std::vector<ShownBox> TakeBoxes() { return boxes_.Take(); }
  // Exactly one box, its text returned; a failure otherwise.
  QString TakeOneBoxText();
  void CloseBoxesWith(Qt::Key key) { boxes_.CloseWith(key); }
  void AnswerNextBoxWith(std::function<bool(QWidget&)> answer) {
    boxes_.HandOverNextBox(std::move(answer));
  }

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
