#include "AppRig.h"

#include <optional>

namespace {

// What each item must write, straight from the design; -1: left alone.
struct Effect {
    std::string_view name;
    int pentype, magicmode, red, green, blue, rainbowon;
};
constexpr Effect kEffects[] = {
    {"white", -1, -1, 250, 250, 250, 0},  {"red", -1, -1, 250, 0, 0, 0},     {"blue", -1, -1, 0, 0, 250, 0},
    {"yellow", -1, -1, 250, 250, 0, 0},   {"green", -1, -1, 0, 250, 0, 0},   {"black", -1, -1, 0, 0, 0, 0},
    {"rainbow", -1, -1, -1, -1, -1, 1},   {"hosoi", 1, -1, -1, -1, -1, -1},  {"normalp", 2, -1, -1, -1, -1, -1},
    {"big", 3, -1, -1, -1, -1, -1},       {"sbig", 4, -1, -1, -1, -1, -1},   {"squea", 5, -1, -1, -1, -1, -1},
    {"star", 6, -1, -1, -1, -1, -1},      {"spray", 7, -1, -1, -1, -1, -1},  {"zigzag", 8, -1, -1, -1, -1, -1},
    {"buble", 9, -1, -1, -1, -1, -1},     {"zyouge", -1, 1, -1, -1, -1, -1}, {"sayuu", -1, 2, -1, -1, -1, -1},
    {"zyougesayuu", -1, 3, -1, -1, -1, -1}, {"mzyouge", -1, 4, -1, -1, -1, -1}, {"sayuum", -1, 5, -1, -1, -1, -1},
    {"mzyougesayuu", -1, 6, -1, -1, -1, -1},
};

Module1 applied(Module1 s, const Effect& e)
{
    const auto put = [](std::int16_t& field, int v) { if (v >= 0) field = static_cast<std::int16_t>(v); };
    put(s.pentype, e.pentype);
    put(s.magicmode, e.magicmode);
    put(s.redval, e.red);
    put(s.greenval, e.green);
    put(s.blueval, e.blue);
    put(s.rainbowon, e.rainbowon);
    return s;
}

const Effect* effectOf(std::string_view name)
{
    for (const Effect& e : kEffects)
        if (e.name == name)
            return &e;
    return nullptr;
}

const MenuRow& rowOf(const QString& name)
{
    for (const MenuRow& row : kMenuItems)
        if (qs(row.name) == name)
            return row;
    qFatal("no menu row %s", qPrintable(name));
}

QString groupName(ItemGroup g)
{
    switch (g) {
    case ItemGroup::End: return QStringLiteral("end");
    case ItemGroup::Colour: return QStringLiteral("colour");
    case ItemGroup::Pen: return QStringLiteral("pen");
    case ItemGroup::Magic: return QStringLiteral("magic");
    case ItemGroup::About: return QStringLiteral("about");
    }
    return {};
}

constexpr ItemGroup kOptionGroups[] = {ItemGroup::Colour, ItemGroup::Pen, ItemGroup::Magic};

// Another item of the same group than `name`: its first, or its last when
// `name` is the first, so the chosen mark always has to move.
const MenuRow& otherInGroup(const MenuRow& row)
{
    const MenuRow* first = nullptr;
    const MenuRow* last = nullptr;
    for (const MenuRow& r : kMenuItems)
        if (r.group == row.group) {
            if (!first)
                first = &r;
            last = &r;
        }
    return first == &row ? *last : *first;
}

// A setting in every group that differs from the start-up one, so that
// "left untouched" cannot pass by accident.
const MenuRow& presetFor(ItemGroup group, const MenuRow& chosen)
{
    if (group == chosen.group)
        return otherInGroup(chosen);
    switch (group) {
    case ItemGroup::Colour: return rowOf("blue");
    case ItemGroup::Pen: return rowOf("star");
    default: return rowOf("sayuum");
    }
}

// The colour the first rainbow stamp block draws: the first three values of
// std::mt19937 with its default seed (3499211612, 581869302, 3890346734, as
// the C++ standard's engine gives them everywhere), each taken as its top
// 24 bits over 2^24 and times 250, rounded: 203.68, 33.87, 226.45.
const QString FirstRainbowColour = QStringLiteral("204,34,226");

void optionRows()
{
    QTest::addColumn<QString>("name");
    for (const MenuRow& row : kMenuItems)
        if (hasCheckMark(row.group))
            QTest::newRow(qPrintable(groupName(row.group) + " " + qs(row.name))) << qs(row.name);
}

} // namespace

class TestMenus : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(leftoverWindows().isEmpty(), qPrintable(leftoverWindows().join(", "))); }

    // The whole tree with its captions, in display order.
    void menuTree()
    {
        const Form1 form;
        QStringList lines;
        const auto walk = [&lines](auto&& self, const QMenu* menu, const QString& indent) -> void {
            for (const QAction* a : menu->actions()) {
                if (a->isSeparator())
                    lines << indent + "----";
                else if (a->menu()) {
                    lines << indent + a->text() + " >";
                    self(self, a->menu(), indent + "  ");
                } else
                    lines << indent + a->text() + " (" + a->objectName() + ")";
            }
        };
        for (const QAction* top : form.menuBar()->actions()) {
            lines << top->text();
            walk(walk, top->menu(), "  ");
        }
        const QStringList expected = {
            "めにゅー",
            "  おわる (end)",
            "いろ",
            "  しろ (white)", "  あか (red)", "  あお (blue)", "  きいろ (yellow)", "  みどり (green)", "  くろ (black)",
            "  にじ (rainbow)",
            "ペン",
            "  ふつう >",
            "    ほそい (hosoi)", "    ふつう (normalp)", "    ふとい (big)", "    デカデカ (sbig)",
            "  しかく (squea)", "  ほし (star)", "  スプレー (spray)", "  しゃぎしゃぎ (zigzag)", "  ぶくぶく (buble)",
            "マジック",
            "  かがみ >",
            "    じょうげ (zyouge)", "    さゆう (sayuu)", "    じょうげさゆう (zyougesayuu)",
            "  まねまね >",
            "    じょうげ (mzyouge)", "    さゆう (sayuum)", "    じょうげさゆう (mzyougesayuu)",
            "あばうと",
            "  あばうと (about)",
        };
        QCOMPARE(lines, expected);
    }

    // Enabled and visible, no shortcut and no access key anywhere; only the
    // three option groups carry check marks.
    void itemsArePlain()
    {
        const Form1 form;
        for (QAction* a : form.findChildren<QAction*>()) {
            if (a->text().isEmpty())
                continue;  // Qt's own helpers, e.g. the extension button
            QVERIFY2(a->isEnabled() && a->isVisible(), qPrintable(a->text()));
            QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->text()));
            QVERIFY2(!a->text().contains(QLatin1Char('&')), qPrintable(a->text()));
        }
        for (const MenuRow& row : kMenuItems)
            QCOMPARE(itemAction(form, row.name)->isCheckable(), hasCheckMark(row.group));
    }

    void everyItemWritesItsGroupOnly_data() { optionRows(); }
    void everyItemWritesItsGroupOnly()
    {
        QFETCH(QString, name);
        const MenuRow& row = rowOf(name);
        const auto form = shownForm1();
        for (ItemGroup g : kOptionGroups)
            (form.get()->*presetFor(g, row).handler)();
        const Module1 before = form->state();
        QMap<ItemGroup, QStringList> marksBefore;
        for (ItemGroup g : kOptionGroups)
            marksBefore[g] = checkedItems(*form, g);

        QVERIFY(chooseWithMouse(*form, row.name));

        QCOMPARE(checkedItems(*form, row.group), QStringList{name});
        for (ItemGroup g : kOptionGroups)
            if (g != row.group)
                QCOMPARE(checkedItems(*form, g), marksBefore[g]);
        const Effect* effect = effectOf(row.name);
        QVERIFY(effect);
        QCOMPARE(stateText(form->state()), stateText(applied(before, *effect)));
    }

    // Qt flips a checkable item on a click; the handler must put the mark
    // back, not take the flip as the user's wish.
    void choosingTheCheckedItemAgainChangesNothing_data() { optionRows(); }
    void choosingTheCheckedItemAgainChangesNothing()
    {
        QFETCH(QString, name);
        const auto form = shownForm1();
        QVERIFY(chooseWithMouse(*form, rowOf(name).name));
        const QString state = stateText(form->state());
        const QStringList marks = allCheckedItems(*form);
        QVERIFY(marks.contains(name));

        QVERIFY(chooseWithMouse(*form, rowOf(name).name));
        QCOMPARE(allCheckedItems(*form), marks);
        QCOMPARE(stateText(form->state()), state);
    }

    // A menu choice draws nothing; the next stamp shows the chosen colour,
    // black included (it covers a white stamp).
    void nextStampHasTheChosenColour_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("colour");
        for (const MenuRow& row : kMenuItems)
            if (row.group == ItemGroup::Colour)
                QTest::newRow(row.name.data())
                    << qs(row.name)
                    << (row.value == 1 ? FirstRainbowColour
                                       : QStringLiteral("%1,%2,%3").arg(effectOf(row.name)->red).arg(effectOf(row.name)->green).arg(effectOf(row.name)->blue));
    }
    void nextStampHasTheChosenColour()
    {
        QFETCH(QString, name);
        QFETCH(QString, colour);
        const auto form = shownForm1();
        const QPoint at(60, 60);
        clickSurface(*form, at);
        const QImage beforeChoice = form->surface()->picture();
        QCOMPARE(rgbText(surfacePixel(*form, at)), QStringLiteral("250,250,250"));

        QVERIFY(chooseWithMouse(*form, rowOf(name).name));
        QCOMPARE(form->surface()->picture(), beforeChoice);

        clickSurface(*form, at);
        QCOMPARE(rgbText(surfacePixel(*form, at)), colour);
    }

    // The rainbow waits for the next stamp block: choosing it keeps the
    // levels and takes no random value, so that block gets the first ones.
    void rainbowKeepsTheLevelsUntilTheNextStamp()
    {
        const auto form = shownForm1();
        QVERIFY(chooseWithMouse(*form, "red"));
        QVERIFY(chooseWithMouse(*form, "rainbow"));
        QCOMPARE(stateText(form->state()), QStringLiteral("pressed=0 pentype=1 rgb=250,0,0 rainbowon=1 magicmode=0"));

        const QPoint at(30, 40);
        clickSurface(*form, at);
        const Module1& s = form->state();
        QCOMPARE(QStringLiteral("%1,%2,%3").arg(s.redval).arg(s.greenval).arg(s.blueval), FirstRainbowColour);
        QCOMPARE(rgbText(surfacePixel(*form, at)), FirstRainbowColour);
    }
};

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
