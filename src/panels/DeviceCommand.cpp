#include "panels/DeviceCommand.h"

#include <QCoreApplication>
#include <QPointer>
#include <utility>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/DeviceCommands.h"
#include "device/DeviceErrorText.h"
#include "device/DeviceStatus.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

void DeviceCommand::Send(DeviceCommands *device, const QString &command, const Failure &failure, qint64 usr)
{
    Request(
        device,
        [command, usr](DeviceCommands &to, RequestReply *reply) {
            to.SendKelscript(command, reply, {}, usr);
        },
        failure);
}

void DeviceCommand::Send(DeviceCommands *device, const QString &command, const Failure &failure, Ended ended)
{
    Request(
        device,
        [command](DeviceCommands &to, RequestReply *reply) { to.SendKelscript(command, reply, {}, -1); },
        failure, std::move(ended));
}

void DeviceCommand::ShowStationColor(DeviceCommands *device, qint64 station, qint64 button, const QString &key,
                                     uint32_t colour, const Failure &failure)
{
    Request(
        device,
        [=](DeviceCommands &to, RequestReply *reply) {
            to.RequestSetStationColor(station, button, key, colour, reply, 0);
        },
        failure);
}

void DeviceCommand::Request(DeviceCommands *device, Issue issue, const Failure &failure, Ended ended)
{
    // Owned by the device: a command waiting for a connection outlives the page that asked for it.
    QObject *owner = dynamic_cast<QObject *>(device);
    RequestReply *reply = RequestReply::For(owner ? owner : QCoreApplication::instance(), failure.message);
    reply->answered = [window = QPointer<QObject>(failure.window), message = failure.message, unsure = failure.unsure,
                       ended = std::move(ended), offline = !device || device->Status().IsOffline()](
                          const RequestOutcome &outcome) {
        if (offline) {
            // Nothing to tell: an offline project has no device to run it.
            qCInfo(lcUi).noquote() << "not sent, there is no device to run it:" << message;
        } else if (!outcome.ok()) {
            qCWarning(lcUi).noquote() << message << DescribeOutcome(outcome) << outcome.page().left(200);
            DeferredNotice::TellFailure(window, ChangeFailureText(outcome, message, unsure), outcome);
        }
        if (ended)
            ended(outcome);
    };
    if (!device || device->Status().IsOffline()) {
        reply->AnswerNotSent(DeviceCodes::NoDevice);
        return;
    }
    issue(*device, reply);
}

bool DeviceCommand::TestScript(DeviceCommands &device, const QString &script)
{
    if (!script.isEmpty()) {
        RequestReply *reply = RequestReply::For(QCoreApplication::instance(), QStringLiteral("the test line"));
        reply->answered = [script](const RequestOutcome &outcome) {
            if (outcome.kind() == RequestOutcome::Kind::NotSent && outcome.code() == DeviceCodes::NotRunningShow)
                platform::Ui::Current().Beep();
            else if (!outcome.ok())
                qCWarning(lcUi).noquote() << "the test line" << script << DescribeOutcome(outcome)
                                          << outcome.page().left(200);
        };
        device.TestKelscript(script, reply);
    }
    return device.Status().HasActiveWindow();
}
