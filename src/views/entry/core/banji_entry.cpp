/*
 * Ties the shared entry flow to the document's class table. BanjiOps gives the table getters, the
 * update call and the hint batch, and ModifyBanji runs ModifyEntry on it. BuildBanjiWorkbook lays
 * the table out as a sheet on its own.
 */
#include "views/entry/core/banji_entry.h"

#include "document/course_doc.h"
#include "platform/format.h"

EntryOps<BanjiInfoIndex> BanjiOps(CCourseDoc& doc) {
    EntryOps<BanjiInfoIndex> ops;
    ops.noun = entry_nouns::kBanji;
    // Every callable captures doc by reference, so the returned ops must not outlive the document;
    // no add or remove is set, so only ModifyEntry can use them.
    ops.working = [&doc] { return doc.GetBanjiInfoList(); };
    ops.stored = [&doc] { return doc.GetStoredBanjiInfoList(); };
    ops.update = [&doc](const jgBanjiInfo& r, int notify) { doc.UpdateBanjiInfo(r, notify); };
    ops.batch = HintBatchOf(doc);
    return ops;
}

std::vector<EntryRow> BanjiRows(const BanjiInfoIndex& classes) {
    std::vector<EntryRow> rows = IdNameRows(classes);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // IdNameRows walks the table by index, so row i and GetAt(i) are the same class; a count
        // of 0 or less gives an empty cell instead of "0".
        const int num = classes.GetAt(static_cast<int>(i)).num;
        rows[i].texts.push_back(num > 0 ? FormatInt(num) : std::string());
    }
    return rows;
}

std::optional<jgBanjiInfo> ModifyBanji(CCourseDoc& doc, const std::vector<std::string>& selected,
                                       const jgBanjiInfo& draft, const std::function<std::optional<int>()>& readCount) {
    EntryHooks<jgBanjiInfo> hooks;
    hooks.afterSelect = [&](jgBanjiInfo& r) {
        const std::optional<int> n = readCount();
        // A reader that returns nothing stops the modify before any name test or update, with
        // nothing changed.
        if (!n) return false;
        r.num = *n;
        r.banzhuren.clear();
        return true;
    };
    return ModifyEntry(BanjiOps(doc), selected, draft, hooks);
}

Workbook BuildBanjiWorkbook(const BanjiInfoIndex& classes) {
    Workbook wb = Workbook::create();
    wb.freezeAt(2, 2);
    wb.setColumnWidth(1, 12);
    wb.setText(1, 1, "班级全称");
    wb.setColumnWidth(2, 6);
    wb.setText(1, 2, "简称");
    wb.setColumnWidth(4, 15);
    wb.setText(1, 4, "人数");
    for (int i = 0; i < classes.GetCount(); ++i) {
        // The sheet follows pinyin order while the list follows ID order, so the two can list
        // classes differently.
        const jgBanjiInfo& b = classes.GetAtByPinyin(i);
        wb.setText(i + 2, 1, b.quancheng);
        wb.setText(i + 2, 2, b.jiancheng);
        wb.setNumber(i + 2, 4, b.num);
    }
    // The block reaches D so that the pupil counts stand inside it.
    const CellRange block(1, 1, classes.GetCount() + 1, 4);
    // With 5 classes the block is A1:D6, the header row plus rows 2 to 6, so every written cell is
    // aligned and bordered.
    wb.setHorizontalAlignment(block, HAlign::Center);
    wb.setVerticalAlignment(block, VAlign::Top);
    wb.setBorders(block, XlColor::FromExcel(0));
    return wb;
}
