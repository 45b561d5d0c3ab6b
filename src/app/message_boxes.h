#pragma once

// The two boxes the user sees, both modal and returning when closed, with the application title
// as caption:
// - the simple message box for the program's own messages: no icon;
// - the error box for an exception that left a handler: the stop icon, and the message with a
//   full stop added by the runtime's rule.

#include <QString>
#include <string_view>

class QWidget;

namespace rsq::app {

void ShowMessage(QWidget* owner, const QString& text);

void ShowErrorBox(QWidget* owner, std::string_view message);

}  // namespace rsq::app
