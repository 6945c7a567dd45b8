/*
 * Checks GetParentId and GetIdSerial on a table of IDs: the parent is the first three characters,
 * or the whole ID when shorter, and the serial is the leading integer of the rest, clamped on
 * overflow and 0 when none parses.
 */
#include "model/identifiers.h"

#include <gtest/gtest.h>

namespace {

TEST(Identifiers, ParentAndSerial) {
    const struct { const char* id; const char* parent; int serial; } cases[] = {
        {"00105", "001", 5},   {"003100", "003", 100}, {"001", "001", 0},   {"01", "01", 0},
        {"", "", 0},           {"002 7", "002", 7},    {"002-3", "002", -3}, {"00212ab", "002", 12},
        {"002x1", "002", 0},   {"00299999999999", "002", 2147483647},
        {"高一班12", "高一班", 12},  // characters, not bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetParentId(c.id), c.parent) << c.id;
        EXPECT_EQ(GetIdSerial(c.id), c.serial) << c.id;
    }
}

}  // namespace
