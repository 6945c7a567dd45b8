#pragma once
// 代课管理: the substitute records of the timetable, filtered by substitute, absent
// teacher, leave types and a date range; deletes records and hosts the add dialog.
#include <string>
#include <vector>

#include "controls/qor_form_view.h"
#include "model/daike_tables.h"
#include "model/name_tables.h"
#include "printing/core/print_course_doc.h"
#include "substitute/core/daike_list.h"
#include "substitute/core/daike_tongzhi.h"
#include "substitute/core/daike_tongji_canshu.h"

class CAddDaikeDlg;
class CCourseDoc;
class CPrintDaikeTongzhiCtrl;
class CQorButton;
class CQorVirtualListCtrl;
struct DaikeChange;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QVBoxLayout;

class CDaikeView : public CQorFormView {
    Q_OBJECT
public:
    explicit CDaikeView(QWidget* parent = nullptr);
    ~CDaikeView() override;

    void OnInitialUpdate() override;
    void OnUpdate(ViewHandle sender, int hint, void* hintObject) override;

    void FillTeacherCombos();
    void FillXingzhiCombo();
    // After a leave type was added, changed or deleted: the list refilled and, under 全部,
    // every leave type chosen again.
    void OnXingzhiChanged();
    // A new filter pass over the working table, then FillDaikeList.
    void FilterDaike();
    // Shows the shown records afresh.
    void FillDaikeList();
    void OnCbnSelchangeXingzhi();
    void OnBnClickedZengjia();
    void OnBnClickedShanchu();

    // Statistics parameters, reports and the exchange sheet (daike_view_reports.cpp).
    void OnBnClickedTongjiCanshu();
    // 导出/统计: the export menu at the pointer; the chosen command goes to OnMenuCommand.
    void OnBnClickedDaochuTongji();
    void OnMenuCommand(int id);
    // 导入: reads an exchange sheet and adds its new records.
    void OnBnClickedDaoru();
    const DaikeTongjiCanshu& TongjiCanshu() const { return m_tongjiCanshu; }
    CQorButton* DaoruButton() const { return m_daoru; }
    CQorButton* DaochuButton() const { return m_daochu; }
    CQorButton* TongjiCanshuButton() const { return m_tongjiCanshuButton; }

    // What the notices and the exports work on: the shown records and the selected rows.
    const DaikeIndex& ShownDaike() const { return m_shown; }
    std::vector<DaikeKey> SelectedKeys() const;
    DaikeIndex GetSelectedDaike() const { return SelectedDaike(m_shown, SelectedKeys()); }
    const QingjiaXingzhiIndex& ChosenXingzhi() const { return m_chosen; }
    DateTime RangeStart() const { return m_start; }
    DateTime RangeEnd() const { return m_end; }

    QComboBox* DTeacherCombo() const { return m_dTeacher; }
    QComboBox* QTeacherCombo() const { return m_qTeacher; }
    QComboBox* XingzhiCombo() const { return m_xingzhi; }
    QDateEdit* StartEdit() const { return m_startEdit; }
    QDateEdit* EndEdit() const { return m_endEdit; }
    CQorVirtualListCtrl* List() const { return m_list; }
    CAddDaikeDlg* AddDialog() const { return m_addDlg; }

    // Notices: the preview, its refresh, the page setup, the copy and the two prints.
    void GengxinTongzhi();
    void OnBnClickedShuaxinYuelan() { GengxinTongzhi(); }
    void OnBnClickedYemianShezhi();
    void OnBnClickedFuzhiTongzhi();
    void OnBnClickedZhutiaoDayin();
    void OnBnClickedHebingDayin();
    const COURSEBIAOYEMIAN& TongzhiYemian() const { return m_tongzhiYemian; }
    const DaikeTongzhiFonts& TongzhiFonts() const { return m_tongzhiFonts; }
    CPrintDaikeTongzhiCtrl* Preview() const { return m_preview; }
    QDateEdit* PrintDateEdit() const { return m_printDate; }
    CQorButton* ZhutiaoButton() const { return m_zhutiao; }
    CQorButton* HebingButton() const { return m_hebing; }
    CQorButton* ShuaxinButton() const { return m_shuaxin; }
    CQorButton* YemianButton() const { return m_yemianBtn; }
    CQorButton* FuzhiButton() const { return m_fuzhi; }

Q_SIGNALS:
    // Exactly one row of the list is selected after a change of the selection.
    void SingleRowSelected();

private:
    void OnDateChanged(bool start);
    // Takes the added or deleted records of a Daike hint into the shown records and the list
    // row by row, or filters again where only that gives the same list or many records went.
    void ApplyDaikeChange(bool added, const DaikeChange& change);
    // Empties the preview when a record of its notice is no longer listed.
    void DropUnlistedPreview();
    // The school and leave types that the row texts read, as the document holds them now.
    void TakeRowTextTables();
    QString RowText(int row, int column) const;
    // The print group, the separator above the groups and the preview at the right.
    void BuildNoticeControls(QVBoxLayout& column, QHBoxLayout& groups);
    // At opening: fonts, portrait page, canvas and area.
    void InitTongzhi();
    // The canvas and text area from the settings and the preview's resolution.
    void ApplyTongzhiGeometry();
    DaikeTongzhiContext TongzhiContext() const;
    void PrintTongzhi(const std::string& jobName, const std::vector<DAIKETONGZHIYEMIAN>& pages);
    // Adds the 导入/导出 group and 统计参数 to the row of buttons.
    void AddReportButtons(QHBoxLayout* row);

    CCourseDoc* m_pDoc = nullptr;
    QComboBox* m_dTeacher;
    QComboBox* m_qTeacher;
    QComboBox* m_xingzhi;
    QDateEdit* m_startEdit;
    QDateEdit* m_endEdit;
    CQorVirtualListCtrl* m_list;
    CQorButton* m_zengjia;
    CQorButton* m_shanchu;
    CAddDaikeDlg* m_addDlg = nullptr;
    QingjiaXingzhiIndex m_chosen;
    bool m_chosenAll = true;  // 全部: m_chosen follows the document's leave types
    DateTime m_start;
    DateTime m_end;
    DaikeIndex m_shown;
    DaikeFilter m_filter;  // of the last filter pass
    SchoolStructure m_school;
    QingjiaXingzhiIndex m_types;

    CPrintDaikeTongzhiCtrl* m_preview = nullptr;
    DaikeIndex m_previewed;  // the records of the preview's notice
    QDateEdit* m_printDate = nullptr;
    CQorButton* m_zhutiao = nullptr;
    CQorButton* m_hebing = nullptr;
    CQorButton* m_shuaxin = nullptr;
    CQorButton* m_yemianBtn = nullptr;
    CQorButton* m_fuzhi = nullptr;
    DaikeTongzhiFonts m_tongzhiFonts;
    COURSEBIAOYEMIAN m_tongzhiYemian;  // 297 x 210, margins 20, A4, landscape until opening
    bool m_yemianAtOpening = true;     // width and height fields exchanged until the page dialog
    CQorButton* m_daoru = nullptr;
    CQorButton* m_daochu = nullptr;
    CQorButton* m_tongjiCanshuButton = nullptr;
    DaikeTongjiCanshu m_tongjiCanshu;
};
