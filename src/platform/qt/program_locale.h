#pragma once
#include <QLocale>

// The language of what Qt words for the user (calendar names, file type descriptions):
// Simplified Chinese, whatever the system's locale. The program formats its numbers
// itself, never through a locale.
inline QLocale ProgramLocale() { return QLocale(QLocale::Chinese, QLocale::China); }
