#include "editors/cues/CueDuplicator.h"

#include <QPointer>
#include <utility>

#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "model/Resource.h"
#include "panels/FileOnDevice.h"
#include "panels/HostInterfaces.h"
#include "panels/QVEditorPanel.h"
#include "panels/QVResourceListBox.h"
#include "support/DeferredNotice.h"

CueDuplicator::CueDuplicator(QVEditorPanel *page, QVResourceListBox *list, bool cueIdiom, CueStackChanges &changes,
                             Hooks hooks)
    : mPage(page), mList(list), mCueIdiom(cueIdiom), mChanges(changes), mHooks(std::move(hooks))
{
}

QString CueDuplicator::FileName(int64_t number) const
{
    // Always with a point, whatever the user's decimal separator: the device names files so.
    if (mCueIdiom)
        return QStringLiteral("%1.%2").arg(number / 100).arg(number % 100, 2, 10, QChar(u'0'));
    return QString::number(number);
}

void CueDuplicator::Duplicate(int64_t sourceNumber, int64_t newNumber)
{
    // Only a number the list shows is asked about: another file the device holds under it stays.
    const OnExisting onExisting =
        mList->RowWithID(newNumber, QString(), 0) >= 0 ? OnExisting::Replace : OnExisting::Refuse;
    if (!mList->VerifyResourceCopy(newNumber, mHooks.name(sourceNumber), mHooks.name(newNumber), QString()))
        return;
    const QVResourceListRowDataPtr data = mList->rowData(mList->RowWithID(sourceNumber, QString(), 0));
    if (!data || !data->res)
        return;

    // Folder and extension of the source's own record: it may not have been read, and so not shown.
    const QString sourcePath = data->res->Path();
    const QString folder = StringExtensions::PathDir(sourcePath);
    const QString extension = StringExtensions::PathExtension(sourcePath);
    const QString dot = extension.isEmpty() ? QString() : QStringLiteral(".") + extension;
    const QString from = folder + FileName(sourceNumber) + dot;
    const QString to = folder + FileName(newNumber) + dot;

    // Edits applied as the dialog opened are on their way: the copy follows once the device has
    // answered that store, so that it copies what the user applied. A move of the stack's folder
    // waits for the copy from now on.
    QPointer<CueDuplicator> self(this);
    mChanges.AfterStores([self, from, to, onExisting, sourceNumber, newNumber, change = mChanges.Begin()] {
        if (self)
            self->RequestCopy(from, to, onExisting, sourceNumber, newNumber, change);
    });
}

void CueDuplicator::RequestCopy(const QString &from, const QString &to, OnExisting onExisting, int64_t sourceNumber,
                                int64_t newNumber, const CueStackChanges::Token &change)
{
    const QString failure =
        mHooks.name(sourceNumber) + QStringLiteral(" could not be copied to ") + mHooks.name(newNumber) + u'.';
    if (onExisting == OnExisting::Replace) {
        SendCopy(from, to, onExisting, newNumber, failure, change);
        return;
    }
    // A number the list did not show: the copy goes only once the device has said that nothing is there.
    FileOnDevice::Read(this, mPage->showFiles(), to,
                       [this, from, to, newNumber, failure, change](const RequestOutcome &outcome, const QByteArray &) {
                           if (FileOnDevice::Absent(outcome))
                               SendCopy(from, to, OnExisting::Refuse, newNumber, failure, change);
                           else
                               DeferredNotice::TellFailure(
                                   mPage, failure,
                                   outcome.ok() ? RequestOutcome::NotSent(DeviceCodes::NumberTaken) : outcome);
                       });
}

void CueDuplicator::SendCopy(const QString &from, const QString &to, OnExisting onExisting, int64_t newNumber,
                             const QString &failure, const CueStackChanges::Token &change)
{
    auto *reply = RequestReply::ForChange(this, QStringLiteral("the copy of ") + from, DeviceCodes::Ack::Copied);
    reply->acknowledged = [this, newNumber, change](const QString &) { mHooks.copied(newNumber); };
    reply->failed = [this, failure, change](const RequestOutcome &outcome, const QString &) {
        DeferredNotice::TellFailure(mPage, failure, outcome);
    };
    ShowFileCopy *files = mPage->showFileCopy();
    if (files)
        files->RequestCopyFile(from, to, onExisting, reply);
    else
        reply->NotSent(from + u',' + to);
}
