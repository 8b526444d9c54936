// The Variables page's live values: the Current Value column, shown while the page's window edits the
// show the device runs, and the poll that fills it.
#include <QHash>
#include <algorithm>

#include "base/Text.h"
#include "controls/SuperListBox.h"
#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/DeviceCommands.h"
#include "device/DeviceRequestQueue.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/VariableValues.h"
#include "editors/variables/VariablesEditorPanel.h"

namespace {

QString VariableNameKey(const QString &name)
{
    return name.toCaseFolded();
}

} // namespace

bool VariablesEditorPanel::LiveColumnVisible() const
{
    const QStringList widths = List->ColumnWidths().split(u',');
    return widths.size() > kCurrentColumn && widths.at(kCurrentColumn).trimmed() == QLatin1String("*");
}

void VariablesEditorPanel::ShowLiveColumn(bool visible)
{
    if (visible == LiveColumnVisible())
        return;
    QStringList widths = List->ColumnWidths().split(u',');
    while (widths.size() <= kCurrentColumn)
        widths.append(QStringLiteral("*"));
    for (QString &width : widths)
        width = width.trimmed();
    if (visible) {
        widths[kCurrentColumn] = QStringLiteral("*");
        mPoller.Restart();
    } else {
        widths[kCurrentColumn] = QStringLiteral("0");
        for (int row = List->ListCount() - 1; row >= 0; --row) {
            // The row being edited becomes the user's when its edit ends.
            if (List->RowTag(row).toInt() != kLiveOnlyRow || row == mEditingRow)
                continue;
            List->RemoveRow(row);
            if (row < mEditingRow)
                --mEditingRow;
        }
        mLastRow = std::min(mLastRow, std::max(0, List->ListCount() - 1));
    }
    List->SetColumnWidths(widths.join(QStringLiteral(", ")));
}

void VariablesEditorPanel::SystemStatusChanged(SystemStatus status, bool isActive)
{
    ShowLiveColumn(isActive);
    if (!isActive)
        return;
    // Another client may have changed the file: edits the page holds go over what it holds now. The
    // first report after the activation only sets the counter.
    const int seed = status.resChangeSeed(kVariableSeedIndex);
    if (mLastVariableSeed != -1 && seed != mLastVariableSeed && HasPendingEdits())
        ReadAgain();
    mLastVariableSeed = seed;
}

void VariablesEditorPanel::StartPolling()
{
    mPoller.Restart();
}

void VariablesEditorPanel::StopPolling()
{
    mPoller.Stop();
    if (!mPollReply)
        return;
    if (DeviceRequestQueue *observed = mObserved.deviceRequests(); observed && observed != deviceRequests())
        observed->DequeueRequestsOf(mPollReply);
    mPollReply->Withdraw(deviceRequests());
}

bool VariablesEditorPanel::SendPoll()
{
    DeviceCommands *device = deviceCommands();
    if (!device)
        return false;
    auto *reply = RequestReply::ForAnswer(this, QStringLiteral("the poll of the variables"));
    reply->answered = [this](const RequestOutcome &outcome) { TakeVariables(outcome); };
    mPollReply = reply;
    device->RequestVariables(reply);
    return true;
}

void VariablesEditorPanel::TakeVariables(const RequestOutcome &outcome)
{
    if (mClosed || !LiveColumnVisible()) {
        mPoller.ReplyIgnored();
        return;
    }
    if (!outcome.ok()) {
        const qint64 errorCode = outcome.code();
        mPollErrors.Failed(errorCode,
                           QStringLiteral("Received error %1 in VariablesEditorPanel HTTP_ReceiveResponse").arg(errorCode));
        mPoller.ReplyFailed(outcome);
        return;
    }
    mPollErrors.Succeeded();
    PopulateLiveValues(outcome.page());
    mPoller.ReplyArrived(true);
}

int VariablesEditorPanel::RowForVariable(const QString &name) const
{
    for (int row = 0; row < List->ListCount(); ++row)
        if (platform::SameText(List->Cell(row, kNameColumn), name))
            return row;
    return -1;
}

void VariablesEditorPanel::PopulateLiveValues(const QByteArray &content)
{
    // A value landing in a cell being typed into would be lost, or overwrite what is typed.
    if (mEditingRow >= 0 || List->IsEditing())
        return;
    QHash<QString, int> rows;
    rows.reserve(List->ListCount());
    for (int row = 0; row < List->ListCount(); ++row)
        List->SetCellTag(row, kCurrentColumn, kNoneMarker);
    // Of two rows with one name the first takes the value, as RowForVariable finds it.
    for (int row = List->ListCount() - 1; row >= 0; --row)
        rows.insert(VariableNameKey(List->Cell(row, kNameColumn)), row);
    for (const VariableValues::Entry &entry : VariableValues::Read(content)) {
        const QString &name = entry.name;
        const QString &value = entry.value;
        const QString key = VariableNameKey(name);
        auto found = rows.constFind(key);
        int row;
        if (found == rows.constEnd()) {
            List->AddRow(QStringList{name, QString(), value, QString()});
            row = List->LastIndex();
            List->SetRowTag(row, kLiveOnlyRow);
            List->SetCellTag(row, kDefaultColumn, kNoneMarker);
            rows.insert(key, row);
        } else {
            row = *found;
            List->SetCell(row, kCurrentColumn, value);
            List->SetCellTag(row, kCurrentColumn, 0);
            List->InvalidateCell(row, kDefaultColumn);
            List->InvalidateCell(row, kCurrentColumn);
        }
        List->SetCellTag(row, kNameColumn, name);
    }
    List->SortWithNoUpdates();
}
