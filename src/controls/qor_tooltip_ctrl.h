#pragma once
#include <QHash>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

// Balloon tooltip: a dark rounded box with a tail, shown after a delay when the mouse
// rests on a registered control and hidden when the mouse leaves it or a button is
// pressed. The owner feeds it its widgets' events through RelayEvent.
class CQorToolTipCtrl : public QWidget {
    Q_OBJECT
public:
    CQorToolTipCtrl();
    ~CQorToolTipCtrl() override;

    // Makes the tip a top-level window owned by parent.
    bool Create(QWidget* parent);
    // Registers (or re-registers) a control; a negative delay means 1000 ms.
    void AddTool(QWidget* control, const QString& text, int delayMs = -1);
    // Enter, Leave and mouse presses of the owner's widgets.
    void RelayEvent(QObject* object, QEvent* event);
    // Relays the events of owner and of every widget inside it from now on.
    void RelayFrom(QWidget* owner);
    // Sets and measures the text; with redraw the tip repaints.
    void SetText(const QString& text, bool redraw);
    // Starts the show timer; owners that set the show position themselves use it.
    void StartShowTimer(int ms);
    // Hides the tip at once and drops a show that is pending, as when the cursor leaves it.
    void Pop();

    // Called when the show and watch timers fire.
    void OnShowTimer();
    void OnWatchTimer();

    bool ShowPending() const { return m_showTimer.isActive(); }
    bool Watching() const { return m_watchTimer.isActive(); }
    QSize TextBoxSize() const { return {m_width, m_height}; }

    // Public as the owners write them directly.
    QString m_text = QStringLiteral("提示");
    int m_showX = 0;
    int m_showY = 0;
    bool m_ownerPositioned = false;

    static constexpr int kMargin = 5;
    static constexpr int kTail = 25;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    struct Tool {
        QString text;
        QPointer<QWidget> control;
        int delay = 1000;
    };
    QWidget* RegisteredAncestor(QObject* object) const;

    QFont m_font;
    QPoint m_cursorAtShow;
    int m_width = 30;
    int m_height = 100;
    QHash<QWidget*, Tool> m_tools;
    QWidget* m_lastControl = nullptr;
    QTimer m_showTimer;
    QTimer m_watchTimer;
    class Relay;
    Relay* m_relay = nullptr;
};
