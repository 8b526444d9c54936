#pragma once
#include <QDir>
#include <QImage>
#include <QString>

// Saves a rendered control as a PNG beside the build, so a failing pixel check can be looked at.
inline void KeepPicture(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("BREVANT_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-pictures");
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
