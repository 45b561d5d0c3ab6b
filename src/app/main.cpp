#include <QApplication>

#include "app/form1.h"
#include "runtime/arithmetic.h"

int main(int argc, char** argv) {
  rsq::SetDefaultFloatingPointMode();
  QApplication application(argc, argv);
  rsq::app::TForm1 Form1;
  Form1.show();
  application.exec();
  return 0;
}
