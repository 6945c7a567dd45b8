#pragma once
#include <exception>
#include <utility>

// Command and event entries of the user interface catch every exception, show it through
// the host and let the program go on: a fault the program names (NamedFaultException) as
// its own text with the caption "错误提示", a database error as the document shows those,
// anything else as "程序内部错误: " and its text under the application title.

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
