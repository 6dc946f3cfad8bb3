#include "app/ProgramIcon.h"

#include "desktop/IconPictures.h"

#include <QCoreApplication>
#include <QHash>
#include <QPair>
#include <QtMath>

#include <mutex>
#include <utility>
#include <vector>

namespace {

struct SharedIcon {
    QIcon icon;
    QHash<QPair<int, qreal>, QPixmap> crisp;  // by logical size and ratio
};

SharedIcon* shared = nullptr;

std::vector<QImage> makePictures()
{
    std::vector<QImage> images;
    for (const IconPicture& picture : kIconPictures)
        images.push_back(iconPicture(picture));
    return images;
}

// The pictures made ahead, until the icon takes them. Plain images, so any
// thread may make them; the first to ask makes them, and another that asks
// meanwhile waits for it rather than making them twice.
std::once_flag madeAheadOnce;
std::vector<QImage> madeAhead;

std::vector<QImage> takePictures()
{
    prepareProgramIconPictures();
    std::vector<QImage> taken = std::exchange(madeAhead, {});
    // Taken already by an earlier application object: made afresh.
    return taken.empty() ? makePictures() : taken;
}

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
        // Moved in, so each is converted where it lies, not copied.
        for (QImage& picture : takePictures())
            shared->icon.addPixmap(QPixmap::fromImage(std::move(picture)));
        qAddPostRoutine(releaseSharedIcon);
    }
    return *shared;
}

} // namespace

void prepareProgramIconPictures()
{
    std::call_once(madeAheadOnce, [] { madeAhead = makePictures(); });
}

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
        QPixmap pixmap = QPixmap::fromImage(crispIconPicture(qFloor(logicalSize * devicePixelRatio + 0.5)));
        pixmap.setDevicePixelRatio(devicePixelRatio);
        found = s.crisp.insert(key, pixmap);
    }
    return *found;
}
