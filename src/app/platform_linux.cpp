#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QEvent>
#include <QSocketNotifier>
#include <QWidget>
#include <utility>

#include "app/platform.h"

namespace rsq::app::platform {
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
  struct sigaction action = {};
  action.sa_handler = WriteSignalToPipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signalNumber : {SIGTERM, SIGHUP}) sigaction(signalNumber, &action, nullptr);
  return true;
}

// Runs settingsChanged on each QEvent::LocaleChange its owner receives, for the life of its owner.
class LocaleChangeWatcher : public QObject {
 public:
  LocaleChangeWatcher(QObject* owner, std::function<void()> settingsChanged)
      : QObject(owner), settingsChanged_(std::move(settingsChanged)) {}

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::LocaleChange) settingsChanged_();
    return false;
  }

 private:
  std::function<void()> settingsChanged_;
};

// Signals that came while no watcher was listening belong to no one now.
void DrainSignalPipe() {
  unsigned char bytes[64];
  while (read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

QStringList WindowFontFamilies() {
  // Liberation Sans has the metrics of Arial, the nearest common face to the small sans serif
  // the layout was made for.
  return {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica"),
          QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")};
}

bool ShowSystemErrorBox(QWidget* /*owner*/, const QString& /*caption*/, const QString& /*text*/) {
  return false;  // The desktops have no box of their own: the framework's stands in.
}

// SIGTERM and SIGHUP, which a session sends its processes at log-off. The signal handler only
// writes the signal's number into a pipe; the event loop reads it and ends the program.
void WatchSessionEnd(QObject* owner, const std::function<void()>& endProgram) {
  if (!InstallSignalHandlers()) return;
  DrainSignalPipe();
  auto* signalNotifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, owner);
  QObject::connect(signalNotifier, &QSocketNotifier::activated, owner, [endProgram] {
    DrainSignalPipe();
    endProgram();
  });
}

// Qt tells every window of a change of the locale settings: QEvent::LocaleChange.
void WatchRegionalSettings(QWidget* window, const std::function<void()>& settingsChanged) {
  window->installEventFilter(new LocaleChangeWatcher(window, settingsChanged));
}

QString SvgClipboardFormat() { return QStringLiteral("image/svg+xml"); }

}  // namespace rsq::app::platform
