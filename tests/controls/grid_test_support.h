#pragma once
// Shared by the grid widget tests: mouse and hover events, a cursor under test control
// and a recorder of cell events.
#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <memory>
#include <vector>

#include "controls/cell_event.h"
#include "controls/screen_source.h"
#include "controls_fixture.h"

inline void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void Click(QWidget* w, QPoint at = {5, 5}) {
    Mouse(w, QEvent::MouseButtonPress, at);
    Mouse(w, QEvent::MouseButtonRelease, at);
}

// Press, release, double click, release: what a double click delivers.
inline void DoubleClick(QWidget* w, QPoint at = {5, 5}) {
    Click(w, at);
    Mouse(w, QEvent::MouseButtonDblClick, at);
    Mouse(w, QEvent::MouseButtonRelease, at);
}

inline void Enter(QWidget* w) {
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(w->mapToGlobal(QPoint(2, 2))));
    QApplication::sendEvent(w, &e);
}

struct TestCursor : qor::ScreenSource {
    QPoint at{-1000, -1000};
    QPoint CursorPos() const override { return at; }
    QSize ScreenSize() const override { return {1920, 1080}; }
};

struct EventLog {
    std::vector<CellEvent> events;
    void operator()(const CellEvent& e) { events.push_back(e); }
    std::vector<int> Codes() const {
        std::vector<int> out;
        for (const CellEvent& e : events) out.push_back(e.code);
        return out;
    }
};

// Controls fixture with the default cell styles and a cursor the test moves.
class GridTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        g_CourseBtnYangshi = DefaultCourseBtnYangshi();
        qor::SetScreenSource(cursor);
    }
    void TearDown() override {
        qor::SetScreenSource(nullptr);
        g_CourseBtnYangshi = DefaultCourseBtnYangshi();
        ControlsTest::TearDown();
    }
    std::shared_ptr<TestCursor> cursor = std::make_shared<TestCursor>();
};
