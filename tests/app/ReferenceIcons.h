#pragma once

#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>

// The program icon as a person has seen it: one PNG per size in
// tests/app/reference-icons/ (MOFUPARE_REFERENCE_ICONS), NxN named N.png,
// each looked at enlarged before it was committed: a small window with a
// blue title bar and red, yellow and cyan strokes on black, crisp, with
// clear corners. The program's icons and the ones the build installs must
// match them pixel for pixel; a change to the art means new pictures here,
// looked at again.

inline QList<int> referenceIconSizes()
{
    QList<int> sizes;
    for (const QString& file : QDir(QStringLiteral(MOFUPARE_REFERENCE_ICONS)).entryList({QStringLiteral("*.png")}))
        sizes << file.section(QLatin1Char('.'), 0, 0).toInt();
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// ARGB32; null when there is no reference of that size.
inline QImage referenceIcon(int size)
{
    return QImage(QStringLiteral(MOFUPARE_REFERENCE_ICONS "/%1.png").arg(size)).convertToFormat(QImage::Format_ARGB32);
}
