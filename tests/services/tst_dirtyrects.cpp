// How the rectangles one display frame touched are gathered (DirtyRects):
// near ones join, far ones stay apart, and past the limit a rectangle joins
// the one that grows least. Every expected set is written out by hand.

#include "services/drawing/DirtyRects.h"

#include <QtTest>

#include <algorithm>
#include <vector>

using raster::PixelRect;
using Rects = std::vector<PixelRect>;

Q_DECLARE_METATYPE(Rects)

namespace {

// The rectangles gathered, in an order of their own: which rectangle sits
// in which slot is not part of the rule.
Rects gathered(const Rects& added)
{
    DirtyRects rects;
    for (const PixelRect& r : added)
        rects.add(r);
    Rects out(rects.begin(), rects.end());
    std::sort(out.begin(), out.end(), [](const PixelRect& a, const PixelRect& b) {
        return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
    });
    return out;
}

QString text(const Rects& rects)
{
    QStringList parts;
    for (const PixelRect& r : rects)
        parts << QStringLiteral("[%1,%2 %3,%4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
    return parts.join(QLatin1Char(' '));
}

// Ten by ten squares along the top, 100 pixels apart: far from each other.
Rects eightApart()
{
    Rects rects;
    for (int k = 0; k < 8; ++k)
        rects.push_back({k * 100, 0, k * 100 + 10, 10});
    return rects;
}

} // namespace

class TestDirtyRects : public QObject {
    Q_OBJECT

private slots:
    void gatheredAsTheRuleSays_data()
    {
        QTest::addColumn<Rects>("added");
        QTest::addColumn<Rects>("expected");

        QTest::newRow("one stays as it is") << Rects{{5, 6, 15, 20}} << Rects{{5, 6, 15, 20}};
        QTest::newRow("empty ones are left out") << Rects{{5, 5, 5, 9}, {0, 3, 8, 3}, {1, 1, 2, 2}}
                                                 << Rects{{1, 1, 2, 2}};
        QTest::newRow("8 pixels apart across: one") << Rects{{0, 0, 10, 10}, {18, 0, 28, 10}}
                                                    << Rects{{0, 0, 28, 10}};
        QTest::newRow("9 pixels apart across: two") << Rects{{0, 0, 10, 10}, {19, 0, 29, 10}}
                                                    << Rects{{0, 0, 10, 10}, {19, 0, 29, 10}};
        QTest::newRow("8 pixels apart down: one") << Rects{{0, 20, 10, 30}, {0, 0, 10, 12}}
                                                  << Rects{{0, 0, 10, 30}};
        QTest::newRow("near across but far down: two") << Rects{{0, 0, 10, 10}, {12, 40, 20, 50}}
                                                       << Rects{{0, 0, 10, 10}, {12, 40, 20, 50}};
        QTest::newRow("overlapping: one") << Rects{{0, 0, 10, 10}, {5, 5, 30, 7}} << Rects{{0, 0, 30, 10}};
        QTest::newRow("grown to meet two others: all one")
            << Rects{{0, 0, 10, 10}, {40, 0, 50, 10}, {12, 0, 38, 10}} << Rects{{0, 0, 50, 10}};

        Rects eight = eightApart();
        QTest::newRow("eight far apart: eight") << eight << eight;

        // A ninth far from all: joined with the one at x 300, which grows
        // to 40 x 60; with the one at x 400 it would be 80 x 60, with any
        // other larger still.
        Rects nine = eight;
        nine.push_back({330, 50, 340, 60});
        Rects joined = eight;
        joined[3] = {300, 0, 340, 60};
        QTest::newRow("a ninth joins the one that grows least") << nine << joined;

        // One joining the square at x 100 reaches within 8 pixels of the
        // one at x 200, which joins too.
        Rects reaching = eight;
        reaching.push_back({108, 0, 192, 10});
        Rects merged = {{0, 0, 10, 10}, {100, 0, 210, 10}, {300, 0, 310, 10}, {400, 0, 410, 10},
                        {500, 0, 510, 10}, {600, 0, 610, 10}, {700, 0, 710, 10}};
        QTest::newRow("a joined one takes in a neighbour it now nearly meets") << reaching << merged;
    }
    void gatheredAsTheRuleSays()
    {
        QFETCH(Rects, added);
        QFETCH(Rects, expected);
        QCOMPARE(text(gathered(added)), text(expected));
    }

    void clearedHoldsNone()
    {
        DirtyRects rects;
        rects.add({0, 0, 4, 4});
        QVERIFY(!rects.isEmpty());
        rects.clear();
        QVERIFY(rects.isEmpty());
        QVERIFY(rects.begin() == rects.end());
    }
};

QTEST_APPLESS_MAIN(TestDirtyRects)
#include "tst_dirtyrects.moc"
