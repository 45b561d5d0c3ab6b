#include "app/application.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QLatin1String>

#include "app/build_info.h"
#include "app/session_end_watcher.h"
#include "app/window_common.h"
#include "graph/prefault_pixels.h"

namespace rsq::app {

namespace {

// Shows the window, its backing store made and mapped in one request before the first frame is
// painted into it (graph/prefault_pixels.h). Qt would make the store when it paints that frame,
// at the same size. Only X11's store is made on request; a store at another scale has no pixels
// to map until it paints.
void ShowWindow(QWidget& window) {
  window.show();
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  QBackingStore* const store = window.backingStore();
  if (store == nullptr) return;
  store->resize(window.size());
  const QPaintDevice* const pixels = store->paintDevice();
  if (pixels != nullptr && pixels->devType() == QInternal::Image) {
    graph::PrefaultPixels(*static_cast<const QImage*>(pixels));
  }
}

}  // namespace

TApplication::TApplication() {
  QApplication::setWindowIcon(MainIcon());
  QApplication::setApplicationVersion(QString::fromLatin1(kFileVersion));
  QApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryId));
  // The program ends through Terminate alone, never because its last window was closed.
  QApplication::setQuitOnLastWindowClosed(false);
  sessionEnd_ = std::make_unique<SessionEndWatcher>(&TApplication::Terminate);
}

TApplication::~TApplication() {
  while (!forms_.empty()) {
    forms_.back().window.reset();
    forms_.back().clearVariable();
    forms_.pop_back();
  }
}

void TApplication::Run() {
  if (!forms_.empty()) ShowWindow(*forms_.front().window);
  QApplication::exec();
}

void TApplication::Terminate() {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace rsq::app
