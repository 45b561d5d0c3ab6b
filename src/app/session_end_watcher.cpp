#include "app/session_end_watcher.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <utility>

namespace rsq::app {
namespace {

// Read end, write end. Made once and kept open for the life of the process, like the handler:
// a signal that comes while the program is already ending must not kill it.
int gSignalPipe[2] = {-1, -1};

extern "C" void WriteSignalToPipe(int signalNumber) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signalNumber);
  [[maybe_unused]] const ssize_t written = write(gSignalPipe[1], &byte, 1);
  errno = savedErrno;
}

// Without a pipe (out of descriptors at start) the signals keep their default action.
bool InstallSignalHandlers() {
  if (gSignalPipe[0] >= 0) return true;
  if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction action {};
  action.sa_handler = WriteSignalToPipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signalNumber : {SIGTERM, SIGHUP}) sigaction(signalNumber, &action, nullptr);
  return true;
}

// Signals that came while no watcher was listening belong to no one now.
void DrainSignalPipe() {
  unsigned char bytes[64];
  while (read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
  }
}

void AskNotToBeRestarted(QSessionManager& manager) {
  manager.setRestartHint(QSessionManager::RestartNever);
}

}  // namespace

SessionEndWatcher::SessionEndWatcher(std::function<void()> endProgram)
    : endProgram_(std::move(endProgram)) {
  if (InstallSignalHandlers()) {
    DrainSignalPipe();
    auto* signalNotifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, this);
    connect(signalNotifier, &QSocketNotifier::activated, this,
            &SessionEndWatcher::OnSignalReceived);
  }

  QCoreApplication::instance()->installEventFilter(this);
  connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &AskNotToBeRestarted);
  connect(qGuiApp, &QGuiApplication::saveStateRequest, this, &AskNotToBeRestarted);
}

bool SessionEndWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
    endProgram_();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void SessionEndWatcher::OnSignalReceived() {
  DrainSignalPipe();
  endProgram_();
}

}  // namespace rsq::app
