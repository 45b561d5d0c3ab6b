/*
 * Calls the handler and turns the exceptions caught here into an error box; one of another type
 * ends the program through noexcept.
 */
#include "app/handler_guard.h"

#include <exception>

#include "app/message_boxes.h"
#include "runtime/errors.h"

namespace rsq::app {

void RunHandler(QWidget* owner, const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const Exception& error) {
    ShowErrorBox(owner, error.Message());
  } catch (const std::exception& error) {
    ShowErrorBox(owner, error.what());
  }
}

}  // namespace rsq::app
