#include "app/TimeSettingsWindow.h"

#include <QLabel>

#include "device/Brevant.h"

TimeSettingsWindow::TimeSettingsWindow(const std::shared_ptr<Brevant> &device, QWidget *parent)
    : DeviceSettingsWindow(device, QStringLiteral("Time Settings"), device ? device->deviceName : QString(), parent)
{
    setWindowFlags(windowFlags() | Qt::Sheet);
    if (device)
        device->RequestTimeInfo(this);
}

void TimeSettingsWindow::HTTP_ReceiveResponse(const QByteArray &text, qint64, const QVariant &, qint64 errorCode)
{
    if (errorCode == 0)
        TextLabel()->setText(brevant() ? brevant()->deviceName + "\n" + QString::fromUtf8(text.left(200)) : QString());
}
