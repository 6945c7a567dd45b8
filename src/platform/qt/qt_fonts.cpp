#include "platform/qt/qt_fonts.h"

#include <QFontMetrics>
#include <QHash>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <tuple>

#include "platform/qt/qt_text.h"

namespace {

constexpr int kReferencePixels = 100;
constexpr int kGdiDefaultHeight = 16;
// Beyond any sheet at printer resolution; hand-edited settings must not reach the font engine.
constexpr int kMaxPixels = 16384;

// The face GDI picks for an empty name on a Chinese system.
const QString& DefaultFace() {
    static const QString face = QStringLiteral("宋体");
    return face;
}

// ascent + descent at the reference size, once per face and style.
int ReferenceCellHeight(const QFont& base) {
    static QHash<QString, int> cache;
    const QString key = base.family() + QLatin1Char('|') + QString::number(base.weight()) + QLatin1Char('|') +
                        QString::number(base.italic() ? 1 : 0) + QLatin1Char('|') + QString::number(base.stretch());
    const auto it = cache.constFind(key);
    if (it != cache.constEnd()) return it.value();
    QFont f(base);
    f.setPixelSize(kReferencePixels);
    const int h = std::max(1, QFontMetrics(f).height());
    cache.insert(key, h);
    return h;
}

using LogFontKey = std::tuple<int, int, int, int, int, int, int, std::string>;

LogFontKey KeyOf(const LogFont& lf) {
    return {lf.lfHeight,   lf.lfWidth,      lf.lfWeight,    lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut,
            lf.lfCharSet, lf.lfFaceName};
}

}  // namespace

void InstallFontSubstitutions() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The Ming and Hei faces come first: each of their glyphs stands for one character, so
    // a PDF's text layer reads as printed. Noto CJK shares glyphs between the radicals and
    // the ideographs (老 and ⽼), and Qt's PDF writer names a shared glyph by its lowest
    // code point, the radical; it stays as the fallback.
    const QString ming = QStringLiteral("AR PL UMing CN");
    const QString hei = QStringLiteral("WenQuanYi Micro Hei");
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    QFont::insertSubstitutions(QStringLiteral("宋体"), {ming, serif, sans});
    QFont::insertSubstitutions(QStringLiteral("黑体"), {hei, sans});
    // No free 仿宋 or 楷 face is packaged; the Ming face stands in.
    QFont::insertSubstitutions(QStringLiteral("仿宋"), {ming, serif, sans});
    QFont::insertSubstitutions(QStringLiteral("仿宋_GB2312"), {ming, serif, sans});
    QFont::insertSubstitutions(QStringLiteral("楷体"), {ming, serif, sans});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), {ming, serif, sans});
    QFont::insertSubstitutions(QStringLiteral("Microsoft Sans Serif"), {sans});
    QFont::insertSubstitutions(QStringLiteral("TrueType"), {sans});
}

int PixelSizeForCellHeight(const QFont& base, int cellHeight) {
    if (cellHeight <= 1) return 1;
    cellHeight = std::min(cellHeight, kMaxPixels * 2);
    const int ref = ReferenceCellHeight(base);
    long long guess = (static_cast<long long>(cellHeight) * kReferencePixels + ref / 2) / ref;
    QFont f(base);
    // The reference height is rounded at its size; far from it, one measurement at the
    // guess corrects the ratio.
    f.setPixelSize(static_cast<int>(std::clamp<long long>(guess, 1, kMaxPixels)));
    const int measured = QFontMetrics(f).height();
    if (measured > 0) guess = std::max<long long>(1, (guess * cellHeight + measured / 2) / measured);
    int best = static_cast<int>(std::clamp<long long>(guess, 1, kMaxPixels));
    int bestDiff = -1;
    // Cell heights do not scale exactly with the size: check the neighbours.
    for (long long px = std::max<long long>(1, guess - 2); px <= guess + 2 && px <= kMaxPixels; ++px) {
        f.setPixelSize(static_cast<int>(px));
        const int diff = std::abs(QFontMetrics(f).height() - cellHeight);
        if (bestDiff < 0 || diff < bestDiff) {
            best = static_cast<int>(px);
            bestDiff = diff;
        }
    }
    return best;
}

QFont FontForCellHeight(const QString& family, int pixelHeight, bool bold) {
    QFont f(family);
    f.setBold(bold);
    f.setPixelSize(PixelSizeForCellHeight(f, pixelHeight));
    return f;
}

int StretchForCharWidth(const QFont& f, int charWidth) {
    QFont plain(f);
    plain.setStretch(QFont::Unstretched);
    const int advance = QFontMetrics(plain).horizontalAdvance(QChar(0x4E2D));  // 中
    if (advance <= 0) return QFont::Unstretched;
    const long long stretch = 200LL * std::abs(static_cast<long long>(charWidth)) / advance;
    return static_cast<int>(std::clamp<long long>(stretch, 1, 4000));
}

QFont FontFromLogFont(const LogFont& lf) {
    static std::map<LogFontKey, QFont> cache;
    const LogFontKey key = KeyOf(lf);
    const auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    InstallFontSubstitutions();
    QFont f(lf.lfFaceName.empty() ? DefaultFace() : ToQString(lf.lfFaceName));
    f.setWeight(lf.lfWeight <= 0 ? QFont::Normal : static_cast<QFont::Weight>(std::clamp(lf.lfWeight, 1, 1000)));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    f.setHintingPreference(QFont::PreferNoHinting);
    if (lf.lfHeight < 0)
        f.setPixelSize(static_cast<int>(std::min<long long>(-static_cast<long long>(lf.lfHeight), kMaxPixels)));
    else if (lf.lfHeight > 0)
        f.setPixelSize(PixelSizeForCellHeight(f, std::min(lf.lfHeight, kMaxPixels * 2)));
    else
        f.setPixelSize(kGdiDefaultHeight);
    if (lf.lfWidth != 0) f.setStretch(StretchForCharWidth(f, lf.lfWidth));
    cache.emplace(key, f);
    return f;
}
