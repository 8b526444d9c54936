#include "panels/ObjectStore.h"

#include <QCoreApplication>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/DeviceCommands.h"
#include "device/DeviceErrorText.h"
#include "device/DeviceStatus.h"
#include "device/QVHTTPListener.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"
#include "device/TransportCodes.h"
#include "model/Resource.h"
#include "support/DeferredNotice.h"

namespace {

// Waits for the device's answer to one reload command; deletes itself once it has it.
class ReloadCommand : public QObject, public RequestOutcomeListener {
public:
    ReloadCommand(const QString &command, QObject *context)
        : QObject(context ? context : QCoreApplication::instance()), mCommand(command)
    {
    }

    const QString &command() const { return mCommand; }
    bool answered() const { return mAnswered; }

    QString Failure() const
    {
        return QStringLiteral("The device could not be told to take up the change (\"%1\").").arg(mCommand);
    }

    void HTTP_Complete(const RequestOutcome &outcome, qint64, const QVariant &) override
    {
        if (mAnswered)
            return;
        mAnswered = true;
        if (!outcome.ok()) {
            if (!outcome.page().isEmpty())
                qCWarning(lcUi).noquote() << mCommand << "answered:" << QString::fromUtf8(outcome.page().left(200));
            const QString unsure = ChangeFailureText(
                outcome, Failure(),
                {QStringLiteral("The change"), QStringLiteral("taken up (\"%1\")").arg(mCommand)});
            DeferredNotice::TellFailure(parent(), unsure, outcome);
        }
        deleteLater();
    }

private:
    QString mCommand;
    bool mAnswered = false;
};

} // namespace

void SendReload(DeviceCommands *device, const QString &command, QObject *context)
{
    if (!device || device->Status().IsOffline())
        return;
    device->SendKelscript(command, new ReloadCommand(command, context), {}, -1);
}

QStringList ReloadsUnderWay(const QObject *context)
{
    QStringList commands;
    if (!context)
        return commands;
    for (QObject *child : context->children())
        if (const auto *reload = dynamic_cast<const ReloadCommand *>(child); reload && !reload->answered())
            commands << reload->command();
    return commands;
}

ObjectStore::ObjectStore(ShowFileRequests *requests, const QString &what, QObject *panel)
    : QObject(dynamic_cast<QObject *>(requests) ? dynamic_cast<QObject *>(requests) : panel), mWhat(what),
      mPanel(panel)
{
    mRequests.Set(requests);
}

ObjectStore::~ObjectStore() = default;

void ObjectStore::ReloadWith(DeviceCommands *device, const QString &command)
{
    mReloadDevice = device;
    mReloadCommand = command;
}

void ObjectStore::Begin()
{
    if (const QVResourceListRowDataPtr record = mRecord.lock()) {
        record->unstored = true;
        ++record->storing;
    }
}

void ObjectStore::StoreResource(const std::shared_ptr<Resource> &res)
{
    mResource = res;
    Begin();
    if (ShowFileRequests *requests = mRequests.Get())
        requests->RequestStoreResource(res, this, QVariant());
    else
        FailFileRequestLater(this, RequestOutcome::NotSent(DeviceCodes::DeviceGone), res->Path(), QVariant());
}

void ObjectStore::StoreFile(const QString &path, const QByteArray &data)
{
    Begin();
    if (ShowFileRequests *requests = mRequests.Get())
        requests->RequestStoreFile(path, data, this, QVariant());
    else
        FailFileRequestLater(this, RequestOutcome::NotSent(DeviceCodes::DeviceGone), path, QVariant());
}

void ObjectStore::FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &)
{
    if (ackType != DeviceCodes::Ack::Stored) {
        // No store answers so: it ends as one whose answer could not be understood.
        qCWarning(lcUi) << "unexpected acknowledgement" << ackType << "of" << path << "for a store";
        Fail(TransportCodes::MalformedReply);
        return;
    }
    Succeed();
}

void ObjectStore::FILE_ReceiveStoredOldFileKept(const QString &, const QString &oldPath, qint64 errorCode,
                                                const QVariant &)
{
    // The store itself went through; the folder now lists the object under both numbers.
    DeferredNotice::TellFailure(parent(),
                                QStringLiteral("%1 was stored under its new number, but its old file \"%2\" could "
                                               "not be deleted: it is listed under both numbers.")
                                    .arg(mWhat, oldPath),
                                errorCode);
    mOldFileKept = true;
    Succeed();
}

void ObjectStore::FILE_ReceiveError(qint64 errorCode, const QString &, const QVariant &)
{
    Fail(errorCode);
}

void ObjectStore::FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &, qint64, bool, const QVariant &)
{
    qCWarning(lcUi) << "unexpected listing entry" << path << "for a store";
    Fail(TransportCodes::MalformedReply);
}

void ObjectStore::FILE_ReceiveObjectData(const QVariant &, const QVariant &)
{
    qCWarning(lcUi) << "unexpected object for a store";
    Fail(TransportCodes::MalformedReply);
}

void ObjectStore::Succeed()
{
    if (mDone)
        return;
    mDone = true;
    if (const QVResourceListRowDataPtr record = mRecord.lock()) {
        // A later store of the same row still under way keeps it unstored.
        if (--record->storing == 0)
            record->unstored = false;
        // The file is there now, whatever a listing read before the store ended says.
        record->visited = true;
        if (mResource) {
            record->resCopy = mResource->Clone();
            // The device now holds the row's own object: there is nothing to read back. A load
            // skipped while the store was under way would otherwise leave the row waiting for ever.
            if (record->res == mResource)
                record->dirty = false;
        }
    }
    if (followUp)
        followUp();
    if (!mReloadCommand.isEmpty())
        SendReload(mReloadDevice.Get(), mReloadCommand, parent());
    if (mPanel && stored)
        stored();
    emit Ended();
    deleteLater();
}

void ObjectStore::Fail(qint64 errorCode)
{
    if (mDone)
        return;
    mDone = true;
    // The row keeps its unstored mark: its object is what the user made, not what the device holds.
    if (const QVResourceListRowDataPtr record = mRecord.lock())
        --record->storing;
    // A store the card never answered may have been written all the same.
    const QString told = ChangeFailureText(RequestOutcome::FromCode({}, errorCode),
                                           QStringLiteral("%1 could not be stored.").arg(mWhat),
                                           {mWhat, QStringLiteral("stored")});
    DeferredNotice::TellFailure(parent(), told, errorCode);
    if (followUpOnFailure)
        followUpOnFailure(errorCode);
    if (mPanel && failed)
        failed(errorCode);
    emit Ended();
    deleteLater();
}
