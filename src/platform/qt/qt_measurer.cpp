#include "platform/qt/qt_measurer.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QPaintDevice>

#include "platform/format.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_text.h"

namespace {

std::string CacheKey(const LogFont& f, std::string_view text) {
    std::string key;
    for (int v : {f.lfHeight, f.lfWidth, f.lfWeight, int(f.lfItalic), int(f.lfUnderline), int(f.lfStrikeOut),
                  int(f.lfCharSet)}) {
        key += FormatInt(v);
        key += ',';
    }
    key += f.lfFaceName;
    key += '\0';
    key += text;
    return key;
}

}  // namespace

QtMeasurer::QtMeasurer(const QPaintDevice* device, int dpiX, int dpiY) : device_(device), dpiX_(dpiX), dpiY_(dpiY) {}

QtMeasurer::QtMeasurer(const QPaintDevice* device) : device_(device) {
    if (device) {
        dpiX_ = device->logicalDpiX();
        dpiY_ = device->logicalDpiY();
    } else {
        const QScreen* s = QGuiApplication::primaryScreen();
        dpiX_ = s ? static_cast<int>(s->logicalDotsPerInchX()) : 96;
        dpiY_ = s ? static_cast<int>(s->logicalDotsPerInchY()) : 96;
    }
}

TextExtent QtMeasurer::Measure(const LogFont& font, std::string_view utf8) const {
    std::string key = CacheKey(font, utf8);
    const auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    const QFont f = FontFromLogFont(font);
    // QFontMetrics takes a non-const device but only reads its resolution.
    const QFontMetrics fm = device_ != nullptr ? QFontMetrics(f, const_cast<QPaintDevice*>(device_)) : QFontMetrics(f);
    const TextExtent ext{fm.horizontalAdvance(ToQString(utf8)), fm.height()};
    if (cache_.size() > 8192) cache_.clear();  // a long-lived measurer sees many texts
    cache_.emplace(std::move(key), ext);
    return ext;
}
