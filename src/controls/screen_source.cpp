#include "controls/screen_source.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace qor {

namespace {

class RealScreen : public ScreenSource {
public:
    QPoint CursorPos() const override { return QCursor::pos(); }
    QSize ScreenSize() const override {
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->geometry().size() : QSize(1024, 768);
    }
    QRect WorkArea(QPoint near) const override {
        const QScreen* s = QGuiApplication::screenAt(near);
        if (!s) s = QGuiApplication::primaryScreen();
        return s ? s->availableGeometry() : ScreenSource::WorkArea(near);
    }
};

std::shared_ptr<ScreenSource>& Slot() {
    static std::shared_ptr<ScreenSource> slot;
    return slot;
}

}  // namespace

QRect ScreenSource::WorkArea(QPoint) const { return QRect(QPoint(0, 0), ScreenSize()); }

const ScreenSource& CurrentScreenSource() {
    static RealScreen real;
    const auto& s = Slot();
    return s ? *s : static_cast<const ScreenSource&>(real);
}

void SetScreenSource(std::shared_ptr<ScreenSource> source) { Slot() = std::move(source); }

}  // namespace qor
