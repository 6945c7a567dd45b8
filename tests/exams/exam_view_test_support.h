#pragma once
// Small helpers of the exam view tests: texts of the pickers, choosing and picking entries,
// buttons by caption.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/qt/course_file_dlg.h"
#include "platform/workbook/workbook_error.h"
#include "support/scripted_host.h"

namespace exam_view_test {

inline std::vector<std::string> Texts(const QListWidget& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.count(); ++i) out.push_back(box.item(i)->text().toStdString());
    return out;
}

inline std::vector<std::string> Texts(const QComboBox& combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo.count(); ++i) out.push_back(combo.itemText(i).toStdString());
    return out;
}

// Chooses an entry as the user does: the selection, then `activated`.
inline void Choose(QComboBox& combo, const QString& text) {
    const int index = combo.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo.setCurrentIndex(index);
    Q_EMIT combo.activated(index);
}

// Selects exactly the entries with these texts (each must be there once).
inline void Pick(QListWidget& box, std::initializer_list<QString> texts) {
    box.clearSelection();
    for (const QString& text : texts) {
        const auto items = box.findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        items.front()->setSelected(true);
    }
}

inline QPushButton* Button(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// Runs an import button on a text file named .xlsx and on an .xls cut short after its
// header: each is told by the workbook layer, and nothing reaches the document.
inline void ExpectBadFilesRefused(QPushButton& import, ScriptedHost& host, const std::filesystem::path& dir) {
    const std::string text = (dir / "text.xlsx").string();
    std::ofstream(text) << "not a workbook";
    const std::string xls = (dir / "old.xls").string();
    std::ofstream(xls, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(504, '\0');
    std::vector<std::string> files = {text, xls};
    std::size_t next = 0;
    CCourseFileDlg::SetSeam([&](QFileDialog&) -> std::optional<std::string> { return files.at(next++); });
    host.Clear();
    import.click();
    import.click();
    CCourseFileDlg::SetSeam(nullptr);
    ASSERT_EQ(host.messages.size(), 2u) << import.text().toStdString();
    EXPECT_EQ(host.messages[0].caption, kWorkbookErrorCaption);
    EXPECT_EQ(host.messages[0].text, kWorkbookNotWorkbookText);
    EXPECT_EQ(host.messages[1].text.rfind("ADO访问出错:读取工作簿 文件内容无效:" + xls, 0), 0u);
    EXPECT_TRUE(host.hints.empty());
}

}  // namespace exam_view_test
