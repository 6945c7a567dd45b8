/*
 * Reads and writes INI-style profile values as plain text, matching section and key names ASCII
 * case-insensitively. Every access first maps the path through ResolveProfilePath, so a file whose
 * name differs only in case is still found. Reads split the text into lines and take the first
 * section with the wanted name and the first matching key in it. WriteProfileString rebuilds the
 * same line list, changes or inserts one line, and writes the whole text back through
 * ReplaceFileContent, keeping every other line and its line end.
 */
#include "platform/profile.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/file_replace.h"
#include "platform/format.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

// Only A-Z are folded, so the bytes of UTF-8 names compare exactly.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Trims spaces and tabs only; a CR or any other white space stays in the name or value.
std::string_view TrimAscii(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// One line of the file: its text and the line end that followed it ("", "\n" or "\r\n").
struct Line {
    std::string text;
    std::string end;
};

// "a\r\nb" gives {"a", "\r\n"} and {"b", ""}. An empty text gives no lines, and a CR not followed
// by LF stays in the text.
std::vector<Line> SplitLines(std::string_view content) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < content.size()) {
        const std::size_t nl = content.find('\n', pos);
        if (nl == std::string_view::npos) {
            lines.push_back({std::string(content.substr(pos)), ""});
            break;
        }
        std::size_t textEnd = nl;
        // The textEnd > pos test keeps an empty line from looking at the byte before it.
        if (textEnd > pos && content[textEnd - 1] == '\r') --textEnd;
        lines.push_back({std::string(content.substr(pos, textEnd - pos)), std::string(content.substr(textEnd, nl + 1 - textEnd))});
        pos = nl + 1;
    }
    return lines;
}

// "[name]" (blanks allowed around and inside the brackets) → name.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = TrimAscii(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // Only the text up to the first ']' counts: "[ Main ] x" gives "Main".
    return TrimAscii(line.substr(1, close - 1));
}

// "key=value" → key; comment lines and lines without "=" have none.
std::optional<std::string_view> KeyName(std::string_view line) {
    const std::string_view trimmed = TrimAscii(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
    // The key is everything before the first "=", found in the untrimmed line; the value after it
    // keeps its blanks.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return TrimAscii(line.substr(0, eq));
}

bool ReadFile(const fs::path& path, std::string& content) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    content = ss.str();
    // A UTF-8 byte order mark is dropped so that it cannot become part of the first line.
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) content.erase(0, 3);
    return true;
}

// The raw value of section/key, or nothing when the file, section or key is missing.
std::optional<std::string> FindValue(const fs::path& path, std::string_view section, std::string_view key) {
    std::string content;
    if (!ReadFile(ResolveProfilePath(path), content)) return std::nullopt;
    // Names in the file are compared trimmed; so are the names asked for.
    section = TrimAscii(section);
    key = TrimAscii(key);
    bool inSection = false;
    for (const Line& line : SplitLines(content)) {
        if (auto name = SectionName(line.text)) {
            if (inSection) return std::nullopt;  // only the first section of that name counts
            inSection = EqualsNoCase(*name, section);
            continue;
        }
        if (!inSection) continue;
        if (auto k = KeyName(line.text); k && EqualsNoCase(*k, key))
            return std::string(line.text.substr(line.text.find('=') + 1));
    }
    return std::nullopt;
}

std::string Unquote(std::string_view value) {
    value = TrimAscii(value);
    // Only a matching pair of quotes is removed, after the outer blanks are trimmed; a value that
    // opens with one quote kind and closes with the other keeps both.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// The longest prefix of `s` of at most `units` UTF-16 units, never splitting a character.
std::string CutToUtf16Units(std::string_view s, std::size_t units) {
    std::size_t pos = 0, used = 0;
    while (pos < s.size()) {
        std::size_t next = pos;
        // A character at U+10000 or above takes two units: with units 3, the text a, U+1F600, b
        // keeps a and U+1F600 (1 + 2 units) and stops before b.
        const std::size_t width = Utf8Next(s, next) >= 0x10000 ? 2 : 1;
        if (used + width > units) break;
        used += width;
        pos = next;
    }
    return std::string(s.substr(0, pos));
}

// The line end to put after a last line that had none: a text ending in a lone CR would
// turn a plain "\n" into "\r\n" and lose that CR from its value.
std::string EndAfter(std::string_view text, const std::string& eol) {
    // For the text "x\r", a plain "\n" would read back as text "x" with end "\r\n"; writing "\r\n"
    // keeps the text "x\r".
    return !text.empty() && text.back() == '\r' ? "\r\n" : eol;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

fs::path ResolveProfilePath(const fs::path& path) {
    std::error_code ec;
    // symlink_status counts a link as present even when its target is missing, so such a path is
    // used as given.
    if (fs::exists(fs::symlink_status(path, ec))) return path;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string wanted = path.filename().string();
    std::optional<fs::path> best;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!EqualsNoCase(name, wanted)) continue;
        // Several candidates: take the first in text order, so the choice does not depend on the folder.
        if (!best || utf16_compare(name, best->filename().string()) < 0) best = it->path();
    }
    if (!best) return path;
    // Joined to the given parent rather than the iterator's path, so a bare file name stays
    // relative.
    return path.parent_path() / best->filename();
}

int GetProfileInt(const fs::path& path, std::string_view section, std::string_view key, int defaultValue) {
    const std::optional<std::string> raw = FindValue(path, section, key);
    if (!raw) return defaultValue;
    const std::string value = Unquote(*raw);
    if (value.empty()) return defaultValue;
    // A value with no leading number, such as "abc", gives 0 rather than the default.
    return ParseIntPrefix(value);
}

std::string GetProfileString(const fs::path& path, std::string_view section, std::string_view key,
                             std::string_view defaultValue, std::size_t size) {
    if (size == 0) return {};
    const std::optional<std::string> raw = FindValue(path, section, key);
    const std::string value = raw ? Unquote(*raw) : std::string(defaultValue);
    // size counts a closing zero unit, as a buffer size would: size 1 always gives "", and size 4
    // gives at most three units.
    return CutToUtf16Units(value, size - 1);
}

bool WriteProfileString(const fs::path& path, std::string_view section, std::string_view key,
                        std::string_view value) {
    // A line break would split the entry into extra lines, and a ']' in the section or '=' in the
    // key would make the name read back cut short.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
    if (section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos) return false;
    // Names are compared trimmed when read, so they are matched and written trimmed.
    section = TrimAscii(section);
    key = TrimAscii(key);
    // A key starting with ';' or '[' would read back as a comment or a section line.
    if (key.empty() || key.front() == ';' || key.front() == '[') return false;

    const fs::path target = ResolveProfilePath(path);
    std::string content;
    std::error_code ec;
    // A missing file starts from empty text; one that exists but cannot be read aborts the write.
    if (fs::exists(target, ec)) {
        if (!ReadFile(target, content)) return false;
    }
    std::vector<Line> lines = SplitLines(content);
    // Any CRLF in the file makes every new line end CRLF.
    const std::string eol = content.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const std::string keyLine = std::string(key) + "=" + std::string(value);

    std::optional<std::size_t> sectionAt;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Takes the first section of that name, the same one FindValue reads.
        if (auto name = SectionName(lines[i].text); name && EqualsNoCase(*name, section)) {
            sectionAt = i;
            break;
        }
    }

    if (!sectionAt) {
        // A last line with no line end gets one first, or the new section header would join it.
        if (!lines.empty() && lines.back().end.empty()) lines.back().end = EndAfter(lines.back().text, eol);
        lines.push_back({"[" + std::string(section) + "]", eol});
        lines.push_back({keyLine, eol});
    } else {
        std::size_t end = *sectionAt + 1;  // first line after the section
        std::optional<std::size_t> keyAt;
        std::size_t lastContent = *sectionAt;
        for (; end < lines.size() && !SectionName(lines[end].text); ++end) {
            // The new key goes after the last non-blank line, so blank lines separating this
            // section from the next stay below it.
            if (!TrimAscii(lines[end].text).empty()) lastContent = end;
            if (!keyAt) {
                // Only the first matching key is replaced, the one FindValue returns; later
                // duplicates stay.
                if (auto k = KeyName(lines[end].text); k && EqualsNoCase(*k, key)) keyAt = end;
            }
        }
        if (keyAt) {
            // The line keeps its old end, so the file's line-end style is unchanged.
            lines[*keyAt].text = keyLine;
        } else {
            if (lines[lastContent].end.empty()) lines[lastContent].end = EndAfter(lines[lastContent].text, eol);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastContent + 1), Line{keyLine, eol});
        }
    }

    std::string out;
    out.reserve(content.size() + keyLine.size() + section.size() + 8);
    for (const Line& line : lines) out += line.text + line.end;
    return ReplaceFileContent(target, out) == 0;
}
