#pragma once

namespace rsq::app {

// What becomes of a window after its close handler: caNone keeps it open, caHide hides it (and,
// for the main window, ends the program).
enum TCloseAction { caNone, caHide, caFree, caMinimize };

}  // namespace rsq::app
