#pragma once
// A window shrunk to a strip of its title in place of an icon, as owned windows minimise on
// a desktop whose task bar does not show them: the same window, its frame's top-left corner
// where it was, as high as a caption bar, its content hidden under a bar that shows its
// title and a restore button. A click on the bar asks for the window back.
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace qor {

class TitleStrip {
public:
    // Shrinks `window`, shown or hidden, at once; `clicked` runs on a click on the bar.
    TitleStrip(QWidget& window, std::function<void()> clicked);
    ~TitleStrip();
    TitleStrip(const TitleStrip&) = delete;
    TitleStrip& operator=(const TitleStrip&) = delete;

    QWidget* Bar() const { return bar_; }
    // The bar of the strip that `window` is shrunk to, whoever shrank it; nullptr while it
    // shows whole.
    static QWidget* BarOf(const QWidget& window);
    // Gives the window back its rectangle, its sizes, its state and its content.
    void Restore();

private:
    QWidget& window_;
    QPointer<QWidget> bar_;
    QRect normal_;
    QSize least_, most_;
    bool maximised_ = false;
    // The scroll bars' policies of a scroll area, off while it is a strip.
    std::pair<Qt::ScrollBarPolicy, Qt::ScrollBarPolicy> bars_{Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded};
    std::vector<QPointer<QWidget>> hidden_;  // the content it hid
};

}  // namespace qor
