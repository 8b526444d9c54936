#include "panels/DeviceCommand.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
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
            to.SendKelscript(command, reply, usr);
        },
        failure);
}

void DeviceCommand::Send(DeviceCommands *device, const QString &command, const Failure &failure, Ended ended)
{
    Request(
        device,
        [command](DeviceCommands &to, RequestReply *reply) { to.SendKelscript(command, reply); },
        failure, std::move(ended));
}

void DeviceCommand::ShowStationColor(DeviceCommands *device, qint64 station, qint64 button, const QString &key,
                                     uint32_t colour, const Failure &failure)
{
    Preview(
        device,
        [=](DeviceCommands &to, RequestReply *reply) {
            to.RequestSetStationColor(station, button, key, colour, reply);
        },
        failure);
}

namespace {

// Tells a request's failure as DeviceCommand::Request does, over the failure's window.
void TellCommandFailure(const QPointer<QObject> &window, const DeviceCommand::Failure &failure,
                        const RequestOutcome &outcome)
{
    qCWarning(lcUi).noquote() << failure.message << DescribeOutcome(outcome) << outcome.page().left(200);
    DeferredNotice::TellFailure(window, ChangeFailureText(outcome, failure.message, failure.unsure), outcome);
}

// A script as a message names it: its first line, cut short when long.
QString ScriptShown(const QString &script)
{
    constexpr qsizetype kLongest = 60;
    QString line = script.section(u'\n', 0, 0).trimmed();
    const bool cut = line.size() > kLongest || line.size() < script.trimmed().size();
    if (line.size() > kLongest)
        line = line.left(kLongest).trimmed();
    return u'"' + line + (cut ? QStringLiteral("…\"") : QStringLiteral("\""));
}

} // namespace

void DeviceCommand::Request(DeviceCommands *device, Issue issue, const Failure &failure, Ended ended)
{
    // Owned by the device: a command waiting for a connection outlives the page that asked for it.
    Follow(dynamic_cast<QObject *>(device), device, std::move(issue), failure, std::move(ended));
}

void DeviceCommand::Preview(DeviceCommands *device, Issue issue, const Failure &failure)
{
    // Owned by its window: the device's check for a closed asker then sees it.
    Follow(failure.window ? failure.window : dynamic_cast<QObject *>(device), device, std::move(issue), failure, {},
           true);
}

namespace {

// Where a window keeps the failures of previews told in it (their sentences).
constexpr char kPreviewFailureTold[] = "brevantPreviewFailureTold";

QObject *TopOf(QObject *where)
{
    if (auto *widget = qobject_cast<QWidget *>(where))
        return widget->window();
    return where;
}

} // namespace

void DeviceCommand::Follow(QObject *owner, DeviceCommands *device, Issue issue, const Failure &failure, Ended ended,
                           bool preview)
{
    RequestReply *reply = RequestReply::ForAnswer(owner ? owner : QCoreApplication::instance(), failure.message);
    reply->answered = [window = QPointer<QObject>(failure.window), failure, ended = std::move(ended),
                       offline = !device || device->Status().IsOffline(), preview](const RequestOutcome &outcome) {
        QObject *top = preview && window ? TopOf(window) : nullptr;
        if (offline) {
            // Nothing to tell: an offline project has no device to run it.
            qCInfo(lcUi).noquote() << "not sent, there is no device to run it:" << failure.message;
        } else if (outcome.notSentFor(DeviceCodes::Superseded)) {
            // A later value of the same setting went in its place: nothing was lost.
            qCInfo(lcUi).noquote() << "a later value went in place of:" << failure.message;
        } else if (outcome.ok()) {
            if (top) {
                QStringList told = top->property(kPreviewFailureTold).toStringList();
                told.removeAll(failure.message);
                top->setProperty(kPreviewFailureTold, told);
            }
        } else if (top && top->property(kPreviewFailureTold).toStringList().contains(failure.message)) {
            qCInfo(lcUi).noquote() << "told already in this window:" << failure.message << DescribeOutcome(outcome);
        } else {
            if (top)
                top->setProperty(kPreviewFailureTold, top->property(kPreviewFailureTold).toStringList() << failure.message);
            TellCommandFailure(window, failure, outcome);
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

bool DeviceCommand::TestScript(DeviceCommands &device, const QString &script, QObject *window)
{
    if (!script.isEmpty()) {
        const QString shown = ScriptShown(script);
        const Failure failure(window, QStringLiteral("The script %1 was not run.").arg(shown),
                              {QStringLiteral("The script %1").arg(shown), QStringLiteral("run")});
        QObject *owner = dynamic_cast<QObject *>(&device);
        RequestReply *reply = RequestReply::ForAnswer(owner ? owner : QCoreApplication::instance(), failure.message);
        reply->answered = [window = QPointer<QObject>(window), failure](const RequestOutcome &outcome) {
            // Declined because no window edits the running show: the test was not there to give.
            if (outcome.notSentFor(DeviceCodes::NotRunningShow))
                platform::Ui::Current().Beep();
            else if (!outcome.ok())
                TellCommandFailure(window, failure, outcome);
        };
        device.TestKelscript(script, reply);
    }
    return device.Status().HasActiveWindow();
}
