#pragma once
// "编排监考表": the options of an invigilation arrangement, its start and interrupt, the
// running progress and the final report. The run itself is the controller's; a 100 ms
// timer polls it on the GUI thread while it is unfinished.
#include <memory>

#include "controls/qor_dialog.h"
#include "exams/core/jiankao_run.h"

class CCourseDoc;
class CQorButton;
class CQorCheckBox;
class CQorRadio;
class QPlainTextEdit;
class QTimer;

class CPianJiankaoDlg : public CQorDialog {
    Q_OBJECT
public:
    explicit CPianJiankaoDlg(CCourseDoc& doc, QWidget* parent = nullptr);
    ~CPianJiankaoDlg() override;

    // 开始编排 (also Enter): the options are read, the question asked, the run started.
    void OnBnClickedStart();
    // 中断编排: asks the engine to stop, whether or not a run is going.
    void OnBnClickedStop();

    const JiankaoOptions& Options() const { return options_; }
    JiankaoRunController& Controller() { return *ctrl_; }
    QPlainTextEdit* LogBox() const { return log_; }
    CQorCheckBox* GradePreference() const { return grade_; }
    CQorCheckBox* SubjectPreference() const { return subject_; }
    CQorCheckBox* FastMode() const { return fast_; }
    CQorRadio* ExclusionRadio(int i) const { return radios_[i]; }
    CQorButton* StartButton() const { return start_; }
    CQorButton* StopButton() const { return stop_; }
    bool TimerActive() const;

Q_SIGNALS:
    // The run's result is applied and its report shown.
    void RunFinished();

protected:
    void OnOK() override;
    // Refused, with a warning, while a run is unfinished.
    void OnCancel() override;

private:
    void PollRun();
    void ShowText(const std::string& text);

    JiankaoOptions options_;
    CQorCheckBox* grade_;
    CQorCheckBox* subject_;
    CQorRadio* radios_[3];
    QPlainTextEdit* log_;
    CQorCheckBox* fast_;
    CQorButton* start_;
    CQorButton* stop_;
    QTimer* timer_;
    std::unique_ptr<JiankaoRunController> ctrl_;  // its destructor stops and joins the worker
};
