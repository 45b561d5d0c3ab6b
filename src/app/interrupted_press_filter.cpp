#include "app/interrupted_press_filter.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace rsq::app {

void InterruptedPressFilter::DropNextPress(QWidget* target) { new InterruptedPressFilter(target); }

InterruptedPressFilter::InterruptedPressFilter(QWidget* target) : QObject(target) {
  target->installEventFilter(this);
  // The press is on its way in the same dispatch; once back in the event loop it is too late to
  // be that press, so the filter goes.
  QTimer::singleShot(0, this, &QObject::deleteLater);
}

bool InterruptedPressFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) {
    return QObject::eventFilter(watched, event);
  }
  watched->removeEventFilter(this);
  deleteLater();
  return true;
}

}  // namespace rsq::app
