#pragma once

#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>

// The program icon as the desktop gets it: the PNGs that the build writes
// into the hicolor tree it installs (MOFUPARE_ICON_TREE), one folder NxN per
// size.

inline QList<int> installedIconSizes()
{
    QList<int> sizes;
    for (const QString& folder : QDir(QStringLiteral(MOFUPARE_ICON_TREE)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        sizes << folder.section(QLatin1Char('x'), 0, 0).toInt();
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// ARGB32; null when that size is not installed.
inline QImage installedIcon(int size)
{
    const QString file = QStringLiteral(MOFUPARE_ICON_TREE "/%1x%1/apps/" MOFUPARE_APP_ID ".png").arg(size);
    return QImage(file).convertToFormat(QImage::Format_ARGB32);
}
