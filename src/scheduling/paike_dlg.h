#pragma once
#include <QPointer>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "controls/qor_dialog.h"

class QAbstractButton;
class QPlainTextEdit;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class CCourseDoc;
class CQorButton;
class PaikeRunController;

// "电脑自动排课": the classes to schedule, the engine's options, a run with its progress,
// and taking the result over into the open timetable. Enter never closes it; Esc and the
// close box are refused while the engine runs.
class CPaikeDlg : public CQorDialog {
    Q_OBJECT
public:
    explicit CPaikeDlg(QWidget* parent = nullptr, CCourseDoc* mainDoc = nullptr);
    ~CPaikeDlg() override;

    // The controls by their template ids.
    QWidget* Control(int id) const;
    QTreeWidget* Tree() const { return tree_; }
    PaikeRunController& Controller() { return *controller_; }
    // The IDs of the ticked classes, grade by grade in tree order.
    std::vector<std::string> GetCheckedBanji() const;
    // One poll of the run's progress, as the 200 ms timer does.
    void PollProgress();

protected:
    void OnOK() override {}
    void OnCancel() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildControls();
    void FillBanjiTree();
    void OnTreeItemChanged(QTreeWidgetItem* item, int column);
    void OnSelectAll();
    void OnStart();
    // 查看排课结果: the run's timetable in the result viewer, refused while running.
    void OnViewResult();
    void Relayout();

    std::unique_ptr<PaikeRunController> controller_;
    int selectAll_ = 1;
    QScrollArea* scroll_ = nullptr;
    QWidget* canvas_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QTimer timer_;
    struct Initial;
    std::unique_ptr<Initial> initial_;  // the template's rectangles of the controls that move
};
