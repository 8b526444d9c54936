#include "panels/DeviceCommand.h"

#include "core/Logging.h"
#include "device/Brevant.h"
#include "device/DeviceErrorText.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

DeviceCommand::DeviceCommand(Brevant &device, Issue issue, const Failure &failure, Retry retry)
    : QObject(&device), mDevice(&device), mIssue(std::move(issue)), mWindow(failure.window),
      mMessage(failure.message), mRetry(retry)
{
}

bool DeviceCommand::Send(Brevant *device, const QString &command, const Failure &failure, Retry retry, qint64 usr)
{
    return Request(
        device,
        [command, usr](Brevant &to, QVHTTPListener *listener) { return to.SendKelscript(command, listener, {}, usr); },
        failure, retry);
}

bool DeviceCommand::ShowStationColor(Brevant *device, qint64 station, qint64 button, const QString &key,
                                     uint32_t colour, const Failure &failure)
{
    return Request(
        device,
        [=](Brevant &to, QVHTTPListener *listener) {
            return to.RequestSetStationColor(station, button, key, colour, listener, 0);
        },
        failure);
}

bool DeviceCommand::Request(Brevant *device, Issue issue, const Failure &failure, Retry retry)
{
    if (!device)
        return false;
    if (device->IsOffline()) {
        qCInfo(lcUi).noquote() << "not sent, an offline project has no device:" << failure.message;
        return false;
    }
    // Owned by the device: a command still to be tried again outlives the page that asked for it.
    auto *command = new DeviceCommand(*device, std::move(issue), failure, retry);
    command->Try();
    return command->mUnderWay;
}

void DeviceCommand::Try()
{
    ++mTries;
    mUnderWay = true;
    const RequestSent outcome = mIssue(*mDevice, this);
    if (outcome == RequestSent::Sent)
        return;
    mUnderWay = false;
    // Answered: this listener has heard already, and told.
    if (outcome == RequestSent::Answered)
        return;
    if (mRetry == Retry::WhenConnectionFrees && mTries < kMostTries) {
        qCInfo(lcUi).noquote() << "no connection was free; tried again when one is:" << mMessage;
        // Queued: a connection is given back inside the end of another request, before it can be taken.
        connect(mDevice, &Brevant::HTTPConnectionFreed, this, &DeviceCommand::TryAgain,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        return;
    }
    DeferredNotice::TellNotSent(mWindow, *mDevice, mMessage);
    Finish();
}

void DeviceCommand::TryAgain()
{
    if (mFinished || mUnderWay || !mDevice)
        return;
    disconnect(mDevice, &Brevant::HTTPConnectionFreed, this, &DeviceCommand::TryAgain);
    Try();
}

void DeviceCommand::HTTP_ReceiveResponse(const QByteArray &text, qint64, const QVariant &, qint64 errorCode)
{
    if (mFinished)
        return;
    mUnderWay = false;
    if (errorCode != 0) {
        qCWarning(lcUi).noquote() << mMessage << "the device answered" << errorCode << text.left(200);
        Fail(errorCode);
        return;
    }
    Finish();
}

void DeviceCommand::Fail(qint64 errorCode)
{
    DeferredNotice::TellFailure(mWindow, mMessage, errorCode);
    Finish();
}

void DeviceCommand::Finish()
{
    mFinished = true;
    if (mDevice)
        disconnect(mDevice, &Brevant::HTTPConnectionFreed, this, &DeviceCommand::TryAgain);
    deleteLater();
}

bool DeviceCommand::TestScript(Brevant &device, const QString &script)
{
    switch (device.TestKelscript(script)) {
    case Brevant::ScriptTest::Sent:
        return true;
    case Brevant::ScriptTest::Lost:
        return false;
    case Brevant::ScriptTest::Refused:
        platform::Ui::Current().Beep();
        return false;
    }
    return false;
}
