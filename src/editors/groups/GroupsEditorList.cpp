// The group list's last column, the live column and the device's status reports.
#include <QColor>
#include <algorithm>

#include "controls/GraphicsExtensions.h"
#include "core/Logging.h"
#include "core/StringConversions.h"
#include "core/StringExtensions.h"
#include "editors/groups/GroupsEditorPanel.h"
#include "model/GroupResource.h"
#include "panels/DeviceCommand.h"
#include "panels/QVResourceListBox.h"
#include "platform/Graphics.h"
#include "platform/Ui.h"

namespace {

// The device's change counter of the groups folder among its status counters.
constexpr int kGroupSeedIndex = 2;

} // namespace

QString GroupsEditorPanel::DetailText(const std::shared_ptr<Resource> &res) const
{
    const auto group = RecordOf(res);
    return group ? StringConversions::GroupString(group->mask(), 1) : QString();
}

bool GroupsEditorPanel::PaintDetail(platform::Graphics &g, int row, int x, int y)
{
    const QString text = ObjectList->Cell(row, 3);
    g.SetTextSize(10);
    ObjectList->SetCellHelpTag(row, 3, text);
    NumberedListColumns::SetRowStateColour(g, ObjectList->rowData(row));
    g.DrawText(GraphicsExtensions::Truncate(text, g, std::max(0, g.Width() - x - 4)), x, y);
    return true;
}

void GroupsEditorPanel::DoSelectGroupInRow(int row, int64_t playback)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    if (!record) {
        platform::Ui::Current().Beep();
        return;
    }
    QString command;
    if (playback >= 1)
        command = QStringLiteral("P%1 ").arg(playback);
    command += QStringLiteral("U%1").arg(record->resID);
    DeviceCommand::Send(deviceCommands(), command,
                        {window(), QStringLiteral("Group %1 could not be selected on the device.").arg(record->resID),
                         {QStringLiteral("Group %1").arg(record->resID), QStringLiteral("selected on the device")}},
                        0);
}

void GroupsEditorPanel::SystemStatusChanged(SystemStatus status, bool isActive)
{
    if (isActive) {
        const int64_t seed = status.resChangeSeed(kGroupSeedIndex);
        if (seed != mLastGroupSeed) {
            if (mLastGroupSeed != -1)
                ObjectList->RefreshListing(-1);
            mLastGroupSeed = seed;
        }
    }
    NumberedRecordPage::SystemStatusChanged(status, isActive);
}
