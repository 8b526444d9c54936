// Duplicating: the selected record's file copied on the device under a number the user confirms.
#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "editors/cues/CuesEditorPanel.h"
#include "device/RequestOutcome.h"
#include "model/Resource.h"
#include "panels/FileOnDevice.h"
#include "panels/QVResourceListBox.h"
#include "panels/RecordListController.h"
#include "device/RequestReply.h"
#include "support/DeferredNotice.h"

QString CuesEditorPanel::RecordFileName(int64_t id) const
{
    // Always with a point, whatever the user's decimal separator: the device names files so.
    if (mCueIdiom)
        return QStringLiteral("%1.%2").arg(id / 100).arg(id % 100, 2, 10, QChar(u'0'));
    return QString::number(id);
}

void CuesEditorPanel::DuplicateShowDialog()
{
    // The device copies the file itself: the row need not have been read.
    mRecords->ShowDuplicateDialog(mCueIdiom ? QStringLiteral("Cue") : QStringLiteral("Preset"), mCueIdiom ? 100 : 1,
                                  false, [this](int64_t source, int64_t copy) { DuplicateHandler(nullptr, source, copy); });
}

void CuesEditorPanel::DuplicateHandler(DuplicateWindow *dialog, int64_t sourceNumber, int64_t newNumber)
{
    Q_UNUSED(dialog)
    QVResourceListBox *list = ObjectList();
    if (!list)
        return;
    // Only a number the list shows is asked about: another file the device holds under it stays.
    const OnExisting onExisting =
        list->RowWithID(newNumber, QString(), 0) >= 0 ? OnExisting::Replace : OnExisting::Refuse;
    if (!list->VerifyResourceCopy(newNumber, RecordName(sourceNumber), RecordName(newNumber), QString()))
        return;
    const QVResourceListRowDataPtr data = list->rowData(list->RowWithID(sourceNumber, QString(), 0));
    if (!data || !data->res)
        return;

    // Folder and extension of the source's own record: it may not have been read, and so not shown.
    const QString sourcePath = data->res->Path();
    const QString folder = StringExtensions::PathDir(sourcePath);
    const QString extension = StringExtensions::PathExtension(sourcePath);
    const QString dot = extension.isEmpty() ? QString() : QStringLiteral(".") + extension;
    const QString from = folder + RecordFileName(sourceNumber) + dot;
    const QString to = folder + RecordFileName(newNumber) + dot;

    // Edits applied as the dialog opened are on their way: the copy follows once the device has
    // answered that store, so that it copies what the user applied. A move of the stack's folder
    // waits for the copy from now on.
    AfterStoresUnderWay([this, from, to, onExisting, sourceNumber, newNumber, change = BeginChange()] {
        RequestCopy(from, to, onExisting, sourceNumber, newNumber, change);
    });
}

void CuesEditorPanel::RequestCopy(const QString &from, const QString &to, OnExisting onExisting, int64_t sourceNumber,
                                  int64_t newNumber, const ChangeUnderWay &change)
{
    const QString failure =
        RecordName(sourceNumber) + QStringLiteral(" could not be copied to ") + RecordName(newNumber) + u'.';
    if (onExisting == OnExisting::Replace) {
        SendCopy(from, to, onExisting, newNumber, failure, change);
        return;
    }
    // A number the list did not show: the copy goes only once the device has said that nothing is there.
    FileOnDevice::Read(this, showFiles(), to, [this, from, to, newNumber, failure, change](const RequestOutcome &outcome,
                                                                                     const QByteArray &) {
        if (FileOnDevice::Absent(outcome))
            SendCopy(from, to, OnExisting::Refuse, newNumber, failure, change);
        else
            DeferredNotice::TellFailure(this, failure, outcome.ok() ? RequestOutcome::NotSent(DeviceCodes::NumberTaken) : outcome);
    });
}

void CuesEditorPanel::SendCopy(const QString &from, const QString &to, OnExisting onExisting, int64_t newNumber,
                               const QString &failure, const ChangeUnderWay &change)
{
    auto *reply = RequestReply::For(this, QStringLiteral("the copy of ") + from, DeviceCodes::Ack::Copied);
    reply->acknowledged = [this, newNumber, change](const QString &) { RecordCopied(newNumber); };
    reply->failed = [this, failure, change](const RequestOutcome &outcome, const QString &) {
        DeferredNotice::TellFailure(this, failure, outcome);
    };
    ShowFileCopy *files = showFileCopy();
    if (files)
        files->RequestCopyFile(from, to, onExisting, reply, QVariant());
    else
        reply->NotSent(from + u',' + to);
}
