#pragma once

// Watches for modal boxes while a test types and clicks. Every box that comes up is recorded
// and closed with Enter (or the key chosen), from a timer that runs inside the box's own event
// loop; a box that does not close that way is rejected after a few tries. So a test never hangs
// on a box, and it sees each box it caused in Take(). A file dialog is left to the test.

#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

namespace rsq::app::uitest {

struct ShownBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  bool defaultIsEscape = false;  // one button that is both default and cancel
  bool closedByKey = false;
  QRect frame;
  QRect screenArea;
};

class ModalBoxWatcher {
 public:
  ModalBoxWatcher();

  void CloseWith(Qt::Key key) { closingKey_ = key; }
  // The next box `answer` takes (returns true for) is the test's: answered by it from this
  // timer while the box is up, and neither recorded nor closed by key. A test's own timer could
  // find the box already closed by the key, and answer a question the key had answered.
  void HandOverNextBox(std::function<bool(QWidget&)> answer) { answer_ = std::move(answer); }
  // The boxes shown since the last call, in order.
  std::vector<ShownBox> Take();
  // Every box seen since the watcher was made.
  long ShownInAll() const { return shownInAll_; }

 private:
  void Poll();

  QTimer timer_;
  Qt::Key closingKey_ = Qt::Key_Return;
  std::function<bool(QWidget&)> answer_;
  std::vector<ShownBox> shown_;
  QWidget* current_ = nullptr;
  int triesOnCurrent_ = 0;
  long shownInAll_ = 0;
};

}  // namespace rsq::app::uitest
