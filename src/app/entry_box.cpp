#include "app/entry_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>

#include "app/interrupted_press_filter.h"

namespace rsq::app {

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
