/*
 * Requests the device's time on construction and shows the reply, or the reason there is none,
 * under the device's name. A request that could not be sent goes through the same handler as a
 * reply.
 */
#include "app/TimeSettingsWindow.h"

#include <QLabel>

#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"

TimeSettingsWindow::TimeSettingsWindow(const std::shared_ptr<Brevant> &device, QWidget *parent)
    : DeviceSettingsWindow(device, QStringLiteral("Time Settings"), device ? device->deviceName : QString(), parent)
{
    setWindowFlags(windowFlags() | Qt::Sheet);
    // The order matters: NotSentWasAnswered is asked only after sending failed, and only if it
    // says no is the NotStarted error shown from here.
    if (device && !device->RequestTimeInfo(this) && !NotSentWasAnswered(*device))
        HTTP_ReceiveResponse(QByteArray(), DeviceCodes::Request::TimeInfo, QVariant(), DeviceCodes::NotStarted);
}

void TimeSettingsWindow::HTTP_ReceiveResponse(const QByteArray &text, qint64, const QVariant &, qint64 errorCode)
{
    if (!brevant()) {
        TextLabel()->setText(QString());
        // Without a device there is no name to show, so the label is cleared.
        return;
    }
    // A time that could not be read says why in its place.
    const QString shown = errorCode == 0 ? QString::fromUtf8(text.left(200))
                                         : QStringLiteral("The time could not be read. ") + DeviceErrorText(errorCode);
    TextLabel()->setText(brevant()->deviceName + "\n" + shown);
}
