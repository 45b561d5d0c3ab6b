#pragma once

// The edge between Qt and the event handlers. Qt cannot carry an exception through its event
// loop, so every handler that Qt calls runs through RunHandler: an exception that leaves the
// handler is shown in the error box, and the program goes on in whatever state the handler left.

#include <functional>

class QWidget;

namespace rsq::app {

void RunHandler(QWidget* owner, const std::function<void()>& handler) noexcept;

}  // namespace rsq::app
