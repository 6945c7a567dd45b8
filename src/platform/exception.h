#pragma once
#include <stdexcept>
#include <string>

// The one core exception: a bad index, an absent key or a refused value.
// Raised before anything changes; the core never shows it itself.
class InvalidArgException : public std::invalid_argument {
public:
    explicit InvalidArgException(const std::string& what = "invalid argument")
        : std::invalid_argument(what) {}
};
