#include "panels/DeviceCommand.h"

#include <QCoreApplication>

#include "core/Logging.h"
#include "device/DeviceCommands.h"
#include "device/DeviceErrorText.h"
#include "device/DeviceStatus.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

DeviceCommand::DeviceCommand(DeviceCommands &device, Issue issue, const Failure &failure, Retry retry)
    : mDevice(&device), mIssue(std::move(issue)), mWindow(failure.window), mMessage(failure.message), mRetry(retry)
{
    // Owned by the device: a command still to be tried again outlives the page that asked for it.
    setParent(mDevice.Object() ? mDevice.Object() : QCoreApplication::instance());
}

bool DeviceCommand::Send(DeviceCommands *device, const QString &command, const Failure &failure, Retry retry,
                         qint64 usr)
{
    return Request(
        device,
        [command, usr](DeviceCommands &to, QVHTTPListener *listener) {
            return to.SendKelscript(command, listener, {}, usr);
        },
        failure, retry);
}

bool DeviceCommand::ShowStationColor(DeviceCommands *device, qint64 station, qint64 button, const QString &key,
                                     uint32_t colour, const Failure &failure)
{
    return Request(
        device,
        [=](DeviceCommands &to, QVHTTPListener *listener) {
            return to.RequestSetStationColor(station, button, key, colour, listener, 0);
        },
        failure);
}

bool DeviceCommand::Request(DeviceCommands *device, Issue issue, const Failure &failure, Retry retry)
{
    if (!device)
        return false;
    if (device->Status().IsOffline()) {
        qCInfo(lcUi).noquote() << "not sent, an offline project has no device:" << failure.message;
        return false;
    }
    auto *command = new DeviceCommand(*device, std::move(issue), failure, retry);
    command->Try();
    return command->mUnderWay;
}

void DeviceCommand::Try()
{
    DeviceCommands *device = mDevice.Get();
    if (!device)
        return;
    ++mTries;
    const RequestSent sent = mIssue(*device, this);
    mUnderWay = sent == RequestSent::Sent;
    // Declined: lost at once, and this listener will hear why, and tell.
    if (sent != RequestSent::NotSent)
        return;
    if (mRetry == Retry::WhenConnectionFrees && mTries < kMostTries) {
        qCInfo(lcUi).noquote() << "no connection was free; tried again when one is:" << mMessage;
        if (!mWaiting)
            mWaiting = device->OnConnectionFreed(this, [this] { TryAgain(); });
        return;
    }
    DeferredNotice::TellNotSent(mWindow, device->Status(), mMessage);
    Finish();
}

void DeviceCommand::TryAgain()
{
    if (mFinished || mUnderWay || !mDevice.Get())
        return;
    disconnect(mWaiting);
    mWaiting = {};
    Try();
}

void DeviceCommand::HTTP_Complete(const RequestOutcome &outcome, qint64, const QVariant &)
{
    if (mFinished)
        return;
    mUnderWay = false;
    if (!outcome.ok()) {
        qCWarning(lcUi).noquote() << mMessage << DescribeOutcome(outcome) << outcome.page().left(200);
        Fail(outcome);
        return;
    }
    Finish();
}

void DeviceCommand::Fail(const RequestOutcome &outcome)
{
    DeferredNotice::TellFailure(mWindow, mMessage, outcome.legacyCode());
    Finish();
}

void DeviceCommand::Finish()
{
    mFinished = true;
    disconnect(mWaiting);
    mWaiting = {};
    deleteLater();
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
