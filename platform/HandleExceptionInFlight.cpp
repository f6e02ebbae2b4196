/*
 * Hands the exception in flight to the application object, if one exists.
 */
#include "platform/Application.h"
#include "platform/HandlerGuard.h"

void HandleExceptionInFlight() noexcept {
    if (Application) Application->HandleCurrentException();
}
