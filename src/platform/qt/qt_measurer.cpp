/*
 * Measures text and screen resolution for layout, and turns GDI LogFont descriptions into QFonts.
 * Measure builds its font with qtfont::FromLogFont, which picks a pixel size by cell height
 * through ForCellHeight and a stretch through SetCharWidth. Each of these keeps its results in its
 * own function-local Cache keyed by a string, since the same lookups repeat at every paint. With a
 * paint device, text is measured on it each call; without one, results come from the default
 * screen metrics and are cached.
 */
#include "platform/qt/qt_measurer.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPaintDevice>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Searches and measurements repeat at every paint; the results depend only on the key.
template <typename V>
class Cache {
public:
    V* Find(const QString& key) {
        auto it = m_map.find(key);
        return it == m_map.end() ? nullptr : &it.value();
    }
    void Put(const QString& key, V v) {
        // Past 8192 entries the whole map is dropped rather than pruned: memory stays bounded, and
        // a dropped entry is only measured again.
        if (m_map.size() > 8192) m_map.clear();
        m_map.insert(key, std::move(v));
    }

private:
    QHash<QString, V> m_map;
};

// The key holds the family, pixel size, point size, weight, stretch and italic flag; underline and
// strike-out are left out of it.
QString FontKey(const QFont& f) {
    return f.family() + QLatin1Char('|') + QString::number(f.pixelSize()) + QLatin1Char('/') +
           QString::number(f.pointSizeF()) + QLatin1Char('|') +
           QString::number(f.weight()) + QLatin1Char('|') + QString::number(f.stretch()) +
           QLatin1Char('|') + QString::number(int(f.italic()));
}

}  // namespace

QtMeasurer::QtMeasurer(QPaintDevice* device) : m_device(device) {}

TextExtent QtMeasurer::Measure(const LogFont& font, std::string_view utf8) const {
    const QFont f = qtfont::FromLogFont(font);
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // A measurement on a device is never cached, as the key does not name the device.
    if (m_device) {
        const QFontMetrics fm(f, m_device);
        return {fm.horizontalAdvance(text), fm.height()};
    }
    // Shared by every measurer created without a device.
    static Cache<TextExtent> cache;
    const QString key = FontKey(f) + QLatin1Char('|') + text;
    if (TextExtent* hit = cache.Find(key)) return *hit;
    const QFontMetrics fm(f);
    const TextExtent e{fm.horizontalAdvance(text), fm.height()};
    cache.Put(key, e);
    return e;
}

int QtMeasurer::DpiX() const {
    if (m_device) return m_device->logicalDpiX();
    const QScreen* s = QGuiApplication::primaryScreen();
    // Falls back to 96 when there is no primary screen.
    return s ? int(s->logicalDotsPerInchX()) : 96;
}

int QtMeasurer::DpiY() const {
    if (m_device) return m_device->logicalDpiY();
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? int(s->logicalDotsPerInchY()) : 96;
}

namespace qtfont {

QFont ForCellHeight(const QString& family, int pixelHeight, bool bold) {
    QFont f(family);
    f.setBold(bold);
    static Cache<int> cache;
    const QString key = family + QLatin1Char('|') + QString::number(pixelHeight) +
                        QLatin1Char('|') + QString::number(int(bold));
    if (int* hit = cache.Find(key)) {
        f.setPixelSize(*hit);
        return f;
    }
    // A pixelHeight of 0 or less gives an empty scan, so the result is 1.
    int best = std::max(1, pixelHeight);
    int bestDiff = -1;
    // Scans from half to twice the target and stops at the first exact match; ties keep the
    // smaller size. For a target of 16, sizes 8 to 32 are tried.
    for (int px = std::max(1, pixelHeight / 2); px <= pixelHeight * 2; ++px) {
        f.setPixelSize(px);
        const int diff = std::abs(QFontMetrics(f).height() - pixelHeight);
        if (bestDiff < 0 || diff < bestDiff) {
            best = px;
            bestDiff = diff;
        }
        if (diff == 0) break;
    }
    cache.Put(key, best);
    f.setPixelSize(best);
    return f;
}

void SetCharWidth(QFont& font, int c) {
    if (c <= 0) return;
    // The stretch is reset first, so the width is measured unstretched and the key does not depend
    // on any earlier stretch.
    font.setStretch(QFont::Unstretched);
    static Cache<double> cache;
    const QString key = FontKey(font);
    double natural = 0;
    if (double* hit = cache.Find(key)) {
        natural = *hit;
    } else {
        natural = QFontMetricsF(font).horizontalAdvance(QChar(0x4E2D)) / 2;
        cache.Put(key, natural);
    }
    if (natural <= 0) return;
    // For c = 8 and a natural width of 6, lround(133.3) gives a stretch of 133.
    font.setStretch(std::clamp(int(std::lround(100.0 * c / natural)), 1, 4000));
}

QFont FromLogFont(const LogFont& lf) {
    const QString family = QString::fromStdString(lf.lfFaceName);
    // A weight of 0 means normal (400); from 600 up, the cell-height search measures the bold
    // face.
    const int weight = lf.lfWeight == 0 ? 400 : std::clamp(lf.lfWeight, 1, 1000);
    QFont f;
    if (lf.lfHeight > 0) {
        f = ForCellHeight(family, lf.lfHeight, weight >= 600);
    } else {
        f = QFont(family);
        // A height of 0 keeps QFont's default size.
        if (lf.lfHeight < 0) f.setPixelSize(-lf.lfHeight);
    }
    f.setWeight(QFont::Weight(weight));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    SetCharWidth(f, lf.lfWidth);
    return f;
}

}  // namespace qtfont
