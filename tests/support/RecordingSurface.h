#pragma once

#include "services/drawing/DrawingSurface.h"

#include <charconv>
#include <string>
#include <vector>

// Writes every drawing call as one line of text, with exact coordinates
// (shortest round-trip form of each float), so a mismatch names the first
// differing call. Reads of the size are counted, not written.
class RecordingSurface final : public DrawingSurface {
public:
    float width = 6780;
    float height = 3990;
    std::vector<std::string> calls;

    void Circle(float x, float y, float radius, Color color) override
    {
        calls.push_back("Circle " + num(x) + " " + num(y) + " r" + num(radius) + " " + colorName(color));
    }
    void Line(float x1, float y1, float x2, float y2, Color color) override
    {
        calls.push_back("Line " + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2) + " " + colorName(color));
    }
    void LineBox(float x1, float y1, float x2, float y2, Color color) override
    {
        calls.push_back("Box " + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2) + " " + colorName(color));
    }
    void FillColor(Color color) override
    {
        calls.push_back("FillColor " + colorName(color));
    }
    float ScaleWidth() const override { ++reads_.width; return width; }
    float ScaleHeight() const override { ++reads_.height; return height; }

    // The calls that drew something, FillColor writes left out.
    std::vector<std::string> shapes() const
    {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind("FillColor", 0) != 0)
                out.push_back(c);
        return out;
    }

    static std::string num(float v)
    {
        char buf[32];
        const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        return std::string(buf, end);
    }
    static std::string colorName(Color c)
    {
        return "rgb(" + std::to_string(c & 0xff) + "," + std::to_string(c >> 8 & 0xff) + ","
            + std::to_string(c >> 16 & 0xff) + ")" + (c >> 24 ? "+high" : "");
    }

    int widthReads() const { return reads_.width; }
    int heightReads() const { return reads_.height; }

private:
    // Reading the size is const on the interface, but the tests count it.
    mutable struct { int width = 0; int height = 0; } reads_;
};
