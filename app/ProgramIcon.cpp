/*
 * Builds one icon from every picture on first use and keeps it, with a cache of crisp pixmaps, in
 * one heap object freed when the application ends.
 */
#include "app/ProgramIcon.h"

#include "desktop/IconPictures.h"

#include <QCoreApplication>
#include <QHash>
#include <QPair>
#include <QtMath>

namespace {

struct SharedIcon {
    QIcon icon;
    QHash<QPair<int, qreal>, QPixmap> crisp;  // by logical size and ratio
};

SharedIcon* shared = nullptr;

// Freed with the application: the pixmaps belong to its window system.
void releaseSharedIcon()
{
    delete shared;
    shared = nullptr;
}

SharedIcon& sharedIcon()
{
    if (!shared) {
        shared = new SharedIcon;
        for (const IconPicture& picture : kIconPictures)
            shared->icon.addPixmap(QPixmap::fromImage(iconPicture(picture)));
        // Registered only with the first build; after the release the pointer is null again.
        qAddPostRoutine(releaseSharedIcon);
    }
    return *shared;
}

} // namespace

const QIcon& programIcon()
{
    return sharedIcon().icon;
}

QPixmap crispProgramIcon(int logicalSize, qreal devicePixelRatio)
{
    SharedIcon& s = sharedIcon();
    const QPair<int, qreal> key(logicalSize, devicePixelRatio);
    auto found = s.crisp.constFind(key);
    if (found == s.crisp.cend()) {
        // Rounded half up to device pixels: 32 at ratio 1.5 asks for a 48-pixel picture.
        QPixmap pixmap = QPixmap::fromImage(crispIconPicture(qFloor(logicalSize * devicePixelRatio + 0.5)));
        pixmap.setDevicePixelRatio(devicePixelRatio);
        found = s.crisp.insert(key, pixmap);
    }
    return *found;
}
