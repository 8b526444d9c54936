#include "panels/DeviceCommand.h"

#include <QCoreApplication>
#include <utility>

#include "core/Logging.h"
#include "device/DeviceCommands.h"
#include "device/DeviceErrorText.h"
#include "device/DeviceStatus.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

DeviceCommand::DeviceCommand(DeviceCommands &device, const Failure &failure, Ended ended)
    : mDevice(&device), mWindow(failure.window), mMessage(failure.message), mUnsure(failure.unsure),
      mEnded(std::move(ended))
{
    // Owned by the device: a command waiting for a connection outlives the page that asked for it.
    setParent(mDevice.Object() ? mDevice.Object() : QCoreApplication::instance());
}

bool DeviceCommand::Send(DeviceCommands *device, const QString &command, const Failure &failure, qint64 usr)
{
    return Request(
        device,
        [command, usr](DeviceCommands &to, QVHTTPListener *listener) {
            to.SendKelscript(command, listener, {}, usr);
        },
        failure);
}

bool DeviceCommand::Send(DeviceCommands *device, const QString &command, const Failure &failure, Ended ended)
{
    return Request(
        device,
        [command](DeviceCommands &to, QVHTTPListener *listener) { to.SendKelscript(command, listener, {}, -1); },
        failure, std::move(ended));
}

bool DeviceCommand::ShowStationColor(DeviceCommands *device, qint64 station, qint64 button, const QString &key,
                                     uint32_t colour, const Failure &failure)
{
    return Request(
        device,
        [=](DeviceCommands &to, QVHTTPListener *listener) {
            to.RequestSetStationColor(station, button, key, colour, listener, 0);
        },
        failure);
}

bool DeviceCommand::Request(DeviceCommands *device, Issue issue, const Failure &failure, Ended ended)
{
    if (!device)
        return false;
    if (device->Status().IsOffline()) {
        qCInfo(lcUi).noquote() << "not sent, an offline project has no device:" << failure.message;
        return false;
    }
    issue(*device, new DeviceCommand(*device, failure, std::move(ended)));
    return true;
}

void DeviceCommand::HTTP_Complete(const RequestOutcome &outcome, qint64, const QVariant &)
{
    if (std::exchange(mFinished, true))
        return;
    if (!outcome.ok()) {
        qCWarning(lcUi).noquote() << mMessage << DescribeOutcome(outcome) << outcome.page().left(200);
        DeferredNotice::TellFailure(mWindow, ChangeFailureText(outcome, mMessage, mUnsure), outcome);
    }
    deleteLater();
    if (mEnded)
        std::exchange(mEnded, {})(outcome);
}

bool DeviceCommand::TestScript(DeviceCommands &device, const QString &script)
{
    switch (device.TestKelscript(script)) {
    case DeviceCommands::ScriptTest::Sent:
        return true;
    case DeviceCommands::ScriptTest::Lost:
        return false;
    case DeviceCommands::ScriptTest::Refused:
        platform::Ui::Current().Beep();
        return false;
    }
    return false;
}
