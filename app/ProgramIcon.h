#pragma once

#include <QIcon>
#include <QPixmap>

// The program icon, shared by both windows: every picture of
// desktop/IconPictures.h, built once on first use and kept until the
// application ends. Sharing it matters: Qt's pixmap cache keys its entries
// by the icon's pixmaps, so an icon built afresh for every window would
// leave new entries behind each time.
const QIcon& programIcon();

// The icon at `logicalSize` for a screen of the given device pixel ratio,
// crisp: the largest whole-pixel picture that fits (exactly the size at the
// ratios 1, 1.5 and 2), never a smoothed one. Built once per size and ratio.
QPixmap crispProgramIcon(int logicalSize, qreal devicePixelRatio);
