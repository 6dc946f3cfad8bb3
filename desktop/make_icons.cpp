// Writes the program icon into a hicolor icon tree, one PNG per picture:
//   make_icons <folder> <icon name>  ->  <folder>/<N>x<N>/apps/<icon name>.png
#include "desktop/IconPictures.h"

#include <QDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder> <icon name>\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (const IconPicture& picture : kIconPictures) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(picture.size);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
        if (!QDir().mkpath(folder) || !iconPicture(picture).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
