#include "app/entry_box.h"

#include <QApplication>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QValidator>
#include <QWindow>
#include <algorithm>
#include <limits>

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

// Keeps an insertion's text before its first line break or NUL. Every change passes here with the
// cursor at the end of what was inserted, and the text before held no break, so the first break
// lies in the insertion: from it up to the cursor goes, what stood after the cursor stays.
class FirstLineOfInsertion : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& text, int& cursor) const override {
    const qsizetype lineEnd = FirstLineEnd(text);
    if (lineEnd == text.size()) return Acceptable;
    QString after = text.mid(std::max<qsizetype>(cursor, lineEnd));
    after.truncate(FirstLineEnd(after));
    text = text.left(lineEnd) + after;
    cursor = static_cast<int>(lineEnd);
    return Acceptable;
  }

 private:
  static qsizetype FirstLineEnd(const QString& text) {
    // LF, VT, FF, CR, NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR: every line end Unicode knows.
    const auto isLineEnd = [](QChar c) {
      const char16_t u = c.unicode();
      return u == 0 || (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
    };
    return std::find_if(text.begin(), text.end(), isLineEnd) - text.begin();
  }
};

}  // namespace

EntryBox::EntryBox(QWidget* parent) : QLineEdit(parent) {
  setValidator(new FirstLineOfInsertion(this));
  // Qt cuts an insertion at 32767 characters, which could turn a pasted text into another number.
  setMaxLength(std::numeric_limits<int>::max());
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
  TookFocus();
  QLineEdit::focusInEvent(event);
}

void EntryBox::dropEvent(QDropEvent* event) {
  // Qt drops without moving the focus: the box would show a text that no exit ever takes over.
  // In an inactive window the focus moves without a focus event.
  setFocus(Qt::MouseFocusReason);
  if (window()->focusWidget() == this) TookFocus();
  QLineEdit::dropEvent(event);
}

void EntryBox::TookFocus() {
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
