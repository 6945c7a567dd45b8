/*
 * Builds xlsx packages in memory as a map from part name to XML text, writes them to a zip with
 * libzip, and gives a gtest fixture that writes such a map to one temporary path and reads its
 * first sheet. Package puts together the root relationships, the workbook, its relationships and
 * the sheet from the Rels, Rel and Sheet helpers. Read, Fails and Text share the fixture's path_
 * and error_, so each Read overwrites the file and the error left by the one before.
 */
#pragma once
// Small hand-written xlsx packages and the fixture that reads their first sheet, for the
// workbook reader's tests.
#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <optional>
#include <string>

#include "platform/workbook/workbook_reader.h"
#include "support/temp_dir.h"

inline const char* const kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

using Parts = std::map<std::string, std::string>;

// An ASSERT here returns from WriteZip alone, not from the calling test. The buffers are read at
// zip_close, so parts must outlive that call.
inline void WriteZip(const std::string& path, const Parts& parts) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : parts) {
        zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
        ASSERT_NE(src, nullptr);
        const zip_int64_t idx = zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
        ASSERT_GE(idx, 0);
        // Level 1 deflate is the quickest setting, which keeps writing the multi-megabyte test
        // parts fast.
        zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 1);
    }
    ASSERT_EQ(zip_close(z), 0);
}

inline std::string Rels(const std::string& body) {
    return "<?xml version=\"1.0\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           body + "</Relationships>";
}

// The type is appended to the relationships namespace, so "worksheet" becomes that namespace
// followed by "/worksheet".
inline std::string Rel(const std::string& id, const std::string& type, const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + std::string(kRelNs) + "/" + type + "\" Target=\"" + target +
           "\"/>";
}

inline std::string Sheet(const std::string& data) {
    return std::string("<?xml version=\"1.0\"?><worksheet xmlns=\"") + kMainNs + "\"><sheetData>" + data +
           "</sheetData></worksheet>";
}

// A package with one worksheet "xl/worksheets/sheet1.xml" and the given extras.
inline Parts Package(const std::string& sheetXml, const std::string& sharedStrings = "", const std::string& styles = "",
                     const std::string& workbookPr = "") {
    Parts p;
    p["_rels/.rels"] = Rels(
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/>");
    p["xl/workbook.xml"] = std::string("<?xml version=\"1.0\"?><workbook xmlns=\"") + kMainNs + "\" xmlns:r=\"" +
                           kRelNs + "\">" + workbookPr +
                           "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    // The id rId1 must match the r:id of the sheet entry in xl/workbook.xml.
    std::string rels = Rel("rId1", "worksheet", "worksheets/sheet1.xml");
    // An empty string adds neither the part nor its relationship.
    if (!sharedStrings.empty()) {
        rels += Rel("rId2", "sharedStrings", "sharedStrings.xml");
        p["xl/sharedStrings.xml"] = std::string("<sst xmlns=\"") + kMainNs + "\">" + sharedStrings + "</sst>";
    }
    if (!styles.empty()) {
        // The target is absolute, unlike the relative ones above, yet it names a part in the same
        // folder.
        rels += Rel("rId3", "styles", "/xl/styles.xml");
        p["xl/styles.xml"] = std::string("<styleSheet xmlns=\"") + kMainNs + "\">" + styles + "</styleSheet>";
    }
    p["xl/_rels/workbook.xml.rels"] = Rels(rels);
    p["xl/worksheets/sheet1.xml"] = sheetXml;
    return p;
}

class WorkbookReader : public testing::Test {
protected:
    std::optional<WorkbookSheet> Read(const Parts& parts) {
        WriteZip(path_, parts);
        return ReadFirstSheet(path_, &error_);
    }
    // Reads a package that must fail; returns the error's system text.
    std::string Fails(const Parts& parts) {
        // A refusal of None means the read failed through an error rather than a refusal.
        auto sheet = Read(parts);
        EXPECT_FALSE(sheet);
        EXPECT_EQ(error_.source, "读取工作簿");
        EXPECT_EQ(error_.refusal, WorkbookRefusal::None);
        return error_.systemText;
    }
    std::string Text(const WorkbookSheet& s, int r, int c) {
        const CellValue v = s.at(r, c);
        // A value that is not text turns into a marker string, so a mismatch shows in the failed
        // comparison.
        return v.Is<std::string>() ? v.Get<std::string>() : "<not text>";
    }

    TempDir dir_;
    // This initializer relies on dir_ being declared before path_.
    std::string path_ = (dir_ / "in.xlsx").string();
    WorkbookError error_;
};
