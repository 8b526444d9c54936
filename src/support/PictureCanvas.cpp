#include "support/PictureCanvas.h"

#include <QPainter>

#include "platform/Pictures.h"
#include "support/SupportPictures.h"

PictureCanvas::PictureCanvas(const QString &picture, QWidget *parent) : platform::Canvas(parent)
{
    SupportPictures::Register();
    setFocusPolicy(Qt::NoFocus);
    SetBackdrop(picture);
}

void PictureCanvas::SetBackdrop(const QString &picture)
{
    if (picture == mPicture)
        return;
    mPicture = picture;
    update();
}

void PictureCanvas::paintEvent(QPaintEvent *)
{
    if (mPicture.isEmpty())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, platform::Pictures::Named(mPicture));
}
