// Reads the first worksheet of a workbook. An .xlsx: libzip for the package, expat (with
// namespace processing, no DTDs) for the parts, every size capped; an .xls goes to the
// .xls reader, and an .xlsx package that Excel encrypted under its built-in password is
// decrypted from its compound file first. Which one is decided by the file's first bytes, not
// by its name.
#include "platform/workbook/workbook_reader.h"

#include <expat.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/date_time.h"
#include "platform/file_head.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/workbook/package_decrypt.h"
#include "platform/workbook/sheet_builder.h"
#include "platform/workbook/xml_parser.h"
#include "platform/workbook/xls_compound.h"
#include "platform/workbook/xls_reader.h"

namespace {

constexpr int kMaxRow = 1048576;
constexpr int kMaxCol = 16384;
constexpr std::size_t kMaxSharedStrings = 2'000'000;
constexpr std::size_t kMaxFormats = 1'000'000;
// Deeper than any part nests its elements (a worksheet needs about eight levels): past it the
// parse stops, before expat's stack of open elements grows with the file.
constexpr int kMaxElementDepth = 64;
// No name in a zip is longer than 65535 bytes: a relationship's target is taken only that far
// and one byte past, so that a longer one names no part and is not copied whole.
constexpr std::size_t kMaxPartNameBytes = 65535;
// The first pieces of a part handed to expat.
constexpr std::uint64_t kFirstXmlPiece = 1 << 16;

// Why libzip failed, in Chinese, with libzip's own words after it.
std::string ZipReason(zip_error_t* ze) {
    const char* why;
    switch (zip_error_code_zip(ze)) {
    case ZIP_ER_NOZIP: why = "找不到压缩包的目录,文件不完整或已损坏"; break;
    case ZIP_ER_INCONS: why = "压缩包的结构前后不一致,文件已损坏"; break;
    case ZIP_ER_CRC: why = "数据校验出错,文件已损坏"; break;
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: why = "压缩的数据已损坏"; break;
    case ZIP_ER_EOF: why = "文件意外结束,文件不完整"; break;
    case ZIP_ER_READ:
    case ZIP_ER_SEEK: why = "读取文件时出错"; break;
    case ZIP_ER_MEMORY: why = "内存不足"; break;
    case ZIP_ER_COMPNOTSUPP: why = "使用了不支持的压缩方式"; break;
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: why = "压缩包中的数据已加密"; break;
    case ZIP_ER_MULTIDISK: why = "不支持分卷的压缩包"; break;
    case ZIP_ER_NOENT: why = "压缩包中没有这个部件"; break;
    default: why = "无法读取压缩包"; break;
    }
    return std::string(why) + " (" + zip_error_strerror(ze) + ")";
}

std::string ZipReason(int code) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    std::string text = ZipReason(&ze);
    zip_error_fini(&ze);
    return text;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

bool ParseNumber(std::string_view s, double& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool ParseInt(std::string_view s, long long& out) {
    s = Trim(s);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// "B12" -> row 12, column 2. False for anything malformed or beyond XFD1048576.
bool ParseCellRef(std::string_view s, int& row, int& col) {
    std::size_t i = 0;
    long long c = 0;
    while (i < s.size() && ((s[i] >= 'A' && s[i] <= 'Z') || (s[i] >= 'a' && s[i] <= 'z'))) {
        const char ch = static_cast<char>(s[i] & ~0x20);
        c = c * 26 + (ch - 'A' + 1);
        if (c > kMaxCol) return false;
        ++i;
    }
    if (i == 0 || i == s.size()) return false;
    long long r = 0;
    for (std::size_t j = i; j < s.size(); ++j) {
        if (s[j] < '0' || s[j] > '9') return false;
        r = r * 10 + (s[j] - '0');
        if (r > kMaxRow) return false;
    }
    if (r < 1) return false;
    row = static_cast<int>(r);
    col = static_cast<int>(c);
    return true;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string_view LocalName(const char* name) {
    const char* sep = std::strrchr(name, '\x01');
    return sep ? std::string_view(sep + 1) : std::string_view(name);
}

std::string_view NamespaceOf(const char* name) {
    const char* sep = std::strrchr(name, '\x01');
    return sep ? std::string_view(name, static_cast<std::size_t>(sep - name)) : std::string_view();
}

// SpreadsheetML's own namespace, transitional or strict (not an extension's).
bool IsSpreadsheetMl(std::string_view ns) {
    return ns == "http://schemas.openxmlformats.org/spreadsheetml/2006/main" ||
           ns == "http://purl.oclc.org/ooxml/spreadsheetml/main";
}

// The value of attribute `local` (any namespace; `qualified` demands one).
const char* Attr(const char** attrs, std::string_view local, bool qualified = false) {
    for (int i = 0; attrs[i]; i += 2) {
        const bool hasNs = std::strchr(attrs[i], '\x01') != nullptr;
        if (LocalName(attrs[i]) == local && (!qualified || hasNs)) return attrs[i + 1];
    }
    return nullptr;
}

// Part names inside the package: no leading slash, "." and ".." resolved.
std::string ResolveTarget(const std::string& sourcePart, std::string_view target) {
    std::string joined;
    if (!target.empty() && target.front() == '/') {
        joined = std::string(target.substr(1));
    } else {
        const std::size_t slash = sourcePart.rfind('/');
        joined = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) + std::string(target);
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= joined.size()) {
        std::size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        std::string seg = joined.substr(start, end - start);
        if (seg == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(std::move(seg));
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out += '/';
        out += p;
    }
    return out;
}

std::string RelsPartOf(const std::string& part) {
    const std::size_t slash = part.rfind('/');
    if (slash == std::string::npos) return "_rels/" + part + ".rels";
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

// Receives one part's XML events; sets `error` to stop the parse.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void Start(std::string_view name, const char** attrs) = 0;
    virtual void End(std::string_view name) = 0;
    virtual void Text(std::string_view) {}
    std::string error;
    int depth = 0;  // of the element started or ended, the root's 1: kept by Package::Feed
    std::string_view nameSpace;  // of the element started, while Start runs: kept by Package::Feed
};

class Package {
public:
    explicit Package(std::string path) : path_(std::move(path)) {}
    ~Package() {
        if (zip_) zip_discard(zip_);
    }

    // Reads the package through `fd`, which it takes.
    bool Open(UniqueFd fd) {
        int code = 0;
        const int raw = fd.release();
        zip_ = zip_fdopen(raw, ZIP_RDONLY, &code);
        if (zip_) return true;
        ::close(raw);
        return Fail(path_, ZipReason(code));
    }

    // Reads the package held in `bytes` (a package decrypted), which it keeps.
    bool Open(std::string bytes) {
        bytes_ = std::move(bytes);
        zip_error_t ze;
        zip_error_init(&ze);
        zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &ze);
        if (source && !(zip_ = zip_open_from_source(source, ZIP_RDONLY, &ze))) zip_source_free(source);
        const bool opened = zip_ != nullptr || Fail(path_, ZipReason(&ze));
        zip_error_fini(&ze);
        return opened;
    }

    bool Has(const std::string& part) const { return Locate(part) >= 0; }

    // Streams `part` through expat into `handler`.
    bool Parse(const std::string& part, XmlHandler& handler) {
        const std::string name = ReasonQuote(part);  // a relationship's target, as the file gives it
        const zip_int64_t index = Locate(part);
        if (index < 0) return Fail("找不到部件 " + name + ":" + path_, ZipReason(ZIP_ER_NOENT));
        zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
        if (!file) return Fail("无法打开部件 " + name + ":" + path_, ZipReason(zip_get_error(zip_)));
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(file, zip_fclose);
        return Feed(name, handler, [&](void* piece, std::uint64_t want) {
            const zip_int64_t n = zip_fread(file, piece, want);
            if (n < 0) Fail("无法读取部件 " + name + ":" + path_, ZipReason(zip_file_get_error(file)));
            return n;
        });
    }

    // Streams `xml`, which the reason names `name`, through expat into `handler`.
    bool Parse(const std::string& name, std::string_view xml, XmlHandler& handler) {
        return Feed(name, handler, [&](void* piece, std::uint64_t want) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(want, xml.size()));
            std::memcpy(piece, xml.data(), n);
            xml.remove_prefix(n);
            return static_cast<zip_int64_t>(n);
        });
    }

    bool Fail(std::string description, std::string system) {
        if (error_.source.empty()) error_ = {kWorkbookReadSource, std::move(description), std::move(system)};
        return false;
    }

    const WorkbookError& error() const { return error_; }

private:
    // Streams what `read` gives into `handler`: `read` puts up to `want` bytes at `piece` and
    // says how many (none at the end), or -1, having failed with the reason.
    bool Feed(const std::string& name, XmlHandler& handler,
              const std::function<zip_int64_t(void* piece, std::uint64_t want)>& read) {
        std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)> parser(CreateXmlParserNS('\x01'),
                                                                                      XML_ParserFree);
        if (!parser) return Fail(path_, "内存不足");
        struct Ctx {
            XmlHandler* handler;
            XML_Parser parser;
            std::uint64_t reported = 0;  // the part's bytes up to the end of the last event

            void Reported() {
                const XML_Index at = XML_GetCurrentByteIndex(parser);
                if (at >= 0) reported = static_cast<std::uint64_t>(at + XML_GetCurrentByteCount(parser));
            }
        } ctx{&handler, parser.get()};
        XML_SetUserData(ctx.parser, &ctx);
        XML_SetParamEntityParsing(ctx.parser, XML_PARAM_ENTITY_PARSING_NEVER);
        XML_SetElementHandler(
            ctx.parser,
            [](void* ud, const XML_Char* name, const XML_Char** attrs) {
                auto* c = static_cast<Ctx*>(ud);
                c->Reported();
                if (++c->handler->depth > kMaxElementDepth) {
                    c->handler->error = "元素嵌套过深";
                } else {
                    c->handler->nameSpace = NamespaceOf(name);
                    c->handler->Start(LocalName(name), attrs);
                }
                if (!c->handler->error.empty()) XML_StopParser(c->parser, XML_FALSE);
            },
            [](void* ud, const XML_Char* name) {
                auto* c = static_cast<Ctx*>(ud);
                c->Reported();
                c->handler->End(LocalName(name));
                --c->handler->depth;
                if (!c->handler->error.empty()) XML_StopParser(c->parser, XML_FALSE);
            });
        XML_SetCharacterDataHandler(ctx.parser, [](void* ud, const XML_Char* s, int len) {
            auto* c = static_cast<Ctx*>(ud);
            c->Reported();
            c->handler->Text(std::string_view(s, static_cast<std::size_t>(len)));
        });
        // Comments, instructions and the like: only where they end. Entities are still expanded.
        XML_SetDefaultHandlerExpand(ctx.parser, [](void* ud, const XML_Char*, int) { static_cast<Ctx*>(ud)->Reported(); });
        // No OOXML part has a DOCTYPE: refuse one, and with it every entity.
        XML_SetStartDoctypeDeclHandler(ctx.parser,
                                       [](void* ud, const XML_Char*, const XML_Char*, const XML_Char*, int) {
                                           auto* c = static_cast<Ctx*>(ud);
                                           c->handler->error = "不支持文档类型声明 (DOCTYPE)";
                                           XML_StopParser(c->parser, XML_FALSE);
                                       });

        // "第3行第5列: " and why, after the part's name: where expat stands.
        const auto invalid = [&](std::string_view why) {
            return Fail("文件内容无效:" + path_,
                        name + " 第" + FormatInt(static_cast<long long>(XML_GetCurrentLineNumber(ctx.parser))) + "行第" +
                            FormatInt(static_cast<long long>(XML_GetCurrentColumnNumber(ctx.parser)) + 1) +
                            "列: " + std::string(why));
        };
        // Expat (its reparse deferral off) scans a token it has not seen the end of again from its
        // start with every piece: a piece is as large as what expat holds unreported (such a
        // token), so that a long token doubles the pieces, no byte is scanned more than a few
        // times, and a part costs work in proportion to its size, whatever its tokens. A token
        // longer than any markup a part holds ends the read there: no piece takes expat past the
        // bound, and a token still open when expat holds that much of it is longer.
        std::uint64_t partBytes = 0;
        for (;;) {
            const std::uint64_t held = partBytes - std::min(ctx.reported, partBytes);
            if (held >= kWorkbookMaxXmlMarkupBytes) return invalid("标记过长");
            // One byte past the caps, to tell a part that goes past them.
            const std::uint64_t room = std::min(kWorkbookPartInflateCap - partBytes, kWorkbookTotalInflateCap - total_);
            const std::uint64_t want =
                std::min({std::max(kFirstXmlPiece, held), kWorkbookMaxXmlMarkupBytes - held, room + 1});
            void* piece = XML_GetBuffer(ctx.parser, static_cast<int>(want));
            if (!piece) return Fail(path_, "内存不足");
            const zip_int64_t n = read(piece, want);
            if (n < 0) return false;
            partBytes += static_cast<std::uint64_t>(n);
            total_ += static_cast<std::uint64_t>(n);
            if (partBytes > kWorkbookPartInflateCap || total_ > kWorkbookTotalInflateCap)
                return Fail("文件内容过大:" + path_, name + " 解压后超过上限");
            const bool last = n == 0;
            if (XML_ParseBuffer(ctx.parser, static_cast<int>(n), last) != XML_STATUS_OK)
                return invalid(handler.error.empty() ? XML_ErrorString(XML_GetErrorCode(ctx.parser)) : handler.error);
            if (last) break;
        }
        return true;
    }

    // The entry of `part`, its name compared with letters in either case and `\\` taken as `/`
    // (as some Windows tools write names); of entries that name one part, the first. -1 for none.
    zip_int64_t Locate(const std::string& part) const {
        const auto folded = [](char c) {
            return c == '\\' ? '/' : c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        const auto same = [&](const char* name) {
            std::size_t i = 0;
            while (name[i] && i < part.size() && folded(name[i]) == folded(part[i])) ++i;
            return !name[i] && i == part.size();
        };
        const zip_int64_t entries = zip_get_num_entries(zip_, 0);
        for (zip_int64_t i = 0; i < entries; ++i) {
            const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), 0);
            if (name && same(name)) return i;
        }
        return -1;
    }

    std::string path_;
    std::string bytes_;  // of a package decrypted
    zip_t* zip_ = nullptr;
    std::uint64_t total_ = 0;
    WorkbookError error_;
};

struct Relationship {
    std::string type;
    std::string target;  // resolved part name
};

class RelsHandler : public XmlHandler {
public:
    explicit RelsHandler(std::string sourcePart) : source_(std::move(sourcePart)) {}
    void Start(std::string_view name, const char** attrs) override {
        if (name != "Relationship") return;
        const char* id = Attr(attrs, "Id");
        const char* type = Attr(attrs, "Type");
        const char* target = Attr(attrs, "Target");
        const char* mode = Attr(attrs, "TargetMode");
        if (!id || !type || !target || (mode && std::strcmp(mode, "External") == 0)) return;
        rels.emplace(id,
                     Relationship{type, ResolveTarget(source_, std::string_view(target).substr(0, kMaxPartNameBytes + 1))});
    }
    void End(std::string_view) override {}
    std::map<std::string, Relationship> rels;

private:
    std::string source_;
};

class WorkbookHandler : public XmlHandler {
public:
    void Start(std::string_view name, const char** attrs) override {
        if (name == "workbookPr") {
            // Extensions have properties of the same name (x14:, x15:workbookPr), without the
            // date system; one that does not give it leaves it as it is.
            const char* v = Attr(attrs, "date1904");
            if (v && IsSpreadsheetMl(nameSpace)) date1904 = std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0;
        } else if (name == "sheet") {
            const char* id = Attr(attrs, "id", true);
            if (!id) id = Attr(attrs, "id");
            if (id) sheetIds.emplace_back(id);
        }
    }
    void End(std::string_view) override {}
    bool date1904 = false;
    std::vector<std::string> sheetIds;
};

class SharedStringsHandler : public XmlHandler {
public:
    void Start(std::string_view name, const char**) override {
        if (name == "si") {
            inSi_ = true;
            current_.clear();
        } else if (name == "rPh") {
            ++phonetic_;
        } else if (name == "t" && inSi_ && phonetic_ == 0) {
            inT_ = true;
        }
    }
    void End(std::string_view name) override {
        if (name == "si") {
            if (strings.size() >= kMaxSharedStrings) {
                error = "共享字符串过多";
                return;
            }
            strings.push_back(DecodeXlsxEscapes(current_));
            inSi_ = false;
        } else if (name == "rPh") {
            if (phonetic_ > 0) --phonetic_;
        } else if (name == "t") {
            inT_ = false;
        }
    }
    void Text(std::string_view s) override {
        if (inT_) current_ += s;
    }
    std::vector<std::string> strings;

private:
    bool inSi_ = false;
    bool inT_ = false;
    int phonetic_ = 0;
    std::string current_;
};

std::function<void(std::string_view)>& FormatJudgedHook() {
    static std::function<void(std::string_view)> hook;
    return hook;
}

class StylesHandler : public XmlHandler {
public:
    void Start(std::string_view name, const char** attrs) override {
        if (name == "numFmts") {
            numFmtsDepth_ = depth;
        } else if (name == "numFmt" && numFmtsDepth_ && depth == numFmtsDepth_ + 1) {
            // The workbook's own formats; a later definition of an ID replaces an earlier one.
            // (A conditional format's formats, in its dxf, are not the cells'.)
            const char* id = Attr(attrs, "numFmtId");
            const char* code = Attr(attrs, "formatCode");
            long long v = 0;
            if (id && code && ParseInt(id, v)) customIsDate_[v] = IsDateCode(code);
        } else if (name == "cellXfs") {
            cellXfsDepth_ = depth;
        } else if (name == "xf" && cellXfsDepth_ && depth == cellXfsDepth_ + 1) {
            if (xfFormats_.size() >= kMaxFormats) {
                error = "单元格格式过多";
                return;
            }
            long long v = 0;
            const char* id = Attr(attrs, "numFmtId");
            xfFormats_.push_back(id && ParseInt(id, v) ? v : 0);
        }
    }
    void End(std::string_view name) override {
        if (name == "cellXfs") cellXfsDepth_ = 0;
        if (name == "numFmts") numFmtsDepth_ = 0;
    }
    // Per cell format index: whether it shows a date.
    std::vector<bool> DateStyles() const {
        std::vector<bool> out;
        out.reserve(xfFormats_.size());
        for (long long id : xfFormats_) {
            const auto it = customIsDate_.find(id);
            out.push_back(it != customIsDate_.end()
                              ? it->second
                              : IsBuiltinDateFormat(static_cast<int>(std::clamp(id, -1LL, 1000LL))));
        }
        return out;
    }

private:
    // Judged once, over the whole code, where the workbook defines the format: not for each
    // cell format that names it.
    static bool IsDateCode(std::string_view code) {
        if (FormatJudgedHook()) FormatJudgedHook()(code);
        return IsDateFormatCode(code);
    }

    int numFmtsDepth_ = 0;
    int cellXfsDepth_ = 0;
    std::map<long long, bool> customIsDate_;  // the number formats the workbook defines
    std::vector<long long> xfFormats_;
};

class SheetHandler : public XmlHandler {
public:
    SheetHandler(const std::vector<std::string>& strings, const std::vector<bool>& dateStyles, bool date1904)
        : strings_(strings), dateStyles_(dateStyles), date1904_(date1904) {}

    void Start(std::string_view name, const char** attrs) override {
        if (name == "sheetData") {
            inData_ = true;
        } else if (name == "mergeCell" && IsSpreadsheetMl(nameSpace)) {
            Merge(Attr(attrs, "ref"));
        } else if (!inData_) {
            return;
        } else if (name == "row") {
            const char* r = Attr(attrs, "r");
            long long v = row_ + 1;
            if (r && (!ParseInt(r, v) || v < 1 || v > kMaxRow)) {
                error = "行号无效: " + ReasonQuote(r);
                return;
            }
            if (!r && v > kMaxRow) {
                error = "行号超出范围";
                return;
            }
            row_ = static_cast<int>(v);
            col_ = 0;
        } else if (name == "c") {
            const char* r = Attr(attrs, "r");
            int row = std::max(row_, 1), col = col_ + 1;
            if (r) {
                if (!ParseCellRef(r, row, col)) {
                    error = "单元格引用无效: " + ReasonQuote(r);
                    return;
                }
            } else if (col > kMaxCol) {
                error = "列号超出范围";
                return;
            }
            row_ = row;
            col_ = col;
            const char* t = Attr(attrs, "t");
            type_ = t ? t : "n";
            // Without a style, or with an empty one (some writers write s=""), style 0.
            long long style = 0;
            const char* s = Attr(attrs, "s");
            if (s && !Trim(s).empty() && (!ParseInt(s, style) || style < 0)) {
                error = CellReason("格式", s);
                return;
            }
            const auto index = static_cast<std::size_t>(style);
            isDate_ = index < dateStyles_.size() && dateStyles_[index];
            inCell_ = true;
            hasV_ = hasIs_ = false;
            v_.clear();
            is_.clear();
        } else if (inCell_) {
            if (name == "v") {
                inV_ = true;
                hasV_ = true;
            } else if (name == "is") {
                hasIs_ = true;
            } else if (name == "rPh") {
                ++phonetic_;
            } else if (name == "t" && hasIs_ && phonetic_ == 0) {
                inT_ = true;
            }
        }
    }

    void End(std::string_view name) override {
        if (name == "sheetData") {
            inData_ = false;
        } else if (!inCell_) {
            return;
        } else if (name == "v") {
            inV_ = false;
        } else if (name == "t") {
            inT_ = false;
        } else if (name == "rPh") {
            if (phonetic_ > 0) --phonetic_;
        } else if (name == "c") {
            inCell_ = false;
            FinishCell();
        }
    }

    void Text(std::string_view s) override {
        if (inV_) v_ += s;
        else if (inT_) is_ += s;
    }

    SheetBuilder cells;

private:
    // "单元格B2的数值无效: " and the value's first characters.
    std::string CellReason(std::string_view what, std::string_view value) const {
        return "单元格" + CellName(row_, col_) + "的" + std::string(what) + "无效: " + ReasonQuote(value);
    }

    // A merged block "B2:E2"; one named amiss is passed over, as it holds no value.
    void Merge(const char* ref) {
        const std::string_view block = ref ? ref : "";
        const std::size_t colon = block.find(':');
        int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
        if (colon != std::string_view::npos && ParseCellRef(block.substr(0, colon), row1, col1) &&
            ParseCellRef(block.substr(colon + 1), row2, col2) && !cells.Merge(row1, col1, row2, col2))
            error = cells.reason;
    }

    // A cell without a value (a formatted empty cell, which a writer may store out to the
    // sheet's last row and column) leaves the used range as it is.
    void FinishCell() {
        CellValue value;
        if (type_ == "inlineStr") {
            if (hasIs_) value = CellValue(DecodeXlsxEscapes(is_));
            else if (hasV_) value = CellValue(DecodeXlsxEscapes(v_));
            else return;
        } else if (!hasV_ || (type_ != "str" && Trim(v_).empty())) {
            return;  // blank, or a formula without a cached value (some writers leave <v/>)
        } else if (type_ == "s") {
            long long idx = -1;
            if (!ParseInt(v_, idx) || idx < 0 || static_cast<unsigned long long>(idx) >= strings_.size()) {
                error = CellReason("共享字符串索引", v_);
                return;
            }
            if (!cells.PutText(row_, col_, strings_[static_cast<std::size_t>(idx)])) error = cells.reason;
            return;
        } else if (type_ == "str") {
            value = CellValue(DecodeXlsxEscapes(v_));
        } else if (type_ == "b") {
            const std::string_view b = Trim(v_);
            if (b == "1" || b == "true") value = CellValue(true);
            else if (b == "0" || b == "false") value = CellValue(false);
            else {
                error = CellReason("逻辑值", v_);
                return;
            }
        } else if (type_ == "e") {
            value = CellValue(CellValue::Error{std::string(Trim(v_))});
        } else if (type_ == "d") {
            DateTime dt;
            if (ParseIsoDate(Trim(v_), dt)) value = CellValue(dt);
            else value = CellValue(DecodeXlsxEscapes(v_));
        } else if (type_ == "n") {
            double d = 0;
            if (!ParseNumber(v_, d)) {
                error = CellReason("数值", v_);
                return;
            }
            value = isDate_ ? DateCellValue(d, date1904_) : CellValue(d);
        } else {
            error = CellReason("类型", type_);
            return;
        }
        if (!cells.Put(row_, col_, std::move(value))) error = cells.reason;
    }

    const std::vector<std::string>& strings_;
    const std::vector<bool>& dateStyles_;
    bool date1904_;
    bool inData_ = false, inCell_ = false, inV_ = false, inT_ = false, hasV_ = false, hasIs_ = false;
    int phonetic_ = 0;
    int row_ = 0, col_ = 0;
    bool isDate_ = false;
    std::string type_, v_, is_;
};

// Why a file could not be opened or read.
std::string ReadFailureText(int err) {
    switch (err) {
    case EACCES:
    case EPERM: return "没有读取这个文件的权限";
    case ENOENT:
    case ENOTDIR: return "文件不存在";
    case ELOOP: return "这个文件的符号链接太多或绕成了环";
    case EIO: return "读取文件时出错(磁盘错误)";
    default: return "不能读取这个文件(错误代码:" + FormatInt(err) + ")";
    }
}

// The whole file, up to kWorkbookMaxXlsBytes.
bool ReadWhole(int fd, const std::string& path, std::string& out, WorkbookError& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = {kWorkbookReadSource, path, ReadFailureText(errno)};
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kWorkbookMaxXlsBytes) {
        error = {kWorkbookReadSource, "文件内容过大:" + path,
                 "超过 " + FormatInt(static_cast<long long>(kWorkbookMaxXlsBytes >> 20)) + " MB 的 .xls 工作簿不能导入"};
        return false;
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = {kWorkbookReadSource, path, ReadFailureText(errno)};
            return false;
        }
        if (n == 0) break;  // shortened meanwhile: what was read is checked
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return true;
}

enum class FileKind { Xlsx, Xls, Other };

// A zip archive (.xlsx) or a compound file (.xls, or an encrypted workbook of either kind),
// or the bare stream of an older Excel, which the .xls reader refuses.
FileKind KindOf(const FileHead& head, int length) {
    static const unsigned char kOle2[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (length >= 8 && std::memcmp(head.data(), kOle2, sizeof kOle2) == 0) return FileKind::Xls;
    if (IsOldExcelStream({reinterpret_cast<const char*>(head.data()), static_cast<std::size_t>(length)}))
        return FileKind::Xls;
    if (length >= 4 && head[0] == 'P' && head[1] == 'K' &&
        ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6) || (head[2] == 7 && head[3] == 8)))
        return FileKind::Xlsx;
    return FileKind::Other;
}

// The first sheet of the package `pkg` opened, or nothing with `error` set.
std::optional<WorkbookSheet> ReadPackage(Package& pkg, const std::string& path, WorkbookError& error) {
    auto fail = [&]() {
        error = pkg.error();
        return std::nullopt;
    };
    // The main part through the package relationships, else the usual name.
    std::string workbookPart = "xl/workbook.xml";
    if (pkg.Has("_rels/.rels")) {
        RelsHandler root("");
        if (!pkg.Parse("_rels/.rels", root)) return fail();
        for (const auto& [id, rel] : root.rels)
            if (EndsWith(rel.type, "/officeDocument")) workbookPart = rel.target;
    }
    WorkbookHandler wb;
    if (!pkg.Parse(workbookPart, wb)) return fail();
    RelsHandler rels(workbookPart);
    if (!pkg.Parse(RelsPartOf(workbookPart), rels)) return fail();

    std::string sheetPart;
    for (const std::string& id : wb.sheetIds) {
        auto it = rels.rels.find(id);
        if (it != rels.rels.end() && EndsWith(it->second.type, "/worksheet")) {
            sheetPart = it->second.target;
            break;
        }
    }
    if (sheetPart.empty()) {
        pkg.Fail("文件内容无效:" + path, "工作簿中没有工作表");
        return fail();
    }
    SharedStringsHandler strings;
    StylesHandler styles;
    for (const auto& [id, rel] : rels.rels) {
        if (EndsWith(rel.type, "/sharedStrings") && strings.strings.empty()) {
            if (!pkg.Parse(rel.target, strings)) return fail();
        } else if (EndsWith(rel.type, "/styles")) {
            if (!pkg.Parse(rel.target, styles)) return fail();
        }
    }
    const std::vector<bool> dateStyles = styles.DateStyles();
    SheetHandler sheet(strings.strings, dateStyles, wb.date1904);
    if (!pkg.Parse(sheetPart, sheet)) return fail();
    return sheet.cells.Build();
}

// The attributes of an Agile descriptor's first key data and its first password key.
class DescriptorHandler : public XmlHandler {
public:
    static constexpr std::string_view kEncryptionNs = "http://schemas.microsoft.com/office/2006/encryption";
    static constexpr std::string_view kPasswordKeyNs = "http://schemas.microsoft.com/office/2006/keyEncryptor/password";

    explicit DescriptorHandler(AgileDescriptor& descriptor) : descriptor_(descriptor) {}
    void Start(std::string_view name, const char** attrs) override {
        auto* into = name == "keyData" && nameSpace == kEncryptionNs             ? &descriptor_.keyData
                     : name == "encryptedKey" && nameSpace == kPasswordKeyNs ? &descriptor_.passwordKey
                                                                             : nullptr;
        if (!into || !into->empty()) return;
        for (int i = 0; attrs[i]; i += 2) into->emplace(LocalName(attrs[i]), attrs[i + 1]);
    }
    void End(std::string_view) override {}

private:
    AgileDescriptor& descriptor_;
};

// The first sheet of a package decrypted from a compound file; nothing with `error` set where
// it cannot be read.
std::optional<WorkbookSheet> ReadDecryptedPackage(std::string package, const std::string& path,
                                                  WorkbookError& error) {
    Package pkg(path);
    if (!pkg.Open(std::move(package))) {
        error = pkg.error();
        return std::nullopt;
    }
    return ReadPackage(pkg, path, error);
}

}  // namespace

std::optional<std::string> DecryptedPackageOf(std::string_view file, const std::string& path, WorkbookError& error) {
    const auto damaged = [&](std::string reason) {
        error = {kWorkbookReadSource, "文件内容无效:" + path, std::move(reason)};
        return std::nullopt;
    };
    error = {kWorkbookReadSource, path, "", WorkbookRefusal::Encrypted};
    // The password is tried on the key's description first: a package under another password is
    // told so, whatever its own stream holds.
    XlsStream info = ReadXlsTopLevelStream(file, u"EncryptionInfo");
    if (info.outcome == XlsStream::Outcome::Damaged) return damaged(std::move(info.reason));
    if (info.outcome != XlsStream::Outcome::Found) return std::nullopt;
    AgileDescriptor agile;
    if (const std::optional<std::string_view> xml = AgileDescriptorXml(info.bytes)) {
        Package pkg(path);
        DescriptorHandler descriptor(agile);
        if (!pkg.Parse("EncryptionInfo", *xml, descriptor)) {
            error = pkg.error();
            return std::nullopt;
        }
    }
    const PackageKey key = BuiltInPasswordKey(info.bytes, agile);
    switch (key.outcome) {
    case PackageKey::Outcome::OtherPassword: return std::nullopt;
    case PackageKey::Outcome::Damaged: return damaged(key.reason);
    case PackageKey::Outcome::Made: break;
    }
    // A package stream that is missing holds no package.
    XlsStream sealed = ReadXlsTopLevelStream(file, u"EncryptedPackage");
    if (sealed.outcome == XlsStream::Outcome::Damaged) return damaged(std::move(sealed.reason));
    DecryptedPackage decrypted = DecryptPackageWithBuiltInPassword(key, sealed.bytes);
    switch (decrypted.outcome) {
    case DecryptedPackage::Outcome::TooLarge:
        error = {kWorkbookReadSource, "文件内容过大:" + path, "EncryptedPackage 解密后超过上限"};
        return std::nullopt;
    case DecryptedPackage::Outcome::Damaged: return damaged(std::move(decrypted.reason));
    case DecryptedPackage::Outcome::Decrypted: break;
    }
    error = {};
    return std::move(decrypted.package);
}

std::optional<WorkbookSheet> ReadFirstSheet(const std::string& path, WorkbookError* error) {
    WorkbookError scratch;
    if (!error) error = &scratch;
    *error = {};
    UniqueFd fd = OpenRegularFile(path, O_RDONLY);
    if (!fd.valid()) {
        // A FIFO, socket, device or folder is no workbook, and is not waited for.
        *error = errno == EINVAL ? WorkbookError{kWorkbookReadSource, path, "", WorkbookRefusal::NotWorkbook}
                                 : WorkbookError{kWorkbookReadSource, path, ReadFailureText(errno)};
        return std::nullopt;
    }
    FileHead head{};
    const int headLength = ReadFileHead(fd.get(), head);
    if (headLength < 0) {
        *error = {kWorkbookReadSource, path, ReadFailureText(errno)};
        return std::nullopt;
    }
    switch (KindOf(head, headLength)) {
    case FileKind::Xls: {
        std::string file;
        if (!ReadWhole(fd.get(), path, file, *error)) return std::nullopt;
        std::optional<WorkbookSheet> sheet = ReadXlsFirstSheet(file, path, *error);
        // A compound file also holds an .xlsx package saved with a password.
        if (!sheet && error->refusal == WorkbookRefusal::Encrypted) {
            std::optional<std::string> package = DecryptedPackageOf(file, path, *error);
            if (!package) return std::nullopt;
            return ReadDecryptedPackage(std::move(*package), path, *error);
        }
        return sheet;
    }
    case FileKind::Other: *error = {kWorkbookReadSource, path, "", WorkbookRefusal::NotWorkbook}; return std::nullopt;
    case FileKind::Xlsx: break;
    }

    Package pkg(path);
    if (!pkg.Open(std::move(fd))) {
        *error = pkg.error();
        return std::nullopt;
    }
    return ReadPackage(pkg, path, *error);
}

std::string DecodeXlsxEscapes(std::string_view s) {
    if (s.find("_x") == std::string_view::npos) return std::string(s);
    auto hexAt = [&](std::size_t i, char16_t& unit) {
        if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return false;
        unsigned v = 0;
        for (std::size_t k = i + 2; k < i + 6; ++k) {
            const char c = s[k];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
            else return false;
        }
        unit = static_cast<char16_t>(v);
        return true;
    };
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char16_t u = 0;
        if (!hexAt(i, u)) {
            out += s[i++];
            continue;
        }
        i += 7;
        if (u >= 0xD800 && u <= 0xDBFF) {
            char16_t low = 0;
            if (hexAt(i, low) && low >= 0xDC00 && low <= 0xDFFF) {
                i += 7;
                Utf8Append(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
            } else {
                Utf8Append(out, 0xFFFD);
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            Utf8Append(out, 0xFFFD);
        } else {
            Utf8Append(out, u);
        }
    }
    return out;
}

void SetFormatJudgedHookForTesting(std::function<void(std::string_view)> hook) { FormatJudgedHook() = std::move(hook); }
