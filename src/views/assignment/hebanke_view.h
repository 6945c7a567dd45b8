/*
 * Declares the combined-lesson form view: it keeps the document pointer and every control of the
 * form, exposes the controls through accessors, and offers one public handler per box and button;
 * the fills and the class-selection reader stay private.
 */
#pragma once
#include <string>
#include <vector>

#include "controls/qor_form_view.h"

class CCourseDoc;
class CQorButton;
class CQorListCtrl;
class CQorStatic;
class QComboBox;
class QListWidget;
class QSpinBox;

// 合班课: one teacher gives one subject to several classes together. Teacher, subject,
// class and classroom-type boxes on the left, the selected teacher's and the whole
// school's combined lessons on the right. Every entry carries its record's identifier
// and is resolved when read.
class CHebankeView : public CQorFormView {
    Q_OBJECT
public:
    explicit CHebankeView(QWidget* parent = nullptr);
    // Defined out of line in the source file.
    ~CHebankeView() override;

    void OnInitialUpdate() override;
    void OnUpdate(ViewHandle sender, int hint, void* hintObject) override;

    // Accessors return the controls themselves, so a caller can drive the form as the user would.
    QComboBox* GroupFilter() const { return m_group; }
    QComboBox* SubjectTypeFilter() const { return m_subjectType; }
    QListWidget* TeacherBox() const { return m_teacher; }
    QListWidget* SubjectBox() const { return m_subject; }
    QListWidget* BanjiBox() const { return m_banji; }
    QListWidget* JiaoshiBox() const { return m_jiaoshi; }
    QSpinBox* CountBox() const { return m_count; }
    CQorStatic* TeacherLabel() const { return m_teacherLabel; }
    CQorListCtrl* TeacherRows() const { return m_teacherList; }
    CQorListCtrl* SchoolRows() const { return m_schoolList; }
    CQorButton* AddButton() const { return m_add; }
    CQorButton* DeleteButton() const { return m_delete; }

    void OnLbnSelchangeTeacher();
    void OnLbnSelchangeSubject();
    void OnLbnSelchangeBanji();
    void OnCbnSelchangeJiaoyanzu();
    void OnCbnSelchangeSubjectType();
    void OnBnClickedAdd();
    void OnBnClickedDelete();

private:
    void FillJiaoyanzuCombo();
    void FillTeacherList();
    void FillSubjectList();
    void FillBanjiList();
    void FillJiaoshiList();
    void ShowRemainingNum();
    void FillTeacherHebankeList();
    void FillHebankeList();
    // IDs of the selected classes in row order, not click order.
    std::vector<std::string> SelectedClasses() const;

    // Null until OnInitialUpdate takes the global document; each handler and OnUpdate return early
    // while it is null.
    CCourseDoc* m_pDoc = nullptr;
    QComboBox* m_group;
    QComboBox* m_subjectType;
    QListWidget* m_teacher;
    QListWidget* m_subject;
    QListWidget* m_banji;
    QListWidget* m_jiaoshi;
    QSpinBox* m_count;
    CQorStatic* m_teacherLabel;
    // Fixed caption over the whole school's list; only the teacher label changes text.
    CQorStatic* m_schoolLabel;
    CQorListCtrl* m_teacherList;
    CQorListCtrl* m_schoolList;
    CQorButton* m_add;
    CQorButton* m_delete;
};
