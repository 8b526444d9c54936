#pragma once
#include <QImage>
#include <QString>

#include "TestOutput.h"

// Saves a rendered control as a PNG beside the build, so a failing pixel check can be looked at.
inline void KeepPicture(const QImage &image, const QString &name)
{
    image.save(TestOutputFolder(QStringLiteral("test-pictures")) + QLatin1Char('/') + name + QStringLiteral(".png"));
}
