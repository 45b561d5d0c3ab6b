#include "app/frame_race.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QVersionNumber>
#include <QWidget>

namespace rsq::app {
namespace {

// Well past the frame (16 ms at 60 Hz) in which the compositor answers, with room for a loaded
// machine.
constexpr qint64 kQuietMilliseconds = 100;

// When each top-level window last painted; every paint of a widget ends in a commit of its
// window's surface, which asks the compositor for a frame callback.
class PaintClock : public QObject {
 public:
  explicit PaintClock(QObject* parent) : QObject(parent) { clock_.start(); }

  qint64 MillisecondsSinceLastPaint(const QWidget* window) const {
    const auto found = lastPaint_.constFind(window);
    return found == lastPaint_.constEnd() ? kQuietMilliseconds : clock_.elapsed() - *found;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    const auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Paint) {
      lastPaint_.insert(widget->window(), clock_.elapsed());
    } else if (event->type() == QEvent::Hide && widget->isWindow()) {
      // A hidden window has no callback pending, and its address may come back as a new window.
      lastPaint_.remove(widget);
    }
    return false;
  }

 private:
  QElapsedTimer clock_;
  QHash<const QWidget*, qint64> lastPaint_;
};

QPointer<PaintClock>& Clock() {
  static QPointer<PaintClock> clock;
  return clock;
}

// The client carries the race: the Wayland platform, Qt below 6.4.3.
bool WaylandClientHasFrameRace() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
         QVersionNumber::fromString(QLatin1String(qVersion())) < QVersionNumber(6, 4, 3);
}

// Runs as the application object is made, before any window can paint.
void StartPaintClock() {
  if (!WaylandClientHasFrameRace()) return;
  Clock() = new PaintClock(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(Clock());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartPaintClock)

void WaitBeforeHiding(const QWidget* window) {
  const PaintClock* clock = Clock();
  if (clock == nullptr) return;
  const qint64 wait = kQuietMilliseconds - clock->MillisecondsSinceLastPaint(window);
  // The main thread only sleeps: the frame-event thread answers the callback meanwhile, and no
  // new paint can start.
  if (wait > 0) QThread::msleep(static_cast<unsigned long>(wait));
}

}  // namespace rsq::app
