// The group list's cells, its caption, the live column and the device's status reports.
#include <QColor>
#include <algorithm>
#include <QPolygonF>

#include "controls/ListControlFillerBar.h"
#include "core/GraphicsExtensions.h"
#include "core/Logging.h"
#include "core/Polygons.h"
#include "core/StringConversions.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "editors/groups/GroupPropertiesPanel.h"
#include "editors/groups/GroupsEditorPanel.h"
#include "model/GroupResource.h"
#include "panels/QVResourceListBox.h"
#include "platform/Graphics.h"
#include "platform/Numbers.h"
#include "platform/ProgressWheel.h"
#include "platform/Ui.h"

namespace {

// The device's change counter of the groups folder among its status counters.
constexpr int kGroupSeedIndex = 2;

// Light grey while the group is read, orange when the file holds no group, else the list's colour.
void SetGroupCellColour(platform::Graphics &g, const QVResourceListRowDataPtr &record)
{
    if (record && record->loading)
        g.SetDrawingColor(QColor(0xBB, 0xBB, 0xBB));
    else if (record && record->res && !record->res->valid)
        g.SetDrawingColor(QColor(0xFF, 0x80, 0x00));
}

} // namespace

bool GroupsEditorPanel::mLiveColumnVisible() const
{
    return !ObjectList->ColumnWidths().startsWith(u'0');
}

void GroupsEditorPanel::ObjectList_DirectoryUpdated()
{
    // A listing that left nothing selected finds the group in the pane again, whatever its number.
    if (ObjectList->selectedRow() < 0 && propertiesPanel && propertiesPanel->mGroup && !mViewPath.isEmpty()) {
        int shown = ObjectList->RowWithResource(propertiesPanel->mGroup);
        if (shown < 0)
            shown = ObjectList->RowWithID(propertiesPanel->mGroup->resID, {}, 0);
        if (shown >= 0)
            ObjectList->setSelectedRow(shown);
    }
    LoadNextGroup();
    UpdateListCaption();
}

void GroupsEditorPanel::ObjectList_Loading(bool loading)
{
    LoadIndicator->setVisible(loading);
}

QString GroupsEditorPanel::ObjectList_GetCellText(const std::shared_ptr<Resource> &res, int64_t column) const
{
    const auto group = std::dynamic_pointer_cast<GroupResource>(res);
    if (!group)
        return {};
    // Leading zeros make the text order of the column the order of the numbers.
    if (column == 1)
        return QStringLiteral("%1").arg(group->resID, 8, 10, QLatin1Char('0')) + u'/' +
               QString::number(group->newResID);
    if (!group->valid)
        return {};
    if (column == 2)
        return group->name;
    if (column == 3)
        return StringConversions::GroupString(group->mask(), 1);
    return {};
}

bool GroupsEditorPanel::ObjectList_CellBackgroundPaint(platform::Graphics &g, int row, int column)
{
    if (column != 0 || row >= ObjectList->ListCount())
        return false;
    g.SetDrawingColor(QColor(0x33, 0x33, 0x33));
    g.FillRect(0, 0, g.Width(), g.Height());
    return true;
}

bool GroupsEditorPanel::ObjectList_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y)
{
    switch (column) {
    case 0:
        if (row != ObjectList->hoverRow) {
            g.SetDrawingColor(QColor(0x44, 0x44, 0x44));
            GraphicsExtensions::FillCenteredCircle(g, 11, 8, 2);
        } else {
            QColor colour(0xDD, 0xDD, 0xDD);
            if (ObjectList->hoverInButton)
                colour = QColor::fromHsv(colour.hsvHue(), colour.hsvSaturation(), colour.value() / 2);
            g.SetDrawingColor(colour);
            g.FillPolygon(QPolygonF(Polygons::PlaybackTriangle(11, 8)));
        }
        return true;
    case 1: {
        const QString text = ObjectList->Cell(row, 1);
        const qsizetype slash = text.indexOf(u'/');
        const int64_t number = platform::LeadingInteger(text.left(slash));
        const int64_t pending = slash >= 0 ? platform::LeadingInteger(text.mid(slash + 1)) : -1;
        SetGroupCellColour(g, ObjectList->rowData(row));
        g.DrawText(pending == -1 ? QString::number(number) : u'(' + QString::number(pending) + u')', x, y);
        return true;
    }
    case 3: {
        const QString text = ObjectList->Cell(row, 3);
        g.SetTextSize(10);
        ObjectList->SetCellHelpTag(row, 3, text);
        SetGroupCellColour(g, ObjectList->rowData(row));
        g.DrawText(StringExtensions::Truncate(text, g, std::max(0, g.Width() - x - 4)), x, y);
        return true;
    }
    default:
        return false;
    }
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
    Brevant *device = brevant();
    // Nothing waits for the answer; a device that cannot be reached simply does not select it.
    if (!device || !device->SendKelscript(command, nullptr, QVariant(), 0))
        qCInfo(lcUi) << "the group was not selected on the device:" << command;
}

void GroupsEditorPanel::SystemStatusChanged(Brevant::SystemStatus status, bool isActive)
{
    if (isActive) {
        const int64_t seed = status.resChangeSeed(kGroupSeedIndex);
        if (seed != mLastGroupSeed) {
            if (mLastGroupSeed != -1)
                ObjectList->RefreshListing(-1);
            mLastGroupSeed = seed;
        }
    }
    ShowLiveColumn(isActive);
}

void GroupsEditorPanel::ShowLiveColumn(bool visible)
{
    if (visible == mLiveColumnVisible())
        return;
    QStringList widths = ObjectList->ColumnWidths().split(u',');
    if (visible) {
        widths[0] = mLiveColumnWidth;
    } else {
        mLiveColumnWidth = widths[0];
        widths[0] = QStringLiteral("0");
    }
    ObjectList->SetColumnWidths(widths.join(u','));
}

void GroupsEditorPanel::UpdateListCaption()
{
    const int count = ObjectList->ListCount();
    if (count == 0)
        ListCaption->Text(QStringLiteral("No Groups (Click \"+\" to add a new Group)"));
    else if (count == 1)
        ListCaption->Text(QStringLiteral("1 group"));
    else
        ListCaption->Text(QStringLiteral("%1 groups").arg(count));
}
