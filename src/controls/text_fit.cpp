/*
 * Applies control_geometry's arithmetic to live widgets: each function reads geometries and text
 * needs, computes new rectangles and sets them. FollowRow compares the rectangles FitRow returned
 * with the row's current ones, so it must run after FitRow.
 */
#include "controls/text_fit.h"

#include <QAbstractButton>
#include <QLabel>

#include "controls/control_geometry.h"

namespace qor {

QSize TextNeed(const QWidget& w) {
    if (qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractButton*>(&w)) return w.minimumSizeHint();
    return {};
}

void FitText(QWidget& w) { w.setGeometry(GrowToFit(w.geometry(), TextNeed(w))); }

std::vector<QRect> FitRow(const std::vector<QWidget*>& row, int gap) {
    std::vector<QRect> before;
    std::vector<QSize> need;
    for (const QWidget* w : row) {
        before.push_back(w->geometry());
        need.push_back(TextNeed(*w));
    }
    const std::vector<QRect> after = FlowRow(before, need, gap);
    for (std::size_t i = 0; i < row.size(); ++i) row[i]->setGeometry(after[i]);
    // Returns the old rectangles, not the new ones, so that FollowRow can measure how far each
    // control moved and grew.
    return before;
}

void FollowRow(QWidget& frame, const std::vector<QRect>& before, const std::vector<QWidget*>& row) {
    std::vector<QRect> after;
    for (const QWidget* w : row) after.push_back(w->geometry());
    frame.setGeometry(FollowContents(frame.geometry(), before, after));
}

}  // namespace qor
