// Writes HanziKu.dat from the Unihan readings (field kMandarin).
//
// Usage: gen_hanziku <bzip2> <Unihan_Readings.txt.bz2> <HanziKu.dat>
//
// Output: 11 header bytes, the record count (int32 little-endian), then per BMP character in
// ascending order: the character as UTF-16LE, its first reading as toneless lower-case ASCII
// in UTF-16LE, ";". Fails on a reading character it cannot spell in ASCII.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

// The process environment, handed unchanged to the decompressor by posix_spawn.
extern char** environ;

namespace {

// Written verbatim at the start of the output, ahead of the record count.
constexpr char kHeader[11] = {'Q', 'H', 'H', 'A', 'N', 'Z', 'I', 'K', 'U', '0', '1'};

// Prints the message to standard error and returns false, so callers can write return Fail(...).
bool Fail(const std::string& message) {
    std::cerr << "gen_hanziku: " << message << "\n";
    return false;
}

// Next code point of UTF-8 `s` at `pos`, or -1 on a malformed sequence.
long NextCodePoint(const std::string& s, std::size_t& pos) {
    const auto c0 = static_cast<unsigned char>(s[pos]);
    // The lead byte sets the length: below 0x80 one byte, 0xC0 to 0xDF two, 0xE0 to 0xEF three,
    // 0xF0 and above four; a continuation byte (0x80 to 0xBF) in lead position gives 0 and fails.
    // The mask keeps the lead byte's payload bits, 0x1F for two bytes, and each continuation adds
    // six bits: for C7 8E, 0x07, then (0x07 << 6) | 0x0E = 0x1CE.
    int len = c0 < 0x80 ? 1 : c0 >= 0xF0 ? 4 : c0 >= 0xE0 ? 3 : c0 >= 0xC0 ? 2 : 0;
    if (len == 0 || pos + len > s.size()) return -1;
    long cp = len == 1 ? c0 : c0 & (0xFF >> (len + 1));
    for (int i = 1; i < len; ++i) {
        const auto c = static_cast<unsigned char>(s[pos + i]);
        if ((c & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (c & 0x3F);
    }
    pos += len;
    return cp;
}

// The ASCII letter for a pinyin character, or 0 when unknown.
char PlainLetter(long cp) {
    // Upper-case ASCII folds to lower case; accented vowels lose their accent, and ü in any tone
    // maps to v.
    if (cp >= 'a' && cp <= 'z') return static_cast<char>(cp);
    if (cp >= 'A' && cp <= 'Z') return static_cast<char>(cp - 'A' + 'a');
    switch (cp) {
    case 0x0101: case 0x00E1: case 0x01CE: case 0x00E0: return 'a';                 // ā á ǎ à
    case 0x0113: case 0x00E9: case 0x011B: case 0x00E8: case 0x00EA:                // ē é ě è ê
    case 0x1EBF: case 0x1EC1: return 'e';                                           // ế ề
    case 0x012B: case 0x00ED: case 0x01D0: case 0x00EC: return 'i';                 // ī í ǐ ì
    case 0x014D: case 0x00F3: case 0x01D2: case 0x00F2: return 'o';                 // ō ó ǒ ò
    case 0x016B: case 0x00FA: case 0x01D4: case 0x00F9: return 'u';                 // ū ú ǔ ù
    case 0x00FC: case 0x01D6: case 0x01D8: case 0x01DA: case 0x01DC: return 'v';    // ü ǖ ǘ ǚ ǜ
    case 0x0144: case 0x0148: case 0x01F9: return 'n';                              // ń ň ǹ
    case 0x1E3F: return 'm';                                                         // ḿ
    default: return 0;
    }
}

// Builds `out` with one ASCII letter per code point of the reading, so zhōng becomes zhong;
// combining marks add nothing. Returns false with `error` set on malformed UTF-8, an unmapped
// character, or a reading that yields no letters.
bool Spell(const std::string& reading, std::string& out, std::string& error) {
    out.clear();
    std::size_t pos = 0;
    while (pos < reading.size()) {
        const std::size_t at = pos;
        const long cp = NextCodePoint(reading, pos);
        if (cp < 0) {
            error = "malformed UTF-8 in reading \"" + reading + "\"";
            return false;
        }
        // Combining marks (tone marks written separately) are dropped.
        if (cp >= 0x0300 && cp <= 0x036F) continue;
        const char letter = PlainLetter(cp);
        if (!letter) {
            error = "unknown character \"" + reading.substr(at, pos - at) + "\" in reading \"" + reading + "\"";
            return false;
        }
        out += letter;
    }
    if (out.empty()) {
        error = "empty reading";
        return false;
    }
    return true;
}

// Appends a 16-bit unit low byte first; callers pass values up to 0xFFFF, so U+4E2D becomes the
// bytes 2D 4E.
void PutUnit(std::string& out, std::uint32_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
}

bool Generate(const char* bzip2, const char* source, const std::filesystem::path& target) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec))
        return Fail(std::string(source) + " not found: install the Debian package unicode-data");

    int fds[2];
    if (::pipe(fds) != 0) return Fail(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end and both original pipe
    // descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    char* argv[] = {const_cast<char*>(bzip2), const_cast<char*>("-dc"), const_cast<char*>(source), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, bzip2, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return Fail(std::string("cannot run ") + bzip2 + ": " + std::strerror(spawned));
    }

    FILE* in = ::fdopen(fds[0], "r");
    std::map<std::uint32_t, std::string> readings;
    std::string error;
    std::size_t lineNo = 0;
    char* buffer = nullptr;
    std::size_t capacity = 0;
    ssize_t n;
    while ((n = ::getline(&buffer, &capacity, in)) >= 0) {
        ++lineNo;
        std::string line(buffer, static_cast<std::size_t>(n));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        // After the first error the loop keeps reading only to drain the pipe, so the decompressor
        // runs to completion and its exit status can still be checked.
        if (line.empty() || line[0] == '#' || !error.empty()) continue;
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        // Only lines whose second tab-separated field is kMandarin are used; a line with fewer
        // than two tabs is skipped.
        if (tab2 == std::string::npos || line.compare(tab1 + 1, tab2 - tab1 - 1, "kMandarin") != 0) continue;
        if (line.compare(0, 2, "U+") != 0) {
            error = "line " + std::to_string(lineNo) + ": bad code point";
            continue;
        }
        const unsigned long cp = std::strtoul(line.c_str() + 2, nullptr, 16);
        // strtoul yields 0 when no hex digits follow, so such lines are dropped along with code
        // points above 0xFFFF.
        if (cp == 0 || cp > 0xFFFF) continue;  // the table holds BMP characters only
        std::string reading = line.substr(tab2 + 1);
        reading = reading.substr(0, reading.find(' '));  // the first of several readings
        std::string spelled;
        if (!Spell(reading, spelled, error)) {
            error = "line " + std::to_string(lineNo) + ": " + error;
            continue;
        }
        // The map keeps code points sorted, which gives the ascending output order; a repeated
        // code point keeps the last reading.
        readings[static_cast<std::uint32_t>(cp)] = spelled;
    }
    std::free(buffer);
    std::fclose(in);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Fail(std::string(bzip2) + " -dc " + source + " failed");
    // A failed decompressor is reported in preference to a parse error, and an input without any
    // usable kMandarin line also fails.
    if (!error.empty()) return Fail(error);
    if (readings.empty()) return Fail(std::string("no kMandarin readings in ") + source);

    std::string out(kHeader, sizeof kHeader);
    const auto count = static_cast<std::uint32_t>(readings.size());
    // The count is four bytes, least significant first: 258 records give 02 01 00 00.
    for (int b = 0; b < 4; ++b) out += static_cast<char>((count >> (8 * b)) & 0xFF);
    for (const auto& [cp, spelled] : readings) {
        PutUnit(out, cp);
        for (char c : spelled) PutUnit(out, static_cast<unsigned char>(c));
        PutUnit(out, ';');
    }

    // Written under a .tmp name and then renamed, so a failed write never leaves a partial target;
    // the inner scope closes the stream before the rename.
    const std::filesystem::path temp = target.string() + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!file.flush()) return Fail("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) return Fail("cannot write " + target.string() + ": " + ec.message());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: gen_hanziku <bzip2> <Unihan_Readings.txt.bz2> <HanziKu.dat>\n";
        return 2;
    }
    // Exit status 0 on success, 1 when generation fails, 2 on a wrong argument count.
    return Generate(argv[1], argv[2], argv[3]) ? 0 : 1;
}
