#include "AppRig.h"

#include "ReferenceIcons.h"
#include "app/form2.h"

#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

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

// Where the design's twips put an edge or a size on this screen, in logical
// pixels: 1440 twips to the logical inch. The box rounds to whole pixels,
// so what it shows may be up to half a pixel off this, and no more.
double twipsOnScreen(int twips, int logicalDpi)
{
    return twips * logicalDpi / 1440.0;
}

// The faults of `shown` against the twips `design` places it at, or empty.
QString offTheTwips(const QRect& shown, const QRect& design, const QWidget& on)
{
    const int dpiX = on.logicalDpiX();
    const int dpiY = on.logicalDpiY();
    const struct {
        const char* what;
        int pixels;
        double exact;
    } edges[] = {
        {"left", shown.x(), twipsOnScreen(design.x(), dpiX)},
        {"top", shown.y(), twipsOnScreen(design.y(), dpiY)},
        {"width", shown.width(), twipsOnScreen(design.width(), dpiX)},
        {"height", shown.height(), twipsOnScreen(design.height(), dpiY)},
    };
    QStringList faults;
    for (const auto& edge : edges)
        if (std::abs(edge.pixels - edge.exact) > 0.5)
            faults << QStringLiteral("%1 %2 px where the twips say %3").arg(edge.what).arg(edge.pixels).arg(edge.exact);
    return faults.join(QStringLiteral(", "));
}

// Where a label's text shows in a picture of the whole box, in the label's
// logical pixels: the pixels of the label's rectangle that differ from the
// colour most of it has, the background.
QRect inkOf(const QImage& boxPicture, const QLabel& label, const QWidget& box)
{
    const qreal dpr = boxPicture.devicePixelRatio();
    const QRect area = QRectF(QRectF(label.mapTo(&box, QPoint()), label.size()).topLeft() * dpr,
                              QSizeF(label.size()) * dpr).toAlignedRect();
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[boxPicture.pixel(x, y)];
    const QRgb background = std::max_element(counts.cbegin(), counts.cend()).key();
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (boxPicture.pixel(x, y) != background)
                ink |= QRect(x - area.left(), y - area.top(), 1, 1);
    return QRectF(ink.x() / dpr, ink.y() / dpr, ink.width() / dpr, ink.height() / dpr).toAlignedRect();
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
        const QRect client(0, 0, 5070, 2370);
        const QString fault = offTheTwips(box->rect(), client, *box);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(box->minimumSize(), box->size());
        QCOMPARE(box->maximumSize(), box->size());
        QImage icon = box->windowIcon().pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        icon.setDevicePixelRatio(1.0);
        QCOMPARE(icon, referenceIcon(32));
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
        const QString fault = offTheTwips(widget->geometry(), twips, *box);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // What the user reads: each label's text shows whole inside the label,
    // where the label's alignment puts it (the maker's name centred, the
    // other lines from the left), and no two labels' texts overlap.
    void labelsReadWhole()
    {
        const auto form = shownForm1();
        form2* box = openAboutBox(*form);
        QVERIFY(box);
        const QImage picture = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QList<QRect> inks;
        for (const QLabel* label : {box->Label1, box->Label2, box->Label3, box->Label4}) {
            const QRect ink = inkOf(picture, *label, *box);
            const QString name = label->text();
            QVERIFY2(!ink.isEmpty(), qPrintable(name + " shows nothing"));
            // Ink on the label's right, top or bottom edge is text cut off
            // there (text from the left starts on its left edge).
            QVERIFY2(ink.top() > 0 && ink.right() < label->width() - 1 && ink.bottom() < label->height() - 1,
                     qPrintable(QStringLiteral("%1: text at %2,%3 %4x%5 in a label of %6x%7").arg(name).arg(ink.x()).arg(ink.y())
                                    .arg(ink.width()).arg(ink.height()).arg(label->width()).arg(label->height())));
            if (label == box->Label2)
                QVERIFY2(std::abs(ink.center().x() - label->width() / 2) <= 2, qPrintable(name + " is not centred"));
            else
                QVERIFY2(ink.left() <= 3, qPrintable(QStringLiteral("%1 starts %2 px in").arg(name).arg(ink.left())));
            inks << ink.translated(label->mapTo(box, QPoint()));
        }
        for (qsizetype i = 1; i < inks.size(); ++i)
            QVERIFY2(inks[i].top() > inks[i - 1].bottom(), qPrintable(QStringLiteral("lines %1 and %2 overlap").arg(i).arg(i + 1)));
    }

    void contents()
    {
        const auto form = shownForm1();
        form2* box = openAboutBox(*form);
        QVERIFY(box);
        QCOMPARE(box->Label1->text(), QString::fromUtf8("もふぱれ\u3000ver 0.1"));
        QVERIFY(box->Frame1->title().isEmpty());
        QCOMPARE(box->Command1->text(), QStringLiteral("OK"));
        QImage image = box->Image1->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        image.setDevicePixelRatio(1.0);
        QVERIFY2(!referenceIcon(image.width()).isNull(), qPrintable(QStringLiteral("no %1 px icon").arg(image.width())));
        QCOMPARE(image, referenceIcon(image.width()));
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
