#include "platform/qt/qt_host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpacerItem>
#include <QTextBoundaryFinder>
#include <QThread>

#include <algorithm>
#include <utility>

#include "platform/globals.h"
#include "platform/qt/qt_text.h"

namespace {

QMessageBox::StandardButtons ToStandardButtons(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDefaultNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon ToQtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Stop: return QMessageBox::Critical;
    case MsgIcon::Exclamation:
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// Widgets live on the GUI thread only; a call from elsewhere is a programming error that
// must not bring the program down.
bool OnGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) return true;
    qWarning("host called outside the GUI thread; ignored");
    return false;
}

// Room a title bar takes beside the caption (icon and close button, with margins).
constexpr int kTitleBarButtonsWidth = 96;

bool HasCancel(MsgButtons buttons) { return buttons == MsgButtons::OkCancel || buttons == MsgButtons::YesNoCancel; }

// The answer of a box closed without a button: its Escape answer.
MsgResult EscapeAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDefaultNo: return MsgResult::No;
    default: return MsgResult::Cancel;
    }
}

bool IsLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

// Characters beyond the place of a cut (before it, for a cut moved on) that decide whether
// it falls between two characters as the user sees them.
constexpr qsizetype kCutContext = 16;

// The place of a cut at `pos` of `s` moved to the nearest place between two characters as
// the user sees them (never between CR and LF, never before a combining mark): back to it,
// or with `forward` on to it.
qsizetype CutPlace(QStringView s, qsizetype pos, bool forward) {
    const qsizetype from = forward ? std::max<qsizetype>(pos - kCutContext, 0) : 0;
    const qsizetype to = forward ? s.size() : std::min(pos + kCutContext, s.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s.sliced(from, to - from));
    finder.setPosition(pos - from);
    if (finder.isAtBoundary()) return pos;
    const qsizetype place = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    return place < 0 ? pos : from + place;
}

// The text a box shows: one past kMessageBoxMaxChars keeps its first characters and its last
// line, where the program's questions stand (the line's end when it is longer than
// kMessageBoxLastLineMaxChars), with "…" for the middle.
QString MessageBoxText(std::string_view text) {
    const QString s = ToQString(text);
    const auto max = static_cast<qsizetype>(kMessageBoxMaxChars);
    if (s.size() <= max) return s;
    const qsizetype headEnd = CutPlace(s, max, false);
    qsizetype lineStart = s.size();
    while (lineStart > 0 && IsLineBreak(s[lineStart - 1])) --lineStart;
    while (lineStart > 0 && !IsLineBreak(s[lineStart - 1])) --lineStart;
    qsizetype tailStart = s.size() - static_cast<qsizetype>(kMessageBoxLastLineMaxChars);
    if (lineStart >= tailStart) {
        // The whole line, on a line of its own.
        tailStart = lineStart;
        if (tailStart > 0) --tailStart;
        if (tailStart > 0 && s[tailStart] == u'\n' && s[tailStart - 1] == u'\r') --tailStart;
    } else {
        tailStart = CutPlace(s, tailStart, true);
    }
    if (tailStart <= headEnd) return s;
    return s.left(headEnd) + QStringLiteral("…") + s.mid(tailStart);
}

}  // namespace

HostMessageBox::HostMessageBox(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon icon,
                               QWidget* parent)
    : QMessageBox(parent), buttons_(buttons) {
    QString body = MessageBoxText(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setTextFormat(Qt::PlainText);
    setText(body);
    setWindowTitle(ToQString(caption.empty() ? kAppTitle : caption));
    setIcon(ToQtIcon(icon));
    setStandardButtons(ToStandardButtons(buttons));
    const std::pair<QMessageBox::StandardButton, const char*> labels[] = {
        {QMessageBox::Ok, "确定"}, {QMessageBox::Cancel, "取消"}, {QMessageBox::Yes, "是(&Y)"}, {QMessageBox::No, "否(&N)"}};
    for (const auto& [which, label] : labels)
        if (QAbstractButton* b = button(which)) b->setText(QString::fromUtf8(label));
    if (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel)
        setDefaultButton(QMessageBox::Yes);
    else if (buttons == MsgButtons::YesNoDefaultNo)
        setDefaultButton(QMessageBox::No);
    else
        setDefaultButton(QMessageBox::Ok);
    if (HasCancel(buttons))
        setEscapeButton(QMessageBox::Cancel);
    else if (buttons == MsgButtons::Ok)
        setEscapeButton(QMessageBox::Ok);
    else if (buttons == MsgButtons::YesNoDefaultNo)
        setEscapeButton(QMessageBox::No);
    // Wide enough for its caption beside the title bar's buttons: a short text alone would
    // make a box too narrow for the window manager to show the caption whole.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int captionWidth = fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarButtonsWidth;
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
}

MsgResult HostMessageBox::Result() const {
    switch (standardButton(clickedButton())) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: break;
    }
    return EscapeAnswer(buttons_);
}

void HostMessageBox::keyPressEvent(QKeyEvent* event) {
    if (buttons_ == MsgButtons::YesNo && event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void HostMessageBox::closeEvent(QCloseEvent* event) {
    if (buttons_ == MsgButtons::YesNo) {
        event->ignore();
        return;
    }
    QMessageBox::closeEvent(event);
}

MsgResult QtHost::MessageBox(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon icon,
                             MsgOwner owner) {
    if (!OnGuiThread()) return SilentHost().MessageBox(text, caption, buttons, icon, owner);
    QWidget* parent = owner == MsgOwner::MainWindow ? BoxOwner() : nullptr;
    // Owned by a dialog, the box goes with it should the dialog be deleted while it waits.
    const QPointer<HostMessageBox> box = new HostMessageBox(text, caption, buttons, icon, parent);
    // A box shown during a wait (what the wait found) takes the ordinary cursor.
    struct ArrowWhileWaiting {
        explicit ArrowWhileWaiting(bool waiting) : on(waiting) {
            if (on) QApplication::setOverrideCursor(Qt::ArrowCursor);
        }
        ~ArrowWhileWaiting() {
            if (on) QApplication::restoreOverrideCursor();
        }
        bool on;
    } const arrow(waitDepth_ > 0);
    const auto done = qScopeGuard([&] { delete box.data(); });
    box->exec();
    return box ? box->Result() : EscapeAnswer(buttons);
}

QWidget* QtHost::BoxOwner() const {
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && !active->isMinimized()) return active;
    return mainWindow_.data();
}

void QtHost::BeginWaitCursor() {
    if (!OnGuiThread()) return;
    ++waitDepth_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtHost::EndWaitCursor() {
    if (waitDepth_ == 0 || !OnGuiThread()) return;
    --waitDepth_;
    QApplication::restoreOverrideCursor();
}

void QtHost::InvalidateMainWindow() {
    if (!OnGuiThread()) return;
    if (invalidate_)
        invalidate_();
    else if (mainWindow_)
        mainWindow_->update();
}

void QtHost::CloseDocumentViews() {
    if (closeViews_ && OnGuiThread()) closeViews_();
}

std::string QtHost::ChooseNewCourseFile() {
    return chooseCourseFile_ && OnGuiThread() ? chooseCourseFile_() : std::string();
}

void QtHost::CourseFileMoved(const std::string& path) {
    if (!OnGuiThread()) return;
    if (courseFileMoved_)
        courseFileMoved_(path);
    else
        InvalidateMainWindow();
}

void QtHost::UpdateAllViews(int hint, ViewHandle sender, void* hintObject) {
    if (updateAllViews_ && OnGuiThread()) updateAllViews_(hint, sender, hintObject);
}
