#include <signal.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QString>

#include "support/build_folders.h"
#include "system_events.h"

namespace rsq::app::uitest {
namespace {

// Sets an environment variable; the returned function puts back what was there.
std::function<void()> SetEnvironment(const char* name, const QByteArray& value) {
  const QByteArray saved = qgetenv(name);
  const bool wasSet = qEnvironmentVariableIsSet(name);
  qputenv(name, value);
  return [name, saved, wasSet] {
    if (wasSet) {
      qputenv(name, saved);
    } else {
      qunsetenv(name);
    }
  };
}

// What Qt posts when the locale settings change.
void AnnounceLocaleChange() {
  QEvent localeChange(QEvent::LocaleChange);
  QCoreApplication::sendEvent(qApp, &localeChange);
}

}  // namespace

// The decimal-comma locale is the one the build compiles.
RegionalDecimalMark::RegionalDecimalMark(char mark) {
  const QByteArray localeDirectory = rsq::test::TestLocaleFolder();
  if (mark == ',') {
    if (!QDir(QString::fromUtf8(localeDirectory + "/de_DE.UTF-8")).exists()) return;
    restore_.push_back(SetEnvironment("LOCPATH", localeDirectory));
    restore_.push_back(SetEnvironment("LC_ALL", "de_DE.UTF-8"));
  } else if (mark == '.') {
    restore_.push_back(SetEnvironment("LC_ALL", "C"));
  } else {
    return;
  }
  available_ = true;
  AnnounceLocaleChange();
}

RegionalDecimalMark::~RegionalDecimalMark() {
  if (!available_) return;
  for (auto restore = restore_.rbegin(); restore != restore_.rend(); ++restore) (*restore)();
  AnnounceLocaleChange();
}

std::vector<SessionEnd> SystemSessionEnds() {
  return {{"SIGTERM", [] { raise(SIGTERM); }}, {"SIGHUP", [] { raise(SIGHUP); }}};
}

}  // namespace rsq::app::uitest
