#pragma once

// Roles that screen readers should announce where Qt's generic widget role says too little: the
// main window as a window, the closing window as a dialog, the input panel as a grouping, the
// graph as a picture.

namespace rsq::app {

// Installs the roles' accessible factory once; the main window does so before it makes its
// controls.
void InstallAccessibleRoles();

}  // namespace rsq::app
