// Every check box and radio button of every view and dialog reads like the labels of its
// window: the same font and the same text colour, the theme's text colour included.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QLabel>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "controls/control_geometry.h"
#include "controls/qor_small_controls.h"
#include "document/style_settings.h"
#include "support/qt/window_walker.h"

namespace {

// The colour of the strongest ink of a text drawn in `band` of `w`: the pixel farthest
// from the band's most common colour, its background.
QColor InkColour(QWidget& w, const QRect& band) {
    const QImage img = w.grab(band).toImage().convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ++counts[img.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (const auto& [rgb, n] : counts)
        if (n > most) {
            most = n;
            background = rgb;
        }
    const auto distance = [&](QRgb c) {
        return std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background)) +
               std::abs(qBlue(c) - qBlue(background));
    };
    QRgb ink = background;
    for (const auto& [rgb, n] : counts)
        if (distance(rgb) > distance(ink)) ink = rgb;
    return QColor(ink);
}

bool Near(const QColor& a, const QColor& b) {
    const int tolerance = 60;
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QString Described(const QFont& f, const QColor& ink) {
    const QFontInfo info(f);
    return QStringLiteral("%1 %2 px in %3").arg(info.family()).arg(info.pixelSize()).arg(ink.name());
}

// Restores the theme when the test ends.
struct ThemeGuard {
    ~ThemeGuard() { g_ZhutiInfo = saved; }
    ZhutiInfo saved = g_ZhutiInfo;
};

TEST(OptionTexts, CheckBoxesAndRadiosTakeTheFontAndColourOfTheirWindowsLabels) {
    const ThemeGuard guard;
    // A text colour that no control draws on its own, so that one that ignores it shows.
    g_ZhutiInfo.text_color = RGB(200, 0, 120);
    std::vector<std::string> faults;
    int options = 0;
    WindowWalk walk;
    walk.visit = [&](const WalkedWindow& w) {
        if (w.minimumSize) return;
        for (QAbstractButton* b : w.widget->findChildren<QAbstractButton*>()) {
            const bool radio = qobject_cast<CQorRadio*>(b) != nullptr;
            if ((!radio && !qobject_cast<CQorCheckBox*>(b)) || !b->isVisibleTo(w.widget) || b->text().isEmpty())
                continue;
            ++options;
            const QRect band = (radio ? qor::RadioLayout(b->size()).text : qor::CheckBoxTextBand(b->size())) & b->rect();
            const QColor ink = InkColour(*b, band);
            // The two kinds of label of the program, placed where the control is.
            QLabel plain(b->text(), b->parentWidget());
            CQorStatic own(b->text(), b->parentWidget());
            for (QLabel* label : {&plain, static_cast<QLabel*>(&own)}) {
                label->setEnabled(b->isEnabled());
                label->setGeometry(QRect(b->geometry().topLeft() + band.topLeft(), band.size()));
                const QColor labelInk = InkColour(*label, label->rect());
                const QFontInfo font(b->font()), labelFont(label->font());
                if (font.family() != labelFont.family() || font.pixelSize() != labelFont.pixelSize() ||
                    !Near(ink, labelInk))
                    faults.push_back((w.name + ": \"" + b->text() + "\" " + Described(b->font(), ink) + ", " +
                                      label->metaObject()->className() + " " + Described(label->font(), labelInk))
                                         .toStdString());
            }
        }
    };
    WalkEveryWindow(walk);
    EXPECT_GT(options, 30);
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

}  // namespace
