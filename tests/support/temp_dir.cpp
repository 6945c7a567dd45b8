/*
 * Creates a uniquely named folder under the system temp folder and removes it, with everything in
 * it, when the object is destroyed.
 */
#include "support/temp_dir.h"

#include <atomic>
#include <random>
#include <string>

#include <unistd.h>

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("qh-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                                 std::to_string(rd() % 100000));
        // create_directory gives false when the name already exists, so the loop retries with the
        // next counter value; other failures throw.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps the destructor from throwing.
    std::filesystem::remove_all(path_, ec);
}
