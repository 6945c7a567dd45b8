/*
 * Defines the program directory and the logged-in user declared in globals.h.
 */
#include "platform/globals.h"

std::filesystem::path g_strAppDir;
CurrentUser g_CurrentUser;
