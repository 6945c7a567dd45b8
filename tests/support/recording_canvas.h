#pragma once
// A canvas that keeps every call with its arguments, in order.
#include <string>
#include <vector>

#include "platform/drawing.h"

class RecordingCanvas : public Canvas {
public:
    enum class Op { Rectangle, Line, Text, TextAt };
    struct Call {
        Op op = Op::Rectangle;
        Rect rect;           // Rectangle, Text; Line: (x0, y0, x1, y1); TextAt: (x, y, x, y)
        std::string text;    // Text, TextAt
        LogFont font;        // Text, TextAt
        TextAlign align = TextAlign::Center;
    };

    void Rectangle(const Rect& r) override { calls.push_back({Op::Rectangle, r, {}, {}, TextAlign::Center}); }
    void Line(int x0, int y0, int x1, int y1) override {
        calls.push_back({Op::Line, Rect{x0, y0, x1, y1}, {}, {}, TextAlign::Center});
    }
    void Text(const Rect& r, std::string_view utf8, const LogFont& font, TextAlign align) override {
        calls.push_back({Op::Text, r, std::string(utf8), font, align});
    }
    void TextAt(int x, int y, std::string_view utf8, const LogFont& font) override {
        calls.push_back({Op::TextAt, Rect{x, y, x, y}, std::string(utf8), font, TextAlign::Left});
    }

    // The texts drawn, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            if (c.op == Op::Text || c.op == Op::TextAt) out.push_back(c.text);
        return out;
    }
    // The first Text call with that text, or nullptr.
    const Call* FindText(std::string_view text) const {
        for (const Call& c : calls)
            if ((c.op == Op::Text || c.op == Op::TextAt) && c.text == text) return &c;
        return nullptr;
    }
    int Count(Op op) const {
        int n = 0;
        for (const Call& c : calls) n += c.op == op ? 1 : 0;
        return n;
    }

    std::vector<Call> calls;
};
