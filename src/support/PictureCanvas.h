#pragma once
#include <QString>

#include "platform/Canvas.h"

// A canvas whose backdrop is one of the program's pictures, drawn at its top-left corner.
class PictureCanvas : public platform::Canvas {
    Q_OBJECT
public:
    explicit PictureCanvas(const QString &picture = {}, QWidget *parent = nullptr);

    QString Backdrop() const { return mPicture; }
    void SetBackdrop(const QString &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString mPicture;
};
