#pragma once

// Drops the mouse press that Qt is about to deliver to a widget, when that press moved the focus
// and a modal box came up in between: its release went to the box, and a press without release
// would leave a button sunk and holding the mouse.

#include <QObject>

class QWidget;

namespace rsq::app {

class InterruptedPressFilter : public QObject {
 public:
  static void DropNextPress(QWidget* target);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit InterruptedPressFilter(QWidget* target);
};

}  // namespace rsq::app
