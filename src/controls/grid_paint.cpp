/*
 * Paints the pieces shared by grid cells and heads. A face is filled either as stacked vertical
 * gradient bands or as four triangles meeting at a centre point. A lock icon is loaded once from
 * the embedded resources, and small helpers turn core rectangles and texts into Qt types.
 * PaintFace hands each band or triangle to the two local fill helpers. The lock pixmap and the
 * screen measurer are function-local statics, built on first use and shared by every caller.
 */
#include "controls/grid_paint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "controls/qor_draw.h"
#include "platform/qt/qt_measurer.h"

// Q_INIT_RESOURCE has to be called outside any namespace, so the grid resources are registered
// through this file-level wrapper.
static void InitGridResources() { Q_INIT_RESOURCE(grid); }

namespace qor {

namespace {

void FillVertical(QPainter& p, const Rect& area, int top, int bottom, COLORREF from, COLORREF to) {
    // An empty row range or a zero-width area paints nothing, which also keeps the gradient from
    // having coincident end points.
    if (bottom <= top || area.right <= area.left) return;
    // Colour stops on the pixel centres of the first and last rows.
    QLinearGradient g(QPointF(0, top + 0.5), QPointF(0, bottom - 0.5));
    g.setColorAt(0, ToQColor(from));
    g.setColorAt(1, ToQColor(to));
    p.fillRect(QRect(area.left, top, area.right - area.left, bottom - top), g);
}

void FillTriangle(QPainter& p, QPointF a, QPointF b, QPointF centre, QPointF edgeFoot,
                  const QColor& c1, const QColor& c2) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(centre);
    path.closeSubpath();
    // When the edge foot coincides with the centre, the gradient would have zero length, so the
    // triangle is filled flat with the edge colour.
    if (edgeFoot == centre) {
        p.fillPath(path, c1);
        return;
    }
    QLinearGradient g(edgeFoot, centre);
    g.setColorAt(0, c1);
    g.setColorAt(1, c2);
    p.fillPath(path, g);
}

}  // namespace

void PaintFace(QPainter& p, const FaceGradient& face) {
    const Rect& r = face.inner;
    if (r.IsEmpty()) return;
    if (!face.Triangles()) {
        for (const GradientBand& b : face.bands) FillVertical(p, r, b.top, b.bottom, b.from, b.to);
        return;
    }
    const QColor c1 = ToQColor(face.c1), c2 = ToQColor(face.c2);
    const QPointF tl(r.left, r.top), tr(r.right, r.top), br(r.right, r.bottom), bl(r.left, r.bottom);
    const QPointF c(face.centreX, face.centreY);
    p.save();
    // Antialiasing is off so the four triangles meet on whole pixels, leaving no partly covered
    // seams between them.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(ToQRect(r));
    // Pixels on a diagonal that neither triangle takes get the mean colour.
    p.fillRect(ToQRect(r), QColor((c1.red() + c2.red()) / 2, (c1.green() + c2.green()) / 2,
                                  (c1.blue() + c2.blue()) / 2));
    // Each gradient runs from the foot of the perpendicular from the centre onto that triangle's
    // edge to the centre itself. For the top edge the foot is (centre x, top), so c1 lies along
    // the edge and c2 at the centre.
    FillTriangle(p, tl, tr, c, QPointF(c.x(), r.top), c1, c2);
    FillTriangle(p, tr, br, c, QPointF(r.right, c.y()), c1, c2);
    FillTriangle(p, br, bl, c, QPointF(c.x(), r.bottom), c1, c2);
    FillTriangle(p, bl, tl, c, QPointF(r.left, c.y()), c1, c2);
    p.restore();
}

void DrawLockIcon(QPainter& p, int x, int y) {
    // The resources are registered and the pixmap is loaded only on the first call; later calls
    // reuse it.
    static const QPixmap lock = [] {
        InitGridResources();
        return QPixmap(QStringLiteral(":/grid/lock.png"));
    }();
    if (!lock.isNull()) p.drawPixmap(x, y, 32, 32, lock);
}

const TextMeasurer& ScreenMeasurer() {
    static const QtMeasurer measurer;
    return measurer;
}

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

QString CellText(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

}  // namespace qor
