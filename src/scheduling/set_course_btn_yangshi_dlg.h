#pragma once
#include <QDialog>

#include "document/style_settings.h"

class CDisplayCourseButton;
class CRestrictedButton;
class CRestrictedStatic;

// "设置控件颜色": the colours and fill styles of the grid cells, each choice in use at once
// with live samples. OK saves them to "CourseSys.ini"; Cancel, Esc and the close box put
// back the records as they were when the dialog opened.
class set_course_btn_yangshi_dlg : public QDialog {
    Q_OBJECT
public:
    explicit set_course_btn_yangshi_dlg(QWidget* parent = nullptr);

    // The controls by their template ids.
    QWidget* Control(int id) const;

    void accept() override;
    void reject() override;

private:
    void ChooseColor(COLORREF* field);
    void SetFangshi(int* field, int value);

    CourseBtnYangshi snapshot_;
    CourseRBtnYangshi rsnapshot_;
};

// The command 课程表控件颜色 and the adjustment view's colour button: runs the dialog modally.
void RunCourseCtrlColorDialog(QWidget* parent);
