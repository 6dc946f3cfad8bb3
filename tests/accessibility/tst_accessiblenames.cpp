#include "AppRig.h"

#include "accessibility/AccessibleRoles.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

// The name a screen reader reads for each part of the windows that shows
// no text of its own, and for the windows themselves when minimised: Qt
// names a minimised window by its icon text instead of its title.

namespace {

QString accessibleName(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// The part of the two windows a row names.
QWidget* part(Form1& form, form2& box, const QString& which)
{
    if (which == "main window")
        return &form;
    if (which == "menu bar")
        return form.menuBar();
    if (which == "About box")
        return &box;
    if (which == "About picture")
        return box.Image1;
    if (which == "About frame")
        return box.Frame1;
    return nullptr;
}

} // namespace

class TestAccessibleNames : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installAccessibleRoles(); }
    void cleanup() { QVERIFY2(leftoverWindows().isEmpty(), qPrintable(leftoverWindows().join(", "))); }

    void names_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<QString>("name");
        QTest::newRow("main window") << "main window" << false << "もふぱれ";
        QTest::newRow("main window, minimised") << "main window" << true << "もふぱれ";
        QTest::newRow("About box") << "About box" << false << "about";
        QTest::newRow("About box, minimised") << "About box" << true << "about";
        QTest::newRow("menu bar") << "menu bar" << false << "めにゅーばー";
        QTest::newRow("About box's picture") << "About picture" << false << "もふぱれの　え";
        QTest::newRow("About box's frame") << "About frame" << false << "もふぱれの　こと";
    }

    void names()
    {
        QFETCH(QString, which);
        QFETCH(bool, minimised);
        QFETCH(QString, name);
        const auto form = shownForm1();
        QPointer<form2> box = openAboutBox(*form);
        QVERIFY(box);
        QWidget* widget = part(*form, *box, which);
        QVERIFY(widget);
        if (minimised) {
            widget->showMinimized();
            QTRY_VERIFY(widget->isMinimized());
        }
        QCOMPARE(accessibleName(widget), name);
        box->close();
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
