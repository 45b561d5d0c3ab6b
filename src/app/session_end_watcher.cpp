/*
 * Routes the platform's session-end notice and the application's Quit event to one callback, and
 * answers both session manager requests by declining a restart.
 */
#include "app/session_end_watcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <utility>

#include "app/platform.h"

namespace rsq::app {
namespace {

void AskNotToBeRestarted(QSessionManager& manager) {
  manager.setRestartHint(QSessionManager::RestartNever);
}

}  // namespace

SessionEndWatcher::SessionEndWatcher(std::function<void()> endProgram)
    : endProgram_(std::move(endProgram)) {
  platform::WatchSessionEnd(this, endProgram_);
  QCoreApplication::instance()->installEventFilter(this);
  connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &AskNotToBeRestarted);
  connect(qGuiApp, &QGuiApplication::saveStateRequest, this, &AskNotToBeRestarted);
}

bool SessionEndWatcher::eventFilter(QObject* watched, QEvent* event) {
  // A filter on the application object sees events bound for other objects too, so the receiver is
  // compared as well as the type.
  if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
    endProgram_();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace rsq::app
