#pragma once
#include <string>

// One user of the users file.
struct jgUserInfo {
    std::string name;
    int type = 0;
    std::string Parword;  // the password
};
