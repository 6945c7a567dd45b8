#pragma once
// A header cell of a weekly grid (day names, half-day labels, period heads, separators):
// the static-cell gradient with its text fitted in 黑体, on one line or one character
// under the other.
#include <QString>
#include <QWidget>

class CRestrictedStatic : public QWidget {
    Q_OBJECT
public:
    explicit CRestrictedStatic(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    int horizontal = 1;  // 0: one character per line, top to bottom

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_text;
};
