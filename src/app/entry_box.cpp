#include "app/entry_box.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace rsq::app {
namespace {

// Drops the mouse press that Qt is about to deliver to a widget, when that press moved the focus
// and a modal box came up in between: its release went to the box, and a press without release
// would leave a button sunk and holding the mouse.
class InterruptedPressFilter : public QObject {
 public:
  static void DropNextPress(QWidget* target) { new InterruptedPressFilter(target); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) {
      return QObject::eventFilter(watched, event);
    }
    watched->removeEventFilter(this);
    deleteLater();
    return true;
  }

 private:
  explicit InterruptedPressFilter(QWidget* target) : QObject(target) {
    target->installEventFilter(this);
    // The press is on its way in the same dispatch; once back in the event loop it is too late
    // to be that press, so the filter goes.
    QTimer::singleShot(0, this, &QObject::deleteLater);
  }
};

}  // namespace

EntryBox::EntryBox(QWidget* parent) : QLineEdit(parent) {
  // QApplication reports a change of focus once both widgets have had their focus events.
  connect(qApp, &QApplication::focusChanged, this, &EntryBox::OnFocusChanged);
}

std::string EntryBox::Text() const { return text().toStdString(); }

void EntryBox::OnFocusChanged(QWidget* from, QWidget* to) {
  if (from != this || to == nullptr || to->window() != window()) return;
  const bool pressInProgress = QGuiApplication::mouseButtons() != Qt::NoButton;
  const QPointer<QWidget> target = to;
  emit Exit();
  if (pressInProgress && QGuiApplication::mouseButtons() == Qt::NoButton && target) {
    InterruptedPressFilter::DropNextPress(target);
  }
}

}  // namespace rsq::app
