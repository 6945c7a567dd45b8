/*
 * Runs the invigilation arrangement. Checkboxes and three radios feed options_, Start hands
 * options_ to a JiankaoRunController, and a 100 ms timer polls the controller and shows its text
 * in the log. Polling stops when a run has finished or the controller has nothing unfinished.
 * RunFinished is emitted when a poll reports the finish. Closing asks the controller first and
 * happens only if it agrees.
 */
#include "exams/pian_jiankao_dlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/exception_guard.h"
#include "controls/floating_window.h"
#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"

namespace {

QFrame* Separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

CPianJiankaoDlg::CPianJiankaoDlg(CCourseDoc& doc, QWidget* parent)
    : CQorDialog(parent), ctrl_(std::make_unique<JiankaoRunController>(doc)) {
    setWindowTitle(QStringLiteral("编排监考表"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    setMinimumSize(640, 480);
    resize(640, 480);
    // Modal, but the arrangement fills the table of the view that opened it: it stands beside it.
    if (parent) qor::MakeFloating(*this, *parent);

    grade_ = new CQorCheckBox(QStringLiteral("优先安排任有当前年级、当前考试科目的教师"), this);
    subject_ = new CQorCheckBox(QStringLiteral("优先安排任有当前考试科目的教师"), this);
    radios_[0] = new CQorRadio(QStringLiteral("任有当前班级与科目的教师，不能安排"), this);
    radios_[1] = new CQorRadio(QStringLiteral("任有当前年级与科目的教师，不能安排"), this);
    radios_[2] = new CQorRadio(QStringLiteral("任有当前考试科目的教师，不能安排"), this);
    log_ = new QPlainTextEdit(this);
    log_->setLineWrapMode(QPlainTextEdit::NoWrap);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fast_ = new CQorCheckBox(QStringLiteral("快速编排"), this);
    start_ = new CQorButton(QStringLiteral("开始编排"), this);
    stop_ = new CQorButton(QStringLiteral("中断编排"), this);
    for (CQorButton* b : {start_, stop_}) {
        b->setAutoDefault(false);
        b->setFixedSize(88, 28);
    }

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(10, 4, 0, 10);
    top->addWidget(grade_);
    top->addWidget(subject_);
    top->addWidget(Separator(this));
    for (CQorRadio* r : radios_) top->addWidget(r);
    top->addWidget(Separator(this));
    top->addWidget(log_, 1);
    top->addWidget(Separator(this));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(fast_);
    bottom->addWidget(start_);
    bottom->addWidget(stop_);
    bottom->addStretch(1);
    top->addLayout(bottom);

    // The checkboxes open showing options_'s defaults and are read back into options_ at each
    // start.
    grade_->setChecked(options_.youxian_nianji_kemu == 1);
    subject_->setChecked(options_.youxian_kemu == 1);
    fast_->setChecked(options_.kuaisu_bianpai == 1);
    radios_[0]->setChecked(true);

    // Each radio's click sets exactly one exclusion flag by its index: 0 class and subject, 1
    // grade and subject, 2 subject. Only clicks write these flags.
    for (int i = 0; i < 3; ++i)
        connect(radios_[i], &QRadioButton::clicked, this, GuardSlot([this, i](auto&&...) {
                    options_.buneng_banji_kemu = i == 0;
                    options_.buneng_nianji_kemu = i == 1;
                    options_.buneng_kemu = i == 2;
                }));
    connect(start_, &QPushButton::clicked, this, GuardSlot([this](auto&&...) { OnBnClickedStart(); }));
    connect(stop_, &QPushButton::clicked, this, GuardSlot([this](auto&&...) { OnBnClickedStop(); }));

    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, GuardSlot([this](auto&&...) { PollRun(); }));
}

CPianJiankaoDlg::~CPianJiankaoDlg() = default;

bool CPianJiankaoDlg::TimerActive() const { return timer_->isActive(); }

// OK (Enter) starts a run instead of closing the dialog.
void CPianJiankaoDlg::OnOK() { Guarded([this] { OnBnClickedStart(); }); }

void CPianJiankaoDlg::OnCancel() {
    bool close = false;
    // If RequestClose throws, close stays false and the dialog stays open.
    Guarded([&] { close = ctrl_->RequestClose(); });
    if (close) CQorDialog::OnCancel();
}

void CPianJiankaoDlg::OnBnClickedStart() {
    options_.youxian_nianji_kemu = grade_->isChecked() ? 1 : 0;
    options_.youxian_kemu = subject_->isChecked() ? 1 : 0;
    options_.kuaisu_bianpai = fast_->isChecked() ? 1 : 0;
    // A refused start leaves the timer off.
    if (!ctrl_->Start(options_)) return;
    timer_->start();
    // The first poll happens at once, so a run that ended inside Start is shown and the timer
    // stops without waiting 100 ms.
    PollRun();  // a run may already have ended
}

// Stop only asks the controller; the timer keeps polling until a poll reports the finish or
// nothing is left unfinished.
void CPianJiankaoDlg::OnBnClickedStop() { ctrl_->Stop(); }

void CPianJiankaoDlg::PollRun() {
    const JiankaoRunController::PollResult r = ctrl_->Poll();
    ShowText(r.text);
    // The timer also stops when nothing is unfinished without a finish report, and in that case no
    // RunFinished is emitted.
    if (r.finished || !ctrl_->Unfinished()) timer_->stop();
    if (r.finished) Q_EMIT RunFinished();
}

void CPianJiankaoDlg::ShowText(const std::string& text) {
    // "\r\n" would show as two breaks on some paths; the texts themselves stay exact.
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The whole log is replaced on each poll, so each poll must return the complete text.
    log_->setPlainText(shown);
}
