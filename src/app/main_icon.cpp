#include "app/main_icon.h"

// A resource linked from a static library is registered by hand; the macro needs the global
// namespace.
static void RegisterMainIconResource() { Q_INIT_RESOURCE(mainicon); }

namespace rsq::app {

QIcon MainIcon() {
  RegisterMainIconResource();
  return QIcon(QStringLiteral(":/icons/mainicon.xpm"));
}

}  // namespace rsq::app
