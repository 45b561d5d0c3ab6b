#include <QApplication>
#include <QByteArray>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "app/build_info.h"
#include "app/form1.h"
#include "app/form2.h"
#include "program_info.h"

namespace {

// The executable's version record. Linux executables have no version resource, so the record
// stands in a section of its own: `readelf -p .rsq_version R-square` shows it.
[[gnu::used, gnu::section(".rsq_version")]] constexpr std::array kRecord =
    std::to_array(rsq::app::kVersionRecord);

QtMessageHandler qtHandler = nullptr;

// Without a display, or with a compositor that refuses the program, Qt gives up with a fatal
// message and aborts, which leaves a core dump. Say what is wrong instead and end quietly.
void EndQuietlyOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    qtHandler(type, context, message);
    return;
  }
  const QByteArray text = message.toLocal8Bit();
  std::fprintf(stderr,
               "%s: cannot show its window: %s\n"
               "It needs a desktop: an X display (DISPLAY) or a Wayland compositor "
               "(WAYLAND_DISPLAY) that accepts it.\n",
               rsq::kProgramName, text.constData());
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace

int main(int argc, char** argv) {
  qtHandler = qInstallMessageHandler(EndQuietlyOnFatal);
  // 1. Qt's start-up, which also initialises its application object; ours gives the program its
  //    icon and the session's end its way out.
  QApplication qtApplication(argc, argv);
  rsq::app::TApplication Application;
  // 2. The main window, then the closing window, which stays hidden.
  Application.CreateForm(rsq::app::Form1);
  Application.CreateForm(rsq::app::Form2);
  // 3. Shows the main window and dispatches events until termination is requested.
  Application.Run();
  // 4. Both windows go with the application object. Every end is a normal one.
  return 0;
}
