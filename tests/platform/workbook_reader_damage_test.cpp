// The first-sheet reader on damaged, encrypted and non-workbook files: what it refuses, the
// reasons it gives, and what an import shows while it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/format.h"
#include "platform/text.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook_reader_fixtures.h"
#include "support/child_process.h"
#include "support/encrypted_package.h"
#include "support/file_bytes.h"
#include "support/non_regular_files.h"
#include "support/scripted_host.h"
#include "support/workbook_outcome.h"
#include "support/xls_file_builder.h"

TEST_F(WorkbookReader, DamagedPackagesEndInAnError) {
    struct Case {
        const char* name;
        std::string sheet;
        const char* expect;  // part of the system text
    } cases[] = {
        {"bad shared index", "<row><c t=\"s\"><v>1</v></c></row>", "共享字符串索引无效"},
        {"negative shared index", "<row><c t=\"s\"><v>-1</v></c></row>", "共享字符串索引无效"},
        {"text shared index", "<row><c t=\"s\"><v>x</v></c></row>", "共享字符串索引无效"},
        {"malformed ref", "<row><c r=\"1A\"><v>1</v></c></row>", "单元格引用无效"},
        {"column past XFD", "<row><c r=\"XFE1\"><v>1</v></c></row>", "单元格引用无效"},
        {"row past the last", "<row><c r=\"A1048577\"><v>1</v></c></row>", "单元格引用无效"},
        {"row zero", "<row><c r=\"A0\"><v>1</v></c></row>", "单元格引用无效"},
        {"bad number", "<row><c><v>1,5</v></c></row>", "数值无效"},
        {"unclosed", "<row><c><v>1</v></row>", "sheet1.xml 第1行"},
        {"entity bomb",
         "</sheetData></worksheet>",  // replaced below
         "DOCTYPE"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string xml = Sheet(c.sheet);
        if (std::string(c.name) == "entity bomb")
            xml = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 "
                  "\"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]><worksheet><sheetData><row><c t=\"inlineStr\">"
                  "<is><t>&lol2;</t></is></c></row></sheetData></worksheet>";
        EXPECT_NE(Fails(Package(xml, "<si><t>only</t></si>")).find(c.expect), std::string::npos)
            << error_.systemText;
    }

    // The relationship names a sheet part that is not there.
    Parts missing = Package(Sheet(""));
    missing.erase("xl/worksheets/sheet1.xml");
    Fails(missing);
    EXPECT_NE(error_.description.find("xl/worksheets/sheet1.xml"), std::string::npos);
}

// A reason quotes a value taken from the file by its first characters only, after the cell
// it stands in where there is one: a value of a megabyte quoted whole gives a message of a
// megabyte, and laying that out freezes the window for minutes.
TEST_F(WorkbookReader, AReasonQuotesTheFirstCharactersOfAValueOnly) {
    std::string value;
    for (int i = 0; i < (1 << 20) / 3; ++i) value += "值";  // cut anywhere but at a character, it is no UTF-8
    const std::string quoted = Utf8Left(value, kReasonQuoteChars) + "…";
    struct Case {
        const char* sheet;  // "V" stands for the value
        const char* says;
    } cases[] = {
        {"<row r=\"V\"/>", "行号无效: "},
        {"<row><c r=\"V\"><v>1</v></c></row>", "单元格引用无效: "},
        {"<row><c r=\"B2\" s=\"V\"><v>1</v></c></row>", "单元格B2的格式无效: "},
        {"<row><c r=\"B2\" t=\"V\"><v>1</v></c></row>", "单元格B2的类型无效: "},
        {"<row><c r=\"B2\" t=\"s\"><v>V</v></c></row>", "单元格B2的共享字符串索引无效: "},
        {"<row><c r=\"B2\" t=\"b\"><v>V</v></c></row>", "单元格B2的逻辑值无效: "},
        {"<row><c r=\"B2\"><v>V</v></c></row>", "单元格B2的数值无效: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        std::string sheet = c.sheet;
        sheet.replace(sheet.find('V'), 1, value);
        EXPECT_TRUE(Fails(Package(Sheet(sheet))).ends_with(c.says + quoted)) << Utf8Left(error_.systemText, 200);
        EXPECT_LT(Utf8Length(WorkbookErrorText(error_)), Utf8Length(path_) + 160);
    }

    // A relationship that names a part the package does not hold.
    Parts p = Package(Sheet(""));
    p["xl/_rels/workbook.xml.rels"] = Rels(Rel("rId1", "worksheet", value));
    Fails(p);
    EXPECT_TRUE(error_.description.starts_with("找不到部件 " + Utf8Left("xl/" + value, kReasonQuoteChars) + "…:"))
        << Utf8Left(error_.description, 200);
    EXPECT_LT(Utf8Length(WorkbookErrorText(error_)), Utf8Length(path_) + 160);

    // A part of a name as long as a zip holds, whose XML is broken.
    const std::string name = "xl/" + std::string(60'000, 'y');
    p = Package(Sheet(""));
    p["xl/_rels/workbook.xml.rels"] = Rels(Rel("rId1", "worksheet", "/" + name));
    p[name] = "<worksheet";
    EXPECT_TRUE(Fails(p).starts_with(Utf8Left(name, kReasonQuoteChars) + "… 第1行")) << Utf8Left(error_.systemText, 200);
    EXPECT_LT(Utf8Length(WorkbookErrorText(error_)), Utf8Length(path_) + 160);
}

// Excel saves some workbooks encrypted under its built-in password and opens them without
// asking: such a package reads as its clear twin, in each scheme (a package of several of the
// Agile scheme's segments, the last one short); under any other password it is refused as
// encrypted.
TEST_F(WorkbookReader, APackageUnderExcelsBuiltInPasswordReadsAsItsClearTwin) {
    Parts p = Package(Sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>2.5</v></c></row>"
                            "<row r=\"3\"><c r=\"C3\" t=\"inlineStr\"><is><t>乙</t></is></c></row>"),
                      "<si><t>甲</t></si>");
    p["xl/media/noise.bin"] = NoiseBytes(10'000, 1);  // stored as it is, whatever the compression
    WriteZip(path_, p);
    const std::string clearBytes = ReadFileBytes(path_);
    ASSERT_GT(clearBytes.size(), 2u * 4096);
    const std::vector<std::string> clear = ReadOutcomeInChild(path_);
    ASSERT_EQ(clear, (std::vector<std::string>{"origin 1,1 size 3x3", "1,1 s:甲", "1,2 n:2.500000", "3,3 s:乙"}));
    for (const PackageEncryption how : {PackageEncryption::Standard128, PackageEncryption::Standard256,
                                        PackageEncryption::AgileSha512, PackageEncryption::AgileSha1}) {
        SCOPED_TRACE(static_cast<int>(how));
        WriteFileBytes(path_, EncryptedPackageFileOf(EncryptPackage(clearBytes, how, kXlsBuiltInPassword)).bytes);
        EXPECT_EQ(ReadOutcomeInChild(path_), clear);
        WriteFileBytes(path_, EncryptedPackageFileOf(EncryptPackage(clearBytes, how, u"another")).bytes);
        EXPECT_EQ(ReadOutcomeInChild(path_), Refused(kWorkbookEncryptedText));
    }
}

namespace {

// The package of an encrypted compound file decrypted in a bounded child: "the clear bytes",
// "the clear bytes and N more", the first byte where it differs from `clear`, or the refusal.
std::string DecryptedInChild(const std::string& file, const std::string& clear) {
    return RunInChild([&] {
        WorkbookError error;
        const std::optional<std::string> package = DecryptedPackageOf(file, "in.xlsx", error);
        if (!package) return "refused: " + WorkbookErrorText(error);
        const auto [got, wanted] = std::mismatch(package->begin(), package->end(), clear.begin(), clear.end());
        if (wanted == clear.end())
            return got == package->end() ? std::string("the clear bytes")
                                         : "the clear bytes and " + FormatInt(package->end() - got) + " more";
        return "byte " + FormatInt(got - package->begin()) + " differs, of " + FormatInt(package->size());
    });
}

}  // namespace

// A package decrypts to its clear bytes, byte for byte, in each scheme: one of three whole
// segments of the Agile scheme and a short fourth, of no whole block, so that each segment's
// IV and length count; one so small that it lies in the small-stream container, as the key's
// description always does. The package's declared size may reach its last block's end, not
// past it; a package key shorter than the key is refused.
TEST_F(WorkbookReader, AnEncryptedPackageDecryptsToItsClearBytes) {
    const std::string segments = NoiseBytes(3 * 4096 + 1005, 17);
    const std::string small = NoiseBytes(1000, 19);
    const auto sized = [](std::uint32_t more) {
        return [more](EncryptedPackageStreams& s) { Put32(s.package, 0, Get32(s.package, 0) + more); };
    };
    const std::string cutShort = "refused: ADO访问出错:读取工作簿 文件内容无效:in.xlsx\n加密的工作簿数据不完整(文件不完整或已损坏)";
    struct Row {
        const char* name;
        PackageEncryption how;
        const std::string& clear;
        std::function<void(EncryptedPackageStreams&)> change;
        std::string outcome;
    };
    const std::vector<Row> rows = {
        {"Standard, 128 bits", PackageEncryption::Standard128, segments, nullptr, "the clear bytes"},
        {"Standard, 256 bits", PackageEncryption::Standard256, segments, nullptr, "the clear bytes"},
        {"Agile, SHA-512", PackageEncryption::AgileSha512, segments, nullptr, "the clear bytes"},
        {"Agile, SHA-1", PackageEncryption::AgileSha1, segments, nullptr, "the clear bytes"},
        {"Standard, in the small-stream container", PackageEncryption::Standard128, small, nullptr, "the clear bytes"},
        {"Agile, in the small-stream container", PackageEncryption::AgileSha512, small, nullptr, "the clear bytes"},
        // 13,293 bytes: three bytes short of their last block's end.
        {"Agile, a size to its last block's end", PackageEncryption::AgileSha512, segments, sized(3),
         "the clear bytes and 3 more"},
        {"Agile, a size that needs a block more than its bytes", PackageEncryption::AgileSha512, segments, sized(4),
         cutShort},
        {"Agile, a size a segment past its bytes", PackageEncryption::AgileSha1, segments, sized(4096), cutShort},
        {"Standard, a size that needs a block more than its bytes", PackageEncryption::Standard256, segments, sized(4),
         cutShort},
        {"Agile, a package key one block shorter than the key", PackageEncryption::AgileSha512, segments,
         [](EncryptedPackageStreams& s) {
             const std::size_t at = s.info.find("encryptedKeyValue=\"") + 19;
             s.info.replace(at, s.info.find('"', at) - at, "AAAAAAAAAAAAAAAAAAAAAA==");
         },
         "refused: ADO访问出错:读取工作簿 文件内容无效:in.xlsx\n工作簿的加密信息无效(文件已损坏)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EncryptedPackageStreams streams = EncryptPackage(row.clear, row.how, kXlsBuiltInPassword);
        ASSERT_EQ(streams.package.size(), 8 + (row.clear.size() + 15) / 16 * 16);
        if (row.change) row.change(streams);
        const XlsCompound file = EncryptedPackageFileOf(streams);
        ASSERT_NE(Get32(file.bytes, 64), 0u);  // a table of small pieces, for the key's description
        EXPECT_EQ(DecryptedInChild(file.bytes, row.clear), row.outcome);
    }
}

// What an encrypted package's streams give is checked before anything is made from it: one
// damaged or crafted is refused with what is wrong, never read past its bytes or without
// bound; a scheme that is not read is refused as encrypted, and so is a package under another
// password, whatever its own stream holds.
TEST_F(WorkbookReader, AnEncryptedPackageIsCheckedBeforeItIsDecrypted) {
    WriteZip(path_, Package(Sheet("<row><c r=\"A1\"><v>1</v></c></row>")));
    const std::string clearBytes = ReadFileBytes(path_);
    const auto replaced = [](std::string& info, const std::string& from, const std::string& to) {
        for (std::size_t at = 0; (at = info.find(from, at)) != std::string::npos; at += to.size())
            info.replace(at, from.size(), to);
    };
    const std::vector<std::string> damaged = Refused("工作簿的加密信息无效(文件已损坏)");
    const std::vector<std::string> encrypted = Refused(kWorkbookEncryptedText);
    // The sector chain of a package of many sectors (its bytes no workbook) ended after its second.
    const std::string manySectors = NoiseBytes(10'000, 2);
    const auto chainCut = [](XlsCompound& c) { Put32(c.bytes, c.FatEntryAt(1), 0xFFFFFFFE); };
    // The package's directory entry (the first after the root) under another name.
    const auto packageRenamed = [](XlsCompound& c) { Put16(c.bytes, c.SectorAt(c.directorySector) + 128, u'X'); };
    struct Row {
        const char* name;
        PackageEncryption how;
        std::function<void(EncryptedPackageStreams&)> change;
        std::vector<std::string> outcome;
        std::u16string_view password = kXlsBuiltInPassword;
        std::function<void(XlsCompound&)> inFile = nullptr;  // on a package of many sectors
    } rows[] = {
        {"a header longer than its stream", PackageEncryption::Standard128,
         [](EncryptedPackageStreams& s) { Put32(s.info, 8, 0xFFFFFFF0); }, damaged},
        {"a header shorter than its fields", PackageEncryption::Standard128,
         [](EncryptedPackageStreams& s) { Put32(s.info, 8, 31); }, damaged},
        {"a verifier cut short", PackageEncryption::Standard128,
         [](EncryptedPackageStreams& s) { s.info.resize(s.info.size() - 1); }, damaged},
        {"a salt of another size", PackageEncryption::Standard256,
         [](EncryptedPackageStreams& s) { Put32(s.info, 12 + Get32(s.info, 8), 32); }, damaged},
        {"RC4, not AES", PackageEncryption::Standard128,
         [](EncryptedPackageStreams& s) { Put32(s.info, 4, 0x04); }, encrypted},
        {"a key held outside the file", PackageEncryption::Standard128,
         [](EncryptedPackageStreams& s) { Put32(s.info, 4, 0x34); }, encrypted},
        {"a key size that is not the algorithm's", PackageEncryption::Standard256,
         [](EncryptedPackageStreams& s) { Put32(s.info, 12 + 16, 192); }, encrypted},
        {"extensible encryption", PackageEncryption::Standard128,
         [](EncryptedPackageStreams& s) { Put16(s.info, 2, 3); }, encrypted},
        {"a package larger than a workbook may be", PackageEncryption::Standard128,
         [](EncryptedPackageStreams& s) { Put32(s.package, 4, 1); },
         {"refused", "named 文件内容过大:" + path_, "EncryptedPackage 解密后超过上限"}},
        {"a package longer than its stream", PackageEncryption::AgileSha512,
         [](EncryptedPackageStreams& s) { Put32(s.package, 0, static_cast<std::uint32_t>(kWorkbookMaxXlsBytes)); },
         Refused("加密的工作簿数据不完整(文件不完整或已损坏)")},
        {"a spin count past the bound", PackageEncryption::AgileSha1,
         [&](EncryptedPackageStreams& s) { replaced(s.info, "spinCount=\"100000\"", "spinCount=\"4294967295\""); },
         damaged},
        {"no spin count", PackageEncryption::AgileSha1,
         [&](EncryptedPackageStreams& s) { replaced(s.info, "spinCount=\"100000\"", ""); }, damaged},
        {"a salt that is no base64", PackageEncryption::AgileSha1,
         [&](EncryptedPackageStreams& s) { replaced(s.info, "saltValue=\"", "saltValue=\"*"); }, damaged},
        {"a key value of no whole block", PackageEncryption::AgileSha1,
         [&](EncryptedPackageStreams& s) { replaced(s.info, "encryptedKeyValue=\"", "encryptedKeyValue=\"AAAA"); },
         damaged},
        {"a verifier's hash shorter than the hash", PackageEncryption::AgileSha512,
         [&](EncryptedPackageStreams& s) {
             const std::size_t at = s.info.find("encryptedVerifierHashValue=\"") + 28;
             s.info.erase(at, s.info.find('"', at) - at);
             s.info.insert(at, "AAAAAAAAAAAAAAAAAAAAAA==");
         },
         damaged},
        {"a key of a size AES does not take", PackageEncryption::AgileSha512,
         [&](EncryptedPackageStreams& s) { replaced(s.info, "keyBits=\"256\"", "keyBits=\"512\""); }, encrypted},
        {"cipher feedback", PackageEncryption::AgileSha512,
         [&](EncryptedPackageStreams& s) { replaced(s.info, "ChainingModeCBC", "ChainingModeCFB"); }, encrypted},
        {"a hash that is not read", PackageEncryption::AgileSha512,
         [&](EncryptedPackageStreams& s) { replaced(s.info, "SHA512", "MD5"); }, encrypted},
        {"a descriptor with a document type", PackageEncryption::AgileSha512,
         [&](EncryptedPackageStreams& s) { replaced(s.info, "?>\r\n", "?><!DOCTYPE encryption>"); },
         Refused("EncryptionInfo 第1行第76列: 不支持文档类型声明 (DOCTYPE)")},
        {"a package whose sector chain ends before its length", PackageEncryption::AgileSha512,
         [](EncryptedPackageStreams&) {}, Refused("工作簿数据的扇区链无效(文件不完整或已损坏)"), kXlsBuiltInPassword,
         chainCut},
        {"under another password, a package whose sector chain ends before its length",
         PackageEncryption::AgileSha512, [](EncryptedPackageStreams&) {}, encrypted, u"another", chainCut},
        {"under another password, a package of Standard encryption whose sector chain ends before its length",
         PackageEncryption::Standard128, [](EncryptedPackageStreams&) {}, encrypted, u"another", chainCut},
        {"no package beside its key's description", PackageEncryption::AgileSha512, [](EncryptedPackageStreams&) {},
         Refused("加密的工作簿数据不完整(文件不完整或已损坏)"), kXlsBuiltInPassword, packageRenamed},
        {"under another password, no package beside its key's description", PackageEncryption::AgileSha512,
         [](EncryptedPackageStreams&) {}, encrypted, u"another", packageRenamed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EncryptedPackageStreams streams = EncryptPackage(row.inFile ? manySectors : clearBytes, row.how, row.password);
        row.change(streams);
        XlsCompound file = EncryptedPackageFileOf(streams);
        if (row.inFile) row.inFile(file);
        WriteFileBytes(path_, file.bytes);
        EXPECT_EQ(ReadOutcomeInChild(path_), row.outcome);
    }
}

// Files that are no workbook are refused as such; a damaged one gets a Chinese reason,
// with the library's English at most in brackets after it.
TEST_F(WorkbookReader, NonWorkbookAndDamagedFiles) {
    const auto write = [&](const std::string& bytes) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
    };
    for (const std::string& bytes : {std::string("name,phone\n张三,13800000000\n"), std::string(), std::string("PK")}) {
        write(bytes);
        EXPECT_FALSE(ReadFirstSheet(path_, &error_));
        EXPECT_EQ(WorkbookErrorText(error_), kWorkbookNotWorkbookText) << bytes;
    }

    WriteZip(path_, Package(Sheet("<row><c><v>1</v></c></row>")));
    std::filesystem::resize_file(path_, std::filesystem::file_size(path_) / 2);
    EXPECT_FALSE(ReadFirstSheet(path_, &error_));
    EXPECT_EQ(error_.source, "读取工作簿");
    EXPECT_EQ(error_.systemText.rfind("找不到压缩包的目录,文件不完整或已损坏 (", 0), 0u) << error_.systemText;

    // A compound file cut short after its signature.
    write(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12));
    EXPECT_FALSE(ReadFirstSheet(path_, &error_));
    EXPECT_EQ(WorkbookErrorText(error_), "ADO访问出错:读取工作簿 文件内容无效:" + path_ + "\n复合文档的文件头不完整");

    EXPECT_FALSE(ReadFirstSheet((dir_ / "absent.xlsx").string(), &error_));
    EXPECT_EQ(WorkbookErrorText(error_), "ADO访问出错:读取工作簿 " + (dir_ / "absent.xlsx").string() + "\n文件不存在");
}

// A workbook chosen for an import whose path names no regular file (a FIFO, which an open
// for reading waits on for ever; a socket; a device), whatever its name, is refused at once
// as no workbook, with one message. Run in a child with a bound, so that an open that
// waits fails the test instead of hanging it.
TEST_F(WorkbookReader, APathThatNamesNoRegularFileIsRefusedWithoutWaiting) {
    for (const char* suffix : {".xlsx", ".xls"}) {
        for (const NonRegularFile& p : MakeNonRegularFiles(dir_.path(), suffix)) {
            SCOPED_TRACE(p.what + suffix);
            EXPECT_EQ(RunInChild([&]() -> std::string {
                          ScriptedHost host;
                          host.Install();
                          if (ReadSheetToImport(p.path.string())) return "read";
                          std::string said;
                          for (const auto& m : host.messages) said += m.text + ";";
                          return said == std::string(kWorkbookNotWorkbookText) + ";" ? "" : "said " + said;
                      }),
                      "");
        }
    }
}

// An import reads its workbook under the wait cursor, which is gone again before the
// message about a file it cannot read.
TEST_F(WorkbookReader, AnImportReadsUnderTheWaitCursor) {
    using Event = ScriptedHost::Event;
    ScriptedHost host;
    host.Install();
    WriteZip(path_, Package(Sheet("<row><c r=\"A1\"><v>1</v></c></row>")));
    EXPECT_TRUE(ReadSheetToImport(path_));
    EXPECT_EQ(host.events, (std::vector<Event>{Event::BeginWait, Event::EndWait}));

    host.Clear();
    std::filesystem::resize_file(path_, std::filesystem::file_size(path_) / 2);
    EXPECT_FALSE(ReadSheetToImport(path_));
    EXPECT_EQ(host.events, (std::vector<Event>{Event::BeginWait, Event::EndWait, Event::Message}));
}
