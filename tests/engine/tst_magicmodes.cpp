/*
 * Checks the magic-mode transforms and the copy lists of each mode against hand-worked numbers on
 * a RecordingSurface. Each transform is looked up by name through kTransforms and run on a surface
 * whose width and height are set per row. It is judged by the point it returns and by how often it
 * read each dimension. magiccopies is then checked for the transforms each mode yields, turned
 * back into names by nameOf so that a wrong list prints readably.
 */
#include "RecordingSurface.h"
#include "stroke/MagicModes.h"

#include <QtTest>

#include <cmath>

namespace {

// Pairs a row's transform name with the function itself, so the data rows can stay plain strings.
struct NamedTransform {
    const char* name;
    Transform transform;
};

constexpr NamedTransform kTransforms[] = {
    {"mirrory", mirrory}, {"mirrorx", mirrorx}, {"mirrorxy", mirrorxy},
    {"shifty", shifty},   {"shiftx", shiftx},   {"shiftxy", shiftxy},
};

// Returns nullptr when no entry matches; every data row names one of the six entries.
Transform byName(const QString& name)
{
    for (const auto& t : kTransforms)
        if (name == QLatin1String(t.name))
            return t.transform;
    return nullptr;
}

// Compares function pointers; a transform outside the table prints as ?, so the list comparison
// fails with a readable difference.
QString nameOf(Transform transform)
{
    for (const auto& t : kTransforms)
        if (t.transform == transform)
            return QLatin1String(t.name);
    return QStringLiteral("?");
}

} // namespace

class TestMagicModes : public QObject {
    Q_OBJECT

private slots:
    void transformsMapThePointer_data()
    {
        QTest::addColumn<QString>("transform");
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<float>("expectedX");
        QTest::addColumn<float>("expectedY");
        // Each transform is expected to read only the dimension of the axis it moves, exactly
        // once: mirrory and shifty never touch the width.
        QTest::addColumn<int>("widthReads");
        QTest::addColumn<int>("heightReads");

        // The mirror of y is the height minus y: 3990 - 500 = 3490. The shifts add half a
        // dimension: 500 + 3990/2 = 2495 and 1000 + 6780/2 = 4390.
        QTest::newRow("mirrory at start size") << "mirrory" << 6780.f << 3990.f << 1000.f << 500.f << 1000.f << 3490.f << 0 << 1;
        QTest::newRow("mirrorx at start size") << "mirrorx" << 6780.f << 3990.f << 1000.f << 500.f << 5780.f << 500.f << 1 << 0;
        QTest::newRow("mirrorxy at start size") << "mirrorxy" << 6780.f << 3990.f << 1000.f << 500.f << 5780.f << 3490.f << 1 << 1;
        QTest::newRow("shifty at start size") << "shifty" << 6780.f << 3990.f << 1000.f << 500.f << 1000.f << 2495.f << 0 << 1;
        QTest::newRow("shiftx at start size") << "shiftx" << 6780.f << 3990.f << 1000.f << 500.f << 4390.f << 500.f << 1 << 0;
        QTest::newRow("shiftxy at start size") << "shiftxy" << 6780.f << 3990.f << 1000.f << 500.f << 4390.f << 2495.f << 1 << 1;
        // Odd pixel counts give half twips: halves are exact, never rounded.
        QTest::newRow("mirrorx, odd width, pixel centre") << "mirrorx" << 6795.f << 3990.f << 7.5f << 0.f << 6787.5f << 0.f << 1 << 0;
        QTest::newRow("mirrory, odd height, middle row") << "mirrory" << 6780.f << 3975.f << 0.f << 1987.5f << 0.f << 1987.5f << 0 << 1;
        // Half of 6795 is 3397.5, so 7.5 + 3397.5 = 3405; half of 3975 is 1987.5, so 7.5 + 1987.5
        // = 1995.
        QTest::newRow("shiftxy, odd size") << "shiftxy" << 6795.f << 3975.f << 7.5f << 7.5f << 3405.f << 1995.f << 1 << 1;
        // Nothing is clamped or wrapped: 6780 - (-20000) = 26780, and a shift past the right edge
        // likewise gives 6000 + 3390 = 9390.
        QTest::newRow("mirrorx from far left of the window") << "mirrorx" << 6780.f << 3990.f << -20000.f << 10.f << 26780.f << 10.f << 1 << 0;
        QTest::newRow("mirrory from far below") << "mirrory" << 6780.f << 3990.f << 10.f << 1e30f << 10.f << -1e30f << 0 << 1;
        QTest::newRow("shiftx past the right edge") << "shiftx" << 6780.f << 3990.f << 6000.f << 10.f << 9390.f << 10.f << 1 << 0;
        // With a zero size the mirror is just the negation: 0 - 15 = -15.
        QTest::newRow("mirrorxy of an empty window") << "mirrorxy" << 0.f << 0.f << 15.f << 30.f << -15.f << -30.f << 1 << 1;
    }
    void transformsMapThePointer()
    {
        QFETCH(QString, transform);
        QFETCH(float, width);
        QFETCH(float, height);
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(float, expectedX);
        QFETCH(float, expectedY);
        QFETCH(int, widthReads);
        QFETCH(int, heightReads);

        RecordingSurface surface;
        surface.width = width;
        surface.height = height;
        const Point p = byName(transform)(surface, x, y);
        QCOMPARE(p.x, expectedX);
        QCOMPARE(p.y, expectedY);
        // The surface is fresh for each row, so these counts cover this one transform call only.
        QCOMPARE(surface.widthReads(), widthReads);
        QCOMPARE(surface.heightReads(), heightReads);
    }

    // H/2 + (H/2 - y) in double, then rounded once to single: with a y whose
    // mirror is not a float, the result is the nearest float to the exact value.
    void mirrorIsRoundedOnceFromDouble()
    {
        RecordingSurface surface;
        surface.height = 3991.f;
        const float y = 0.1f;
        const Point p = mirrory(surface, 0, y);
        QCOMPARE(p.y, static_cast<float>(3991.0 - double(y)));
    }

    void modesListTheirCopiesInOrder_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("copies");
        // Modes outside 0 to 6 give no copies at all, including a negative mode and the largest
        // value a 16-bit mode can hold.
        QTest::newRow("0: none") << 0 << QStringList{};
        QTest::newRow("1: up-down mirror") << 1 << QStringList{"mirrory"};
        QTest::newRow("2: left-right mirror") << 2 << QStringList{"mirrorx"};
        QTest::newRow("3: both mirrors, diagonal last") << 3 << QStringList{"mirrory", "mirrorx", "mirrorxy"};
        QTest::newRow("4: shift down") << 4 << QStringList{"shifty"};
        QTest::newRow("5: shift right") << 5 << QStringList{"shiftx"};
        QTest::newRow("6: both shifts, diagonal first") << 6 << QStringList{"shiftxy", "shifty", "shiftx"};
        QTest::newRow("7: out of range") << 7 << QStringList{};
        QTest::newRow("-1: out of range") << -1 << QStringList{};
        QTest::newRow("largest 16-bit") << 32767 << QStringList{};
    }
    void modesListTheirCopiesInOrder()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, copies);
        QStringList actual;
        // Names every entry magiccopies returns, so both the order and the count of copies are
        // compared.
        for (Transform t : magiccopies(mode))
            actual << nameOf(t);
        QCOMPARE(actual, copies);
    }
};

QTEST_APPLESS_MAIN(TestMagicModes)
#include "tst_magicmodes.moc"
