#pragma once
#include <string>
#include <string_view>

// A class identifier is its grade's three characters followed by a serial; a classroom
// identifier its classroom type's three characters followed by a serial.

// The first three characters (the whole identifier when shorter).
std::string GetParentId(std::string_view id);
// The characters after the first three read like C's string-to-integer conversion
// (leading blanks, sign, digits to the first other character; 0 when none; clamped).
int GetIdSerial(std::string_view id);
