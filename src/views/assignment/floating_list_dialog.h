#pragma once
#include <QString>

#include "controls/qor_dialog.h"

class CCourseDoc;
class CQorListCtrl;

// A floating tool window of the teacher course assignment view: one report list over the
// whole client area. It is created hidden, shows without taking the activation, and
// never closes itself: the close box and Esc only emit closeRequested() and its owner
// decides; Enter does nothing.
class CFloatingListDialog : public CQorDialog {
    Q_OBJECT
public:
    CFloatingListDialog(CCourseDoc* doc, QWidget* parent, const QString& title);
    ~CFloatingListDialog() override;

    CQorListCtrl* List() const { return m_list; }

Q_SIGNALS:
    void closeRequested();

protected:
    void OnOK() override;
    void OnCancel() override;
    void closeEvent(QCloseEvent* e) override;

    // Selects, focuses and scrolls to the first row whose column-0 text is `name`;
    // nothing changes when no row has it. Works while hidden.
    void SelectRowByName(const QString& name);

    CCourseDoc* m_pDoc;
    CQorListCtrl* m_list;
};
