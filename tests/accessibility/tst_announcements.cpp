#include "MenuOpenings.h"

#include "accessibility/AccessibleRoles.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QPointer>
#include <QPushButton>

// What assistive technology is told of the focus, in order, as the program
// tells it: accessibility is switched on as a screen reader switches it on,
// and Qt's update handler records each focus event instead of sending it
// over the bus. A screen reader speaks what the last of a burst of focus
// events names: Orca drops a focus event when a newer one already waits.

namespace {

struct Told {
    QString name;
    qint64 atMs;
};

QList<Told> told;
QElapsedTimer sinceStart;

void recordFocus(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::Focus)
        return;
    QAccessibleInterface* face = event->accessibleInterface();
    told << Told{face ? face->text(QAccessible::Name) : QStringLiteral("<none>"), sinceStart.elapsed()};
}

QString toldText()
{
    QStringList lines;
    for (const Told& t : told)
        lines << QStringLiteral("%1 at %2 ms").arg(t.name).arg(t.atMs);
    return lines.join(QStringLiteral(", "));
}

qsizetype indexOfName(const QString& name, qsizetype from = 0)
{
    for (qsizetype i = from; i < told.size(); ++i)
        if (told[i].name == name)
            return i;
    return -1;
}

} // namespace

class TestAnnouncements : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installAccessibleRoles();
        QAccessible::installUpdateHandler(recordFocus);
        // As the platform's bridge does once a screen reader is on; no
        // accessibility bus is needed, since the handler takes the events.
        QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
        sinceStart.start();
    }
    void init() { told.clear(); }
    void cleanup() { QVERIFY2(leftoverWindows().isEmpty(), qPrintable(leftoverWindows().join(", "))); }

    // A menu of the bar opened without the arrow keys: the menu is told
    // first, and its first item long enough after it for a screen reader
    // to take the menu's event and say its name (Orca takes some
    // milliseconds per event; a name takes a few hundred to say).
    void menuNameBeforeItsFirstItem_data() { addMenuOpeningRows(); }

    void menuNameBeforeItsFirstItem()
    {
        QFETCH(QString, how);
        QFETCH(QString, menu);
        QFETCH(QString, menuName);
        QFETCH(QString, firstName);
        const auto form = activeForm1();
        prepareMenuOpening(*form, how);
        told.clear();
        openMenuWithoutTheMouse(*form, how, namedMenu(*form, menu.toStdString()));
        // The item is looked for after the menu: the last menu's one item
        // has the menu's name.
        QTRY_VERIFY2(indexOfName(firstName, indexOfName(menuName) + 1) >= 0, qPrintable(toldText()));
        const qsizetype menuAt = indexOfName(menuName);
        const qsizetype itemAt = indexOfName(firstName, menuAt + 1);
        QVERIFY2(menuAt >= 0 && itemAt > menuAt, qPrintable(toldText()));
        QVERIFY2(indexOfName(firstName) >= menuAt, qPrintable("the item was told before its menu: " + toldText()));
        QVERIFY2(told[itemAt].atMs - told[menuAt].atMs >= 300, qPrintable(toldText()));
        QApplication::activePopupWidget()->close();
    }

    // The arrow keys move along the bar: what is told last is the new
    // menu's first item, which has the keyboard, not the paper beneath.
    void arrowAlongTheBarEndsOnTheNewMenusItem_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("item");
        QTest::newRow("Right to いろ") << int(Qt::Key_Right) << "しろ";
        QTest::newRow("Left to あばうと") << int(Qt::Key_Left) << "あばうと";
    }

    void arrowAlongTheBarEndsOnTheNewMenusItem()
    {
        QFETCH(int, key);
        QFETCH(QString, item);
        const auto form = activeForm1();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        QTRY_VERIFY2(indexOfName("おわる") >= 0, qPrintable(toldText()));
        told.clear();
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key(key));
        QTRY_VERIFY2(!told.isEmpty() && told.last().name == item, qPrintable(toldText()));
        // Nothing more comes once the event loop has gone round.
        const qsizetype count = told.size();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(told.size(), count);
        QApplication::activePopupWidget()->close();
    }

    // A choice made in a menu: the menu closes and the paper is told.
    void paperToldWhenTheMenuCloses()
    {
        const auto form = activeForm1();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
        told.clear();
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
        QTRY_VERIFY2(!told.isEmpty() && told.last().name == "がようし", qPrintable(toldText()));
        QCOMPARE(checkedItems(*form, ItemGroup::Colour), QStringList{"red"});
    }

    // The About box is an alert, as Qt makes a message box: a screen reader
    // reads all its lines as it opens (of a dialog, only lines of three or
    // more words), and OK is still neither the default button nor made one
    // by its focus.
    void aboutBoxIsAnAlertWithAPlainOk()
    {
        const auto form = shownForm1();
        QPointer<form2> box = openAboutBox(*form);
        QVERIFY(box);
        waitActive(box);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box.data());
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::AlertMessage);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("about"));
        QCOMPARE(QApplication::focusWidget(), box->Command1);
        QVERIFY(!box->Command1->isDefault());
        QVERIFY(!box->Command1->autoDefault());
        QVERIFY(!QAccessible::queryAccessibleInterface(box->Command1)->state().defaultButton);
        box->close();
    }
};

QTEST_MAIN(TestAnnouncements)
#include "tst_announcements.moc"
