#pragma once

// Roles that screen readers should announce where Qt's generic widget role says too little: the
// main window as a window, the closing window as a dialog, the input panel as a grouping, the
// graph as a picture.

class QAccessibleInterface;
class QObject;
class QString;

namespace rsq::app {

// Installs the factory below once.
void InstallAccessibleRoles();

// An accessible factory for QAccessible::installFactory.
QAccessibleInterface* AccessibleWithRole(const QString& className, QObject* object);

}  // namespace rsq::app
