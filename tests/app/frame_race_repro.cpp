// The program's message boxes closed 0-5 ms after they open, as scripted input and screen-reader
// scripts close them, one box after another. On a Wayland client with the frame-callback race
// (src/app/frame_race.h) this aborted about once in 800 boxes. A line for each box closed lets
// frame_race_check.py count the boxes of a run that aborts.
//   frame_race_repro BOXES SEED

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "app/handlers.h"

namespace {

class CloseSoonAfterShow : public QObject {
 public:
  explicit CloseSoonAfterShow(unsigned seed) : random_(seed) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        QTimer::singleShot(delay_(random_), Qt::PreciseTimer, box,
                           [box] { QTest::keyClick(box, Qt::Key_Return); });
      }
    }
    return false;
  }

 private:
  std::mt19937 random_;
  std::uniform_int_distribution<int> delay_{0, 5};
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: frame_race_repro BOXES SEED\n");
    return 2;
  }
  const long boxes = std::strtol(argv[1], nullptr, 10);
  CloseSoonAfterShow closer(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
  application.installEventFilter(&closer);
  QWidget owner;
  owner.resize(320, 240);
  owner.show();
  for (long box = 1; box <= boxes; ++box) {
    rsq::app::ShowMessage(&owner, QStringLiteral("Box %1").arg(box));
    std::printf("closed %ld\n", box);
    std::fflush(stdout);
  }
  // Qt 6.8.2's Wayland client can deadlock in its own teardown: its event thread may quit with a
  // read the main thread prepared for it, and the frame thread then waits for that read forever
  // (10 of 60 runs of this program hung there). The boxes are what is checked here, not that.
  std::_Exit(0);
}
