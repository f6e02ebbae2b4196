#pragma once

#include <utility>

// Hands the exception being handled to the application object's error box (no-op without one).
void HandleExceptionInFlight() noexcept;

// Runs an event handler so that nothing it throws reaches Qt: the error goes to the application's
// error box and the program carries on with the next event. Every slot bound to a control runs
// its body through this.
template <class Handler>
void RunGuarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        HandleExceptionInFlight();
    }
}
