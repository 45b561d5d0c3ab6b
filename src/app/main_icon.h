#pragma once

// The program's icon MAINICON: one 32 x 32 image in 16 colours, for the application (its task-bar
// button) and both windows. Embedded from resources/mainicon.xpm; resources/mainicon.png (the
// desktop's copy) and resources/mainicon.ico (the Windows resource's) hold the same image.

#include <QIcon>

namespace rsq::app {

QIcon MainIcon();

}  // namespace rsq::app
