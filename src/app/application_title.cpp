/*
 * Cuts the title out of the path Qt reports, which has forward slashes on every platform; a name
 * without a stem gives an empty title.
 */
#include "app/application_title.h"

#include <QCoreApplication>

namespace rsq::app {

QString ApplicationTitleFromPath(const QString& executablePath) {
  const QString fileName = executablePath.section(QLatin1Char('/'), -1);
  const QString stem = fileName.section(QLatin1Char('.'), 0, 0);
  if (stem.isEmpty()) return stem;
  return stem.left(1) + stem.mid(1).toLower();
}

QString ApplicationTitle() {
  return ApplicationTitleFromPath(QCoreApplication::applicationFilePath());
}

}  // namespace rsq::app
