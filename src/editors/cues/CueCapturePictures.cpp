#include "editors/cues/CueCapturePictures.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include "platform/Pictures.h"
#include "support/SupportPictures.h"

namespace CueCapturePictures {

namespace {
constexpr int kCuePictureSize = 16;

QImage CueRoundPicture(const QColor &colour)
{
    QImage picture = platform::Pictures::Blank(kCuePictureSize, kCuePictureSize);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(130));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return picture;
}

QImage CueStopPicture()
{
    QImage picture = platform::Pictures::Blank(kCuePictureSize, kCuePictureSize);
    QPainter painter(&picture);
    const QColor colour(0x44, 0x44, 0x44);
    painter.setPen(colour.darker(130));
    painter.setBrush(colour);
    painter.drawRect(QRect(3, 3, 10, 10));
    return picture;
}
} // namespace

void Register()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const platform::Pictures::Listed pictures[] = {
        {"Stream_Record", [] { return CueRoundPicture(QColor(0xE5, 0x01, 0x1C)); }},
        {"Stream_Disabled", [] { return CueRoundPicture(QColor(0xBB, 0xBB, 0xBB)); }},
        {"Stream_Stop", CueStopPicture},
    };
    platform::Pictures::Register(pictures);
    if (!platform::Pictures::Exists(QStringLiteral("Check_24")))
        SupportPictures::Register();
}

void SetButtonPicture(QAbstractButton *button, const QString &name)
{
    if (!button)
        return;
    button->setProperty("picture", name);
    if (name.isEmpty())
        button->setIcon(QIcon());
    else
        button->setIcon(QIcon(QPixmap::fromImage(platform::Pictures::Named(name))));
}

QString ButtonPicture(const QAbstractButton *button)
{
    return button ? button->property("picture").toString() : QString();
}

} // namespace CueCapturePictures
