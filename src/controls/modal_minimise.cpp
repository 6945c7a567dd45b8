#include "controls/modal_minimise.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

#include "controls/exception_guard.h"
#include "controls/floating_window.h"
#include "controls/screen_source.h"
#include "controls/title_strip.h"

namespace qor {
namespace {

// Windows under a modal window followed at most (a dialog of a dialog of the main window).
constexpr std::size_t kMostOwners = 8;

QWidget* OwnerOf(const QWidget& window) {
    QWidget* parent = window.parentWidget();
    return parent ? parent->window() : nullptr;
}

// The windows under `modal`: its owner, that one's owner, up to the main window.
std::vector<QWidget*> OwnersOf(const QWidget& modal) {
    std::vector<QWidget*> owners;
    for (QWidget* w = OwnerOf(modal); w && owners.size() < kMostOwners; w = OwnerOf(*w)) owners.push_back(w);
    return owners;
}

// Whether the hints of `window` ask for a minimise box.
bool OffersMinimise(const QWidget& window) { return window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint); }

void Unminimise(QWidget& window) {
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
}

// The strip of a modal window's title while it is minimised; a child of the window.
class ModalStrip : public QObject {
public:
    explicit ModalStrip(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

    // Shrinks the window to its strip, or keeps it one, and raises it over the windows under it.
    void Show() {
        if (strip_) {
            Unminimise(window_);
        } else {
            strip_ = std::make_unique<TitleStrip>(window_, [this] {
                QMetaObject::invokeMethod(this, [this] { Guarded([this] { GiveBack(); }); }, Qt::QueuedConnection);
            });
            FollowWindow(window_);
        }
        CurrentScreenSource().Raise(window_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Ended as a strip, it opens whole the next time. The window system's own hide (of a
        // minimised window) is no end.
        if (watched == &window_ && event->type() == QEvent::Hide && !event->spontaneous() && strip_) Restore();
        return false;
    }

private:
    void Restore() {
        strip_->Restore();
        strip_.reset();
    }

    // Whole again on top, its floating windows back over it.
    void GiveBack() {
        if (!strip_) return;
        Restore();
        CurrentScreenSource().Raise(window_);
        window_.activateWindow();
        FollowWindow(window_);
    }

    QWidget& window_;
    std::unique_ptr<TitleStrip> strip_;  // while shrunk to its strip
};

ModalStrip& ModalStripOf(QWidget& window) {
    for (QObject* o : window.children())
        if (auto* strip = dynamic_cast<ModalStrip*>(o)) return *strip;
    return *new ModalStrip(window);
}

// Answers, once the window system has done, every minimise that happens while a modal window
// is up.
class ModalKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !window->isWindow() || !window->isMinimized()) return false;
        // The window system minimises the modal window with the windows under it and may give
        // it back before it says so: a minimise of any of them is one of the modal window.
        const std::vector<QWidget*> owners = OwnersOf(*modal);
        if (window == modal || std::find(owners.begin(), owners.end(), window) != owners.end()) minimised_ = modal;
        if (!pending_) {
            pending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    pending_ = false;
                    Guarded([this] { Answer(); });
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        const bool asked = modal && minimised_ == modal;
        minimised_ = nullptr;
        if (!modal) return;
        for (QWidget* owner : OwnersOf(*modal)) Unminimise(*owner);
        if (asked && OffersMinimise(*modal))
            ModalStripOf(*modal).Show();
        else
            Unminimise(*modal);
    }

    QPointer<QWidget> minimised_;  // the modal window, minimised since the last answer
    bool pending_ = false;         // an answer is queued
};

}  // namespace

void KeepModalWindowsInSight(QApplication& app) { app.installEventFilter(new ModalKeeper(&app)); }

}  // namespace qor
