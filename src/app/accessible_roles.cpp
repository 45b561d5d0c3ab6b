#include "app/accessible_roles.h"

#include <QAccessibleWidget>
#include <QFrame>

#include "app/form1.h"
#include "app/form2.h"
#include "app/graph_view.h"

namespace rsq::app {
namespace {

QAccessibleInterface* AccessibleWithRole(const QString& /*className*/, QObject* object) {
  if (auto* view = dynamic_cast<GraphView*>(object)) {
    return new QAccessibleWidget(view, QAccessible::Graphic);
  }
  if (auto* window = qobject_cast<TForm1*>(object)) {
    return new QAccessibleWidget(window, QAccessible::Window);
  }
  // Announced as a dialog with its title when it comes up.
  if (auto* window = qobject_cast<TForm2*>(object)) {
    return new QAccessibleWidget(window, QAccessible::Dialog);
  }
  // The input panel groups the two entry boxes; a plain frame reads as a top-level window.
  if (auto* frame = qobject_cast<QFrame*>(object);
      frame != nullptr && frame->objectName() == QLatin1String("Panel1")) {
    return new QAccessibleWidget(frame, QAccessible::Grouping);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
  static const bool installed = [] {
    QAccessible::installFactory(AccessibleWithRole);
    return true;
  }();
  (void)installed;
}

}  // namespace rsq::app
