#pragma once
#include <QString>

#include <string>
#include <string_view>

// Core text (UTF-8) to and from Qt.
inline QString ToQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string ToStdString(const QString& s) { return s.toStdString(); }
// A multi-line edit's text with its line breaks as "\r\n", as the Windows edit gives them.
inline std::string ToWindowsLines(QString s) {
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return s.toStdString();
}
