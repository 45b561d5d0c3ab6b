#include "app/entry_box.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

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

EntryBox::~EntryBox() {
  // QWidget's destructor gives up the focus and so reports focus changes, when this part of the
  // object is gone already.
  disconnect(qApp, nullptr, this, nullptr);
  if (watchedWindow_) disconnect(watchedWindow_, nullptr, this, nullptr);
}

std::string EntryBox::Text() const { return text().toStdString(); }

void EntryBox::focusInEvent(QFocusEvent* event) {
  holdsFocus_ = true;
  // A click into an inactive window moves its focus without any focus event; only the native
  // window tells. Its handle exists once the box can take the focus.
  QWindow* handle = window()->windowHandle();
  if (handle != watchedWindow_) {
    if (watchedWindow_) disconnect(watchedWindow_, nullptr, this, nullptr);
    watchedWindow_ = handle;
    if (handle) {
      connect(handle, &QWindow::focusObjectChanged, this, &EntryBox::OnWindowFocusObjectChanged);
    }
  }
  QLineEdit::focusInEvent(event);
}

void EntryBox::OnFocusChanged(QWidget* from, QWidget* to) {
  if (from != this || to == nullptr || to->window() != window()) return;
  LeaveFor(to);
}

void EntryBox::OnWindowFocusObjectChanged(QObject* object) {
  // In an active window QApplication reports the move itself, after the focus events.
  if (window()->isActiveWindow()) return;
  auto* to = qobject_cast<QWidget*>(object);
  if (to == nullptr || to == this || to->window() != window()) return;
  LeaveFor(to);
}

void EntryBox::LeaveFor(QWidget* to) {
  if (!holdsFocus_) return;
  holdsFocus_ = false;
  const bool pressInProgress = QGuiApplication::mouseButtons() != Qt::NoButton;
  const QPointer<QWidget> target = to;
  emit Exit();
  if (pressInProgress && QGuiApplication::mouseButtons() == Qt::NoButton && target) {
    InterruptedPressFilter::DropNextPress(target);
  }
}

}  // namespace rsq::app
