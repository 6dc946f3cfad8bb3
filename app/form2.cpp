#include "app/form2.h"

#include "accessibility/AccessibleTexts.h"
#include "app/CaptionFont.h"
#include "app/ProgramIcon.h"
#include "app/Twips.h"
#include "desktop/ProgramIdentity.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The name and version ask for "ＭＳ Ｐゴシック" 12 pt. Linux systems lack it
// and fontconfig would hand back a Latin font, so its stand-ins come next,
// down to the program's own caption font.
QFont nameFont()
{
    QFont font;
    font.setFamilies(gothicFamilies());
    font.setPointSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// "もふぱれ　ver 0.1": the name, a full-width space and the version.
QString nameAndVersion()
{
    return QString::fromUtf8(identity::name) + QChar(0x3000) + QStringLiteral("ver ") + QString::fromUtf8(identity::version);
}

QLabel* fixedLabel(QWidget* parent, const QString& text, Qt::Alignment alignment, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setGeometry(geometry);
    return label;
}

} // namespace

form2::form2(double tpp)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("about"));
    // Qt names a minimised window by its icon text, to screen readers too.
    setWindowIconText(windowTitle());
    setWindowIcon(programIcon());
    setFixedSize(twipsToPixels(5070, tpp), twipsToPixels(2370, tpp));

    Frame1 = new QGroupBox(this);
    Frame1->setGeometry(twipsRect(240, 120, 4575, 1695, tpp));
    Frame1->setFocusPolicy(Qt::NoFocus);
    Frame1->setAccessibleName(QString::fromUtf8(kAboutFrameName));

    Image1 = new QLabel(Frame1);
    Image1->setGeometry(twipsRect(240, 120, 480, 480, tpp));
    // Pixel art scaled by whole pixels for this screen, so it stays crisp.
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(crispProgramIcon(Image1->width(), devicePixelRatioF()));
    Image1->setAccessibleName(QString::fromUtf8(kAboutPictureName));

    Label1 = fixedLabel(Frame1, nameAndVersion(), Qt::AlignLeft, twipsRect(1560, 360, 1935, 375, tpp));
    Label1->setFont(nameFont());
    Label2 = fixedLabel(Frame1, QString::fromUtf8(identity::maker), Qt::AlignHCenter, twipsRect(1560, 840, 1575, 255, tpp));
    Label3 = fixedLabel(Frame1, QString::fromUtf8(identity::webAddress), Qt::AlignLeft, twipsRect(1320, 1080, 2295, 255, tpp));
    Label4 = fixedLabel(Frame1, QString::fromUtf8(identity::mail), Qt::AlignLeft, twipsRect(1440, 1320, 1815, 255, tpp));

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setGeometry(twipsRect(1800, 1920, 1335, 375, tpp));
    Command1->setAutoDefault(false);
    Command1->setDefault(false);
    Command1->setFocus();
    connect(Command1, &QPushButton::clicked, this, &form2::Command1_Click);
}

void form2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // OK has the focus, and screen readers say so: its focus ring shows
    // from the start too, not only once Tab is pressed. Showing the window
    // clears the mark that asks for the ring, so it is set afresh here.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

// Screen readers announce the box as an alert, so it closes with Escape as
// a dialog does. Return and Enter press OK while it has the focus, as on
// the desktops a focused button takes them too; OK is still not a default
// button (Qt's autoDefault would make it one while focused, and draw it
// so), and with the focus elsewhere they do nothing.
void form2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    // Enter is the keypad's key: Qt marks it with the keypad modifier.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain && Command1->hasFocus()) {
        Command1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void form2::Command1_Click()
{
    close();  // WA_DeleteOnClose: nothing of the window survives
}
