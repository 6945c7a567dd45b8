#pragma once
// The corner of a weekly grid: the static-cell gradient, a diagonal line, "星期" upper
// right and "课节" lower left.
#include <QWidget>

class CHeadStatic : public QWidget {
    Q_OBJECT
public:
    explicit CHeadStatic(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
};
