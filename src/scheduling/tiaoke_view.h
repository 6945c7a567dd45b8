#pragma once
// 人工调课: the timetable of one class or teacher in a grid, its unplaced lessons in a
// floating pool; a lesson is picked, every cell marked 可调 or 不可调 by the validators with
// the reason in a tip, and a press on a 可调 cell carries the move out on the main document.
#include <QPointer>
#include <QString>
#include <string>

#include "controls/guanli_xiaokebiao.h"
#include "controls/qor_form_view.h"
#include "engine/paike_checks.h"
#include "model/records.h"
#include "scheduling/tiaoke_canshu_dlg.h"

class CCourseDoc;
class CDisplayCourseButton;
class CDisplayCourseCtrl;
class CDisplayNoCourseButton;
class CDisplayNoCourseCtrl;
class CQorButton;
class CQorStatic;
class CTiaokeBiandongDlg;
class QComboBox;
class QMenu;
struct CellEvent;

class CTiaokeView : public CQorFormView {
    Q_OBJECT
public:
    explicit CTiaokeView(QWidget* parent = nullptr);
    ~CTiaokeView() override;

    void OnInitialUpdate() override;
    void OnUpdate(ViewHandle sender, int hint, void* hintObject) override;

    // ---- choosers and fills ----
    void FillGroupFilter();
    void FillGradeFilter();
    void FillTeacherChooser();  // ends with the teacher fill
    void FillBanjiChooser();    // ends with the class fill
    // The timetable of the chosen class / teacher into grid and pool; with nothing chosen
    // the grid is emptied and disabled and the pool emptied.
    void GengxinYipaiCtrlB();
    void GengxinYipaiCtrlT();

    // ---- the move protocol ----
    void OnCourseLButtonDown(CDisplayCourseButton* cell);
    void OnCourseMouseEnter(CDisplayCourseButton* cell);
    void OnCourseMouseLeave(CDisplayCourseButton* cell);
    void OnCourseRButtonDown(CDisplayCourseButton* cell);
    void OnNoCourseLButtonDown(CDisplayNoCourseButton* button);
    void OnNoCourseRButtonDown(CDisplayNoCourseButton* button);
    void OnCanshuChanged(const TiaokeSwitches& sw);
    void OnMenuCommand(int command);
    void ClearMarks();

    // ---- buttons ----
    void OnShowCanshu();    // 取舍限制
    void OnShowBiandong();  // 查看变动
    void OnSetColor();      // 设置颜色

    // ---- for tests and the shell ----
    int Mode() const { return m_mode; }
    int Stage() const { return m_stage; }
    QWidget* Picked() const { return m_picked; }
    const PaikeCheckContext& CheckContext() const { return m_ctx; }
    CDisplayCourseCtrl* Grid() const { return m_grid; }
    CDisplayNoCourseCtrl* Pool() const { return m_pool; }
    QComboBox* BanjiChooser() const { return m_banjiChooser; }
    QComboBox* TeacherChooser() const { return m_teacherChooser; }
    QComboBox* GradeFilter() const { return m_gradeFilter; }
    QComboBox* GroupFilter() const { return m_groupFilter; }
    CQorButton* Button(int id) const;
    CTiaokeCanshuDlg* CanshuDlg() const { return m_canshu; }
    CTiaokeBiandongDlg* BiandongDlg() const { return m_biandong; }
    CQorToolTipCtrl* ReasonTip() const { return m_reasonTip; }
    const QString& ReasonText() const { return m_reasonText; }
    CGuanliXiaokebiao& Xiaokebiao() { return m_xiaokebiao; }
    QMenu* BanjiMenu() const { return m_banjiMenu; }
    QMenu* TeacherMenu() const { return m_teacherMenu; }
    // The validator's verdict for the current pick on a cell's lesson ("" without a pick).
    std::string CheckCell(const jgCourseAll& target) const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildForm();
    void Relayout();
    void RebuildGrid();
    void Refill();
    // The reset of every fill: no pick, no marks, stage 0, the mode set.
    void ResetPick(int mode);
    void Fill(int mode);
    void SelectButton(QWidget* button, int source);
    void SetSelected(QWidget* button, int selected);
    void MarkCells();
    void RefreshMinis();
    void SendHint(int hint);
    void OnCellEvent(const CellEvent& e);
    void OnPoolEvent(const CellEvent& e);
    void ShowMenu(QWidget* button);
    // Hides the reason tip and drops a pending show: after a move, a cancel, a new pick
    // and when the cursor leaves the cell it explains.
    void HideReasonTip();

    // The three moves, each with the target cell.
    void SwapCourseB(CDisplayCourseButton* target);
    void PlaceNoCourse(CDisplayCourseButton* target);
    void SwapCourseT(CDisplayCourseButton* target);
    // The common start: false when the target was not marked 可调.
    bool StartMove(CDisplayCourseButton* target);
    void DeleteLessons(int command);
    void SetLock(int lock);

    CCourseDoc* m_pDoc = nullptr;
    PaikeCheckContext m_ctx;
    CDisplayCourseCtrl* m_grid;
    CDisplayNoCourseCtrl* m_pool;
    CQorToolTipCtrl* m_reasonTip;
    QString m_reasonText;
    int m_tipX = 0;
    int m_tipY = 0;
    QPointer<QWidget> m_tipCell;  // the cell the reason tip explains
    CTiaokeCanshuDlg* m_canshu;
    CGuanliXiaokebiao m_xiaokebiao;
    int m_mode = 0;
    QMenu* m_banjiMenu;    // shown in teacher mode
    QMenu* m_teacherMenu;  // shown in class mode
    QPointer<QWidget> m_picked;
    int m_pickSource = 0;
    int m_stage = 0;
    QPointer<QWidget> m_menuButton;
    int m_menuSource = 0;
    CTiaokeBiandongDlg* m_biandong = nullptr;

    QComboBox* m_banjiChooser;
    QComboBox* m_teacherChooser;
    QComboBox* m_gradeFilter;
    QComboBox* m_groupFilter;
    CQorStatic* m_banjiLabel;
    CQorStatic* m_teacherLabel;
    QRect m_gridPlace;  // the grid's top-left corner on the form (1123)
    QRect m_poolPlace;  // the pool's size (1122)
};
