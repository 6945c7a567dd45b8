#pragma once
#include <exception>
#include <utility>

// Command and event entries of the user interface catch every exception, show its text
// through the host (the application title as caption) and let the program go on.

void ReportException(const std::exception& e) noexcept;
void ReportUnknownException() noexcept;

// Runs `body`, reporting any exception it throws.
template <class F>
void Guarded(F&& body) noexcept {
    try {
        std::forward<F>(body)();
    } catch (const std::exception& e) {
        ReportException(e);
    } catch (...) {
        ReportUnknownException();
    }
}

// Wraps a slot body: connect(button, &QPushButton::clicked, GuardSlot([this] { ... }));
template <class F>
auto GuardSlot(F body) {
    return [body = std::move(body)](auto&&... args) mutable {
        Guarded([&] { body(std::forward<decltype(args)>(args)...); });
    };
}
