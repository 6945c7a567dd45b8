#pragma once
#include <QScrollArea>
#include <QSize>

class QPainter;

// Scrolling canvas: the base of every timetable grid. The grid's cells are child
// widgets of Canvas(), laid out in canvas coordinates; the scroll bars follow the
// canvas and viewport sizes. A page action moves a tenth of the canvas and a line a
// tenth of the page; the wheel moves ten lines per notch, and goes on to the window around
// while there is nothing to scroll.
class QorScrollWnd : public QScrollArea {
    Q_OBJECT
public:
    enum MapMode { kNoMode = 0, kText = 1, kScaleToFit = -1 };

    explicit QorScrollWnd(QWidget* parent = nullptr);
    ~QorScrollWnd() override;

    QWidget* Canvas() const;

    // Canvas size in pixels; page = size / 10 and line = page / 10.
    void SetScrollSizes(int cx, int cy);
    // Draws a canvas of the given logical size scaled to the viewport, without bars.
    void SetScaleToFitSize(int cx, int cy);

    MapMode Mode() const { return m_mapMode; }
    QSize TotalSize() const { return m_totalLog; }
    QSize PageSize() const { return m_page; }
    QSize LineSize() const { return m_line; }

    // Centres a canvas smaller than the viewport.
    void SetCenter(bool center);
    bool Center() const { return m_center; }

    // Scroll position; an axis centred by the centre flag gives minus its offset.
    QPoint GetDeviceScrollPosition() const;
    void ScrollToDevicePosition(QPoint pos);
    // Scrolls by delta, clamped to the bars' ranges; an axis without a bar does not
    // move. False when nothing moved (or, without doScroll, would move).
    virtual bool OnScrollBy(QSize delta, bool doScroll = true);
    // Recomputes the bars from the canvas and viewport sizes.
    void UpdateBars();

    // Makes this a top-level captioned window with minimise, maximise and close, owned
    // by owner and floating for it.
    bool CreatePopup(const QString& title, QWidget* owner, const QRect& rect);

    virtual void OnInitialUpdate();

    // The least size this window is made, as a floating window, where the screen has no room
    // for it whole: its frame round the least viewport its scrolling content is of use in,
    // here room for the scroll bars.
    virtual QSize LeastFloatingSize() const;

protected:
    // Whether the canvas fills itself white before OnDraw (default); off, the
    // viewport's own painting shows through.
    void SetCanvasFillsWhite(bool fills);
    // Draws on the canvas after the white fill; the painter is in canvas coordinates.
    virtual void OnDraw(QPainter& painter);
    // Called after every resize with the new viewport size; derived grids set their
    // canvas size here and re-lay their cells.
    virtual void OnSize(QSize viewport);

    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    class CanvasWidget;
    friend class CanvasWidget;

    void ApplyCanvasSize();
    void OnBarAction(bool horizontal, int action);

    CanvasWidget* m_canvas;
    MapMode m_mapMode = kNoMode;
    QSize m_totalLog{0, 0};
    QSize m_totalDev{0, 0};
    QSize m_page{0, 0};
    QSize m_line{0, 0};
    bool m_center = false;
    bool m_canvasFillsWhite = true;
};
