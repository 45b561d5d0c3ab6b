/*
 * Clears the minimised flag alone, so a maximised window stays maximised, then shows, raises and
 * activates it.
 */
#include "app/window_show.h"

#include <QWidget>

namespace rsq::app {

void ShowWindow(QWidget& window) {
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace rsq::app
