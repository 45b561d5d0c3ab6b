#include "app/accessible_roles.h"

#include <QAccessibleWidget>

#include "app/form1.h"
#include "app/graph_view.h"

namespace rsq::app {

void InstallAccessibleRoles() {
  static const bool installed = [] {
    QAccessible::installFactory(AccessibleWithRole);
    return true;
  }();
  (void)installed;
}

QAccessibleInterface* AccessibleWithRole(const QString& /*className*/, QObject* object) {
  if (auto* view = dynamic_cast<GraphView*>(object)) {
    return new QAccessibleWidget(view, QAccessible::Graphic);
  }
  if (auto* window = qobject_cast<TForm1*>(object)) {
    return new QAccessibleWidget(window, QAccessible::Window);
  }
  return nullptr;
}

}  // namespace rsq::app
