// The floor of start-up: a bare Qt window with one label, shown and left to the event loop.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QLabel label(QStringLiteral("R-square calculator"));
  label.show();
  return QApplication::exec();
}
