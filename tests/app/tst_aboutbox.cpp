#include "AppRig.h"

#include "app/ProgramIcon.h"
#include "app/form2.h"

#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <QXmlStreamReader>

namespace {

QList<form2*> openAboutBoxes()
{
    QList<form2*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<form2*>(w); box && box->isVisible())
            boxes << box;
    return boxes;
}

QString labelTexts(const form2* box)
{
    return QStringList{box->Label1->text(), box->Label2->text(), box->Label3->text(), box->Label4->text(),
                       box->Command1->text(), box->windowTitle()}
        .join(QLatin1Char('|'));
}

// The untranslated texts of the built metainfo, by element name (a url
// by "url <type>"), and the newest release's version as "release".
QHash<QString, QString> metainfo()
{
    QHash<QString, QString> meta;
    QFile file(QStringLiteral(MOFUPARE_METAINFO));
    if (!file.open(QIODevice::ReadOnly))
        return meta;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.attributes().hasAttribute("xml:lang"))
            continue;
        const QString element = xml.name().toString();
        if (element == "release") {
            if (!meta.contains("release"))
                meta["release"] = xml.attributes().value("version").toString();
        } else if (element == "url") {
            const QString key = "url " + xml.attributes().value("type").toString();
            meta[key] = xml.readElementText();
        } else if (element == "name" || element == "developer_name" || element == "update_contact") {
            if (!meta.contains(element))
                meta[element] = xml.readElementText();
        }
    }
    return meta;
}

} // namespace

class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(leftoverWindows().isEmpty(), qPrintable(leftoverWindows().join(", "))); }

    void aWindowOfItsOwnWithAFixedFrame()
    {
        const auto form = shownForm1();
        form2* box = openAboutBox(*form);
        QVERIFY(box);
        QVERIFY(box->isWindow());
        QCOMPARE(box->parent(), nullptr);
        QVERIFY(!box->isModal());
        QCOMPARE(box->windowTitle(), QStringLiteral("about"));
        const Qt::WindowFlags flags = box->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        const double tpp = form->surface()->twipsPerPixel();
        const QSize client(qRound(5070 / tpp), qRound(2370 / tpp));
        QCOMPARE(box->size(), client);
        QCOMPARE(box->minimumSize(), client);
        QCOMPARE(box->maximumSize(), client);
        QCOMPARE(box->windowIcon().pixmap(32, 32).toImage(), programIcon().pixmap(32, 32).toImage());
    }

    void controlsSitWhereTheTwipsSay_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("Frame1") << "Frame1" << "window" << QRect(240, 120, 4575, 1695);
        QTest::newRow("Image1") << "Image1" << "Frame1" << QRect(240, 120, 480, 480);
        QTest::newRow("Label1") << "Label1" << "Frame1" << QRect(1560, 360, 1935, 375);
        QTest::newRow("Label2") << "Label2" << "Frame1" << QRect(1560, 840, 1575, 255);
        QTest::newRow("Label3") << "Label3" << "Frame1" << QRect(1320, 1080, 2295, 255);
        QTest::newRow("Label4") << "Label4" << "Frame1" << QRect(1440, 1320, 1815, 255);
        QTest::newRow("Command1") << "Command1" << "window" << QRect(1800, 1920, 1335, 375);
    }
    void controlsSitWhereTheTwipsSay()
    {
        QFETCH(QString, control);
        QFETCH(QString, parent);
        QFETCH(QRect, twips);
        const auto form = shownForm1();
        form2* box = openAboutBox(*form);
        QVERIFY(box);
        const QMap<QString, QWidget*> controls = {
            {"Frame1", box->Frame1}, {"Image1", box->Image1}, {"Label1", box->Label1}, {"Label2", box->Label2},
            {"Label3", box->Label3}, {"Label4", box->Label4}, {"Command1", box->Command1}, {"window", box}};
        QWidget* widget = controls.value(control);
        QCOMPARE(widget->parentWidget(), controls.value(parent));
        const double tpp = form->surface()->twipsPerPixel();
        const QRect expected(qRound(twips.x() / tpp), qRound(twips.y() / tpp), qRound(twips.width() / tpp),
                             qRound(twips.height() / tpp));
        QCOMPARE(widget->geometry(), expected);
    }

    void contents()
    {
        const auto form = shownForm1();
        form2* box = openAboutBox(*form);
        QVERIFY(box);
        QCOMPARE(box->Label1->text(), QString::fromUtf8("もふぱれ\u3000ver 0.1"));
        QVERIFY(box->Frame1->title().isEmpty());
        QCOMPARE(box->Command1->text(), QStringLiteral("OK"));
        QCOMPARE(box->Image1->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 programIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32));
        QVERIFY(box->Label2->alignment() & Qt::AlignHCenter);
        for (const QLabel* left : {box->Label1, box->Label3, box->Label4})
            QVERIFY(left->alignment() & Qt::AlignLeft);
        // The labels keep their size, so every text must fit in it.
        for (const QLabel* label : {box->Label1, box->Label2, box->Label3, box->Label4}) {
            const QSize needed = label->fontMetrics().size(Qt::TextSingleLine, label->text());
            QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                     qPrintable(label->text() + QStringLiteral(" needs %1x%2").arg(needed.width()).arg(needed.height())));
        }
    }

    // The maker, the homepage, the mail address and the version are the
    // ones the AppStream metainfo gives a software centre.
    void saysWhatTheMetainfoSays()
    {
        const QHash<QString, QString> meta = metainfo();
        const auto form = shownForm1();
        form2* box = openAboutBox(*form);
        QVERIFY(box);
        QCOMPARE(box->Label1->text(), meta["name"] + QChar(0x3000) + QStringLiteral("ver ") + meta["release"]);
        QCOMPARE(box->Label2->text(), meta["developer_name"]);
        // The homepage as people write it: without "https://" and the last "/".
        QCOMPARE("https://" + box->Label3->text() + "/", meta["url homepage"]);
        QCOMPARE(box->Label4->text(), meta["update_contact"]);
    }

    // "ＭＳ Ｐゴシック" 12 pt; no Linux system has it, so its metric twin.
    void nameUsesTheProportionalGothic()
    {
        const auto form = shownForm1();
        form2* box = openAboutBox(*form);
        QVERIFY(box);
        const QFontInfo used(box->Label1->font());
        QCOMPARE(used.family(), QStringLiteral("IPAPGothic"));
        QCOMPARE(used.pointSize(), 12);
        QCOMPARE(used.weight(), int(QFont::Normal));
        QVERIFY(!used.italic() && !used.underline() && !used.strikeOut());
        // The other labels keep the window's default font.
        QCOMPARE(box->Label2->font(), box->font());
    }

    void onlyTheButtonTakesTheFocus()
    {
        const auto form = shownForm1();
        form2* box = openAboutBox(*form);
        QVERIFY(box);
        for (QWidget* child : box->findChildren<QWidget*>())
            if (child != box->Command1)
                QVERIFY2(child->focusPolicy() == Qt::NoFocus, child->metaObject()->className());
        QVERIFY(box->Command1->focusPolicy() != Qt::NoFocus);
        QCOMPARE(box->focusWidget(), box->Command1);
        QVERIFY(!box->Command1->isDefault());
        QVERIFY(!box->Command1->autoDefault());
    }

    // One instance: the second command shows and activates the same window
    // (that it also comes on top is checked end to end, in the X stacking order).
    void secondCommandShowsTheSameWindow()
    {
        const auto form = shownForm1();
        QPointer<form2> first = openAboutBox(*form);
        QVERIFY(first);
        form->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), form.get());

        QVERIFY(chooseWithMouse(*form, "about"));
        QCOMPARE(form->aboutBox(), first.data());
        QCOMPARE(openAboutBoxes(), QList<form2*>{first.data()});
        QTRY_COMPARE(QApplication::activeWindow(), first.data());
    }

    void okDestroysItAndTheNextCommandBuildsItAfresh()
    {
        const auto form = shownForm1();
        QPointer<form2> first = openAboutBox(*form);
        QVERIFY(first);
        const QString contents = labelTexts(first);

        QTest::mouseClick(first->Command1, Qt::LeftButton);
        QTRY_VERIFY(first.isNull());
        QCOMPARE(form->aboutBox(), nullptr);
        QVERIFY(openAboutBoxes().isEmpty());

        form2* second = openAboutBox(*form);
        QVERIFY(second);
        QVERIFY(second->isVisible());
        QCOMPARE(labelTexts(second), contents);
    }

    void closeBoxDestroysIt()
    {
        const auto form = shownForm1();
        QPointer<form2> box = openAboutBox(*form);
        QVERIFY(box);
        box->windowHandle()->close();  // what the title bar's close box asks for
        QTRY_VERIFY(box.isNull());
        QCOMPARE(form->aboutBox(), nullptr);
        QVERIFY(form->isVisible());
    }

    // Modeless: with the box open the main window still draws and takes
    // menu commands.
    void mainWindowKeepsWorking()
    {
        const auto form = shownForm1();
        form2* box = openAboutBox(*form);
        QVERIFY(box);
        QVERIFY(chooseWithMouse(*form, "yellow"));
        const QPoint at(200, 100);
        clickSurface(*form, at);
        QCOMPARE(rgbText(surfacePixel(*form, at)), QStringLiteral("250,250,0"));
        QVERIFY(box->isVisible());
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
