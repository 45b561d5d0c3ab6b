#pragma once

// Shows a window as the program brings one up: visible (out of the task bar when it was
// minimised), in front of the program's other windows, and active. On a window that is shown
// already only the last two happen.

class QWidget;

namespace rsq::app {

void ShowWindow(QWidget& window);

}  // namespace rsq::app
