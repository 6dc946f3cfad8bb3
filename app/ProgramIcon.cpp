#include "app/ProgramIcon.h"

#include <QPixmap>

#include "app/mofupare.xpm"

QIcon programIcon()
{
    return QIcon(QPixmap(mofupare_xpm));
}
