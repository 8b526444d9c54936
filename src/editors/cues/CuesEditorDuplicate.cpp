// Duplicating: the selected record's file copied on the device under a number the user confirms.
#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "editors/cues/CuesEditorPanel.h"
#include "model/Resource.h"
#include "panels/DuplicateWindow.h"
#include "panels/QVResourceListBox.h"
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
    QVResourceListBox *list = ObjectList();
    if (touched())
        DoApply(list->selectedRow());
    const QVResourceListRowDataPtr data = list->rowData(list->selectedRow());
    if (!data)
        return;
    const int64_t step = mCueIdiom ? 100 : 1;
    const int64_t highest = list->HighestID(QString());
    const int64_t proposed = (highest < 0 ? 1 : highest / step + 1) * step;

    DuplicateWindow *dialog = DuplicateWindow::Instance();
    dialog->objectName = mCueIdiom ? QStringLiteral("Cue") : QStringLiteral("Preset");
    dialog->idMultiplier = double(step);
    dialog->srcID = data->resID;
    dialog->dstID = proposed;
    connect(dialog, &DuplicateWindow::Duplicate, this,
            [this, dialog](qint64 source, qint64 copy) { DuplicateHandler(dialog, source, copy); });
    dialog->ShowSheet(window());
}

void CuesEditorPanel::DuplicateHandler(DuplicateWindow *dialog, int64_t sourceNumber, int64_t newNumber)
{
    Q_UNUSED(dialog)
    QVResourceListBox *list = ObjectList();
    if (!list)
        return;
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
    // answered that store, so that it copies what the user applied.
    if (QObject *pending = mStoreUnderWay) {
        connect(pending, &QObject::destroyed, this,
                [this, from, to, sourceNumber, newNumber] { RequestCopy(from, to, sourceNumber, newNumber); });
        return;
    }
    RequestCopy(from, to, sourceNumber, newNumber);
}

void CuesEditorPanel::RequestCopy(const QString &from, const QString &to, int64_t sourceNumber, int64_t newNumber)
{
    ShowFileCopy *files = host();
    if (!files || !files->RequestCopyFile(from, to, this, QVariant::fromValue(qint64(newNumber))))
        DeferredNotice::TellFailure(this,
                                    RecordName(sourceNumber) + QStringLiteral(" could not be copied to ") +
                                        RecordName(newNumber) + u'.',
                                    DeviceCodes::NotStarted);
}
