/*
 * Declares the statistic view with its count, fill and dialog steps, plus read access to its
 * controls, parameters and last rows.
 */
#pragma once
// 统计实际课时: the lessons each ticked teacher actually taught between two dates, with
// the parameters dialog and the five-column export.
#include <vector>

#include "controls/qor_form_view.h"
#include "substitute/core/keshi_tongji.h"

class CCheckTree;
class CCourseDoc;
class CQorButton;
class CQorListCtrl;
class QDateEdit;

class CKeshiTongjiView : public CQorFormView {
    Q_OBJECT
public:
    explicit CKeshiTongjiView(QWidget* parent = nullptr);
    ~CKeshiTongjiView() override;

    void OnInitialUpdate() override;

    void FillTeacherTree();
    void CollectCheckedTeachers();
    // 统计
    void TongjiKeshi();
    void FillTongjiList();
    // 设置统计参数
    void OnBnClickedCanshu();
    // 导出统计结果
    void OnBnClickedExport();

    CCheckTree* Tree() const { return m_tree; }
    CQorListCtrl* List() const { return m_list; }
    QDateEdit* StartEdit() const { return m_qishi; }
    QDateEdit* EndEdit() const { return m_jieshu; }
    CQorButton* CountButton() const { return m_count; }
    CQorButton* CanshuButton() const { return m_canshuButton; }
    CQorButton* ExportButton() const { return m_export; }
    const KeshiTongjiCanshu& Canshu() const { return m_canshu; }
    const std::vector<jgKejieTongji>& Rows() const { return m_rows; }

private:
    void ReadDates();

    // Set from the global document in OnInitialUpdate and null before; FillTeacherTree and
    // TongjiKeshi return early while it is null.
    CCourseDoc* m_pDoc = nullptr;
    KeshiTongjiCanshu m_canshu;
    // The ticked teachers, re-read from the tree before each count.
    TeacherInfoIndex m_chosen;
    // Result of the last count, shown in the list and exported.
    std::vector<jgKejieTongji> m_rows;
    CCheckTree* m_tree;
    QDateEdit* m_qishi;
    QDateEdit* m_jieshu;
    CQorButton* m_canshuButton;
    CQorButton* m_export;
    CQorButton* m_count;
    CQorListCtrl* m_list;
};
