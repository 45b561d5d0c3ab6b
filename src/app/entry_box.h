#pragma once

// A single-line entry box with the two events the window relies on:
// - textChanged (QLineEdit's own): every change of the text, typed or set by the program, and
//   not when the text set equals the present one;
// - Exit: the focus has moved from this box to another control of the same window, once for
//   each time the box took the focus. Losing the focus because the whole window was
//   deactivated, or to a context menu, is no exit; a click on another control of the window
//   while it is inactive is one, at the click, before that control sees it.
//
// Whatever is pasted, dropped or committed by an input method keeps only its text before the
// first line break (LF, CR, VT, FF, NEL, U+2028, U+2029) or NUL, as single-line fields of Windows
// and GTK keep it: a cell copied from a spreadsheet ends in a line break. The text is never cut for
// length. A box takes the focus when text is dropped on it, so the dropped text is taken over like
// typed text.
//
// When a handler of Exit shows a modal box while the mouse press that moved the focus is still
// being delivered, the user releases the button over the box; the press is then dropped, so the
// control that was clicked is not left holding a press without its release.

#include <QLineEdit>
#include <QPointer>

class QWindow;

namespace rsq::app {

class EntryBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit EntryBox(QWidget* parent);
  ~EntryBox() override;

  std::string Text() const;

 signals:
  void Exit();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void TookFocus();
  void OnFocusChanged(QWidget* from, QWidget* to);
  void OnWindowFocusObjectChanged(QObject* object);
  void LeaveFor(QWidget* to);

  // The box holds its window's focus, whether or not the window is active.
  bool holdsFocus_ = false;
  QPointer<QWindow> watchedWindow_;
};

}  // namespace rsq::app
