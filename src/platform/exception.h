#pragma once
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

// The one core exception: a bad index, an absent key or a refused value.
// Raised before anything changes; the core never shows it itself.
class InvalidArgException : public std::invalid_argument {
public:
    explicit InvalidArgException(const std::string& what = "invalid argument")
        : std::invalid_argument(what) {}
};

// A fault the program can name for the user, such as a lesson whose subject is no longer
// in its table: the text is the whole message, in Chinese. The exception guard shows it
// with the caption "错误提示"; any other exception is reported as an internal error.
class NamedFaultException : public InvalidArgException {
public:
    explicit NamedFaultException(const std::string& text) : InvalidArgException(text) {}
};

// Runs `body`, keeping what it throws in `first` unless an earlier failure is kept there: for
// work that must reach every receiver before the first failure is reported.
template <class F>
void KeepFirstFailure(std::exception_ptr& first, F&& body) noexcept {
    try {
        std::forward<F>(body)();
    } catch (...) {
        if (!first) first = std::current_exception();
    }
}
