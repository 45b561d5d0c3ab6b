#include "app/application.h"

#include <QApplication>

#include "app/build_info.h"
#include "app/frame_race.h"
#include "app/session_end_watcher.h"
#include "app/window_common.h"

namespace rsq::app {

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
    // Destroying a window that is still shown hides it as well.
    WaitBeforeHiding(forms_.back().window.get());
    forms_.back().window.reset();
    forms_.back().clearVariable();
    forms_.pop_back();
  }
}

void TApplication::Run() {
  if (!forms_.empty()) forms_.front().window->show();
  QApplication::exec();
}

void TApplication::Terminate() {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace rsq::app
