// Every picture of the program icon keeps clear corners, as the hand-drawn
// art does: no size shows a square on a coloured panel or in a dock. Read
// from the PNGs the build installs, from the main window's icon and from the
// crisp pictures the About box shows, by looking at the pixels alone.

#include "InstalledIcon.h"

#include "app/ProgramIcon.h"

#include <QtTest>

#include <QIcon>
#include <QPixmap>

namespace {

// The sizes a desktop looks for in the hicolor tree.
const QList<int> kInstalledSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// What is wrong with the picture's corners and middle; empty when nothing.
QString cornerFaults(const QImage& picture)
{
    if (picture.isNull())
        return QStringLiteral("no picture");
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int last = image.width() - 1;
    QStringList faults;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        if (qAlpha(image.pixel(corner)) != 0)
            faults << QStringLiteral("corner %1,%2 has alpha %3").arg(corner.x()).arg(corner.y()).arg(qAlpha(image.pixel(corner)));
    if (qAlpha(image.pixel(image.width() / 2, image.height() / 2)) != 255)
        faults << QStringLiteral("the middle is not opaque");
    return faults.join(QStringLiteral("; "));
}

} // namespace

class TestIconCorners : public QObject {
    Q_OBJECT

private slots:
    void installedSizes() { QCOMPARE(installedIconSizes(), kInstalledSizes); }

    void clearCorners_data()
    {
        QTest::addColumn<int>("size");
        for (int size : kInstalledSizes)
            QTest::addRow("%d px", size) << size;
    }
    void clearCorners()
    {
        QFETCH(int, size);
        const QImage installed = installedIcon(size);
        QCOMPARE(installed.size(), QSize(size, size));
        QCOMPARE(cornerFaults(installed), QString());

        QImage windowIcon = programIcon().pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(windowIcon.size(), QSize(size, size));
        QCOMPARE(cornerFaults(windowIcon), QString());
    }

    // The About box's picture for any square its label may have, at the
    // device pixel ratios of common screens.
    void crispPicturesHaveClearCorners_data()
    {
        QTest::addColumn<int>("logicalSize");
        QTest::addColumn<qreal>("ratio");
        for (int logical : {16, 20, 32, 40})
            for (qreal ratio : {1.0, 1.25, 1.5, 2.0})
                QTest::addRow("%d at %.2f", logical, ratio) << logical << ratio;
    }
    void crispPicturesHaveClearCorners()
    {
        QFETCH(int, logicalSize);
        QFETCH(qreal, ratio);
        QCOMPARE(cornerFaults(crispProgramIcon(logicalSize, ratio).toImage()), QString());
    }
};

QTEST_MAIN(TestIconCorners)
#include "tst_iconcorners.moc"
