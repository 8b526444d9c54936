#include "base/Numbers.h"
#include "controls/GraphicsExtensions.h"
#include "core/Logging.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/StationsPictures.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "model/OutputResource.h"
#include "model/PageResource.h"
#include "model/PortResource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/ObjectStore.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/RecordRowStates.h"
#include "panels/ResourceBundle.h"
#include "platform/Graphics.h"
#include "platform/MenuModel.h"
#include "platform/Pictures.h"
#include "platform/Ui.h"

// The navigation list: the texts, icons and painting of its rows, what choosing a row shows, and
// the Edit menu while it has the focus.

namespace {

// Where the icon stands in its cell, and how far it pushes the text.
constexpr int kNavigationIconLeft = 4;
constexpr int kNavigationIconTop = 2;
constexpr int kNavigationIconShift = 26;

} // namespace

QString StationsEditorPanel::NavigationList_GetCellText(const std::shared_ptr<Resource> &res, int64_t) const
{
    if (!res)
        return {};
    const QString key = QStringLiteral("%1").arg(res->resID, 4, 10, QLatin1Char('0')) + u'/' +
                        QString::number(res->newResID) + QStringLiteral(": ");
    if (!res->valid) {
        // A row read already whose file held no record of its kind waits for nothing, nor does a
        // place found to have no file: it is empty until it is given one.
        const int row = mNavigationList->RowWithResource(res);
        const QVResourceListRowDataPtr record = row >= 0 ? mNavigationList->rowData(row) : nullptr;
        if (record && record->withoutFile && !record->resCopy)
            return key + QStringLiteral("#EMPTY");
        const bool read = record && record->resCopy && !record->dirty && !record->loading && !record->unstored &&
                          !IsUnsaved(res);
        return key + (read ? QStringLiteral("#UNREADABLE") : QStringLiteral("#LOADING"));
    }
    // A blank of its kind, as "+" stores a new page's buttons, is as empty as a place without a file.
    if (res->IsEmpty() || res->StringValue() == BlankPlace(*res)->StringValue())
        return key + QStringLiteral("#EMPTY");
    if (const auto *trigger = dynamic_cast<const TriggerResource *>(res.get()))
        return key + trigger->name;
    if (const auto *output = dynamic_cast<const OutputResource *>(res.get()))
        return key + output->name;
    if (const auto *port = dynamic_cast<const PortResource *>(res.get()))
        return key + port->name;
    return {};
}

void StationsEditorPanel::NavigationList_CellIconPaint(platform::Graphics &g, int row, int column, int &x, int)
{
    int section = -1;
    int item = -1;
    mNavigationList->GetSectionAndItemFromRow(row, section, item);
    if (item < 0)
        return;
    // By the row's own record: under an empty section the list's numbering gives a row the
    // section above it.
    const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
    const Resource *res = record ? record->res.get() : nullptr;
    QString name;
    if (const auto *trigger = dynamic_cast<const TriggerResource *>(res))
        name = trigger->resType == 0 ? QStringLiteral("Nav_Trigger_Button") : QStringLiteral("Nav_Trigger_Contact");
    else if (dynamic_cast<const OutputResource *>(res))
        name = QStringLiteral("Nav_Trigger_Output");
    else if (dynamic_cast<const PortResource *>(res))
        name = QStringLiteral("Nav_Trigger_Port");
    else if (section == mButtonsSection)
        name = QStringLiteral("Nav_Trigger_Button");
    else if (section == mContactsSection)
        name = QStringLiteral("Nav_Trigger_Contact");
    else if (section == mOutputsSection)
        name = QStringLiteral("Nav_Trigger_Output");
    else if (section == mPortsSection)
        name = QStringLiteral("Nav_Trigger_Port");
    else {
        const QString text = mNavigationList->Cell(row, column);
        if (text == QLatin1String("Station Settings"))
            name = QStringLiteral("Nav_Station_Settings");
        else if (text == QLatin1String("Page Settings"))
            name = QStringLiteral("Nav_Station_Page");
        else if (text == QLatin1String("Layout"))
            name = QStringLiteral("Nav_Station_Layout");
    }
    if (name.isEmpty())
        return;
    StationsPictures::Register();
    g.DrawPicture(platform::Pictures::Named(name), kNavigationIconLeft, kNavigationIconTop);
    x += kNavigationIconShift;
}

bool StationsEditorPanel::NavigationList_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y)
{
    const QString text = mNavigationList->Cell(row, column);
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return false;
    const QString key = text.left(colon);
    const QString rest = text.mid(colon);
    const QStringList fields = key.split(u'/');
    const int64_t id = platform::LeadingInteger(fields.value(0));
    const int64_t newID = fields.size() > 1 ? platform::LeadingInteger(fields.value(1)) : -1;
    const QString label = newID == -1 ? QString::number(id) : u'(' + QString::number(newID) + u')';
    // A row wider than the list ends in an ellipsis rather than being cut.
    const auto faint = [&](const QString &word) {
        GraphicsExtensions::PrintOrigin(g, x, y, g.Width() - x);
        GraphicsExtensions::Print(g, label + QStringLiteral(": "));
        g.SetDrawingColor(QColor(0xDD, 0xDD, 0xDD));
        GraphicsExtensions::PrintItalic(g, word);
    };
    if (rest.contains(QLatin1String("#EMPTY")))
        faint(QStringLiteral("Empty"));
    else if (rest.contains(QLatin1String("#LOADING")))
        faint(QStringLiteral("Loading"));
    else if (rest.contains(QLatin1String("#UNREADABLE")))
        faint(QStringLiteral("Unreadable"));
    else
        g.DrawText(GraphicsExtensions::Truncate(label + rest, g, g.Width() - x), x, y);
    return true;
}

void StationsEditorPanel::NavigationList_UserChanged()
{
    // What a station or page that has gone held is stored nowhere: it stays, an edit not stored.
    if (touched() && mLastRowData && mLastRowData->res && IsGone(mLastRowData->res->Path())) {
        // Kept in its row, the edit is no longer the pane's: what is chosen now shows its own.
        KeepGoneEdit(mLastRowData);
        touched(false);
    } else if (touched()) {
        if (mLayoutPanel) {
            // The layout is saved first; the chosen row opens once that is done.
            mLayoutPanel->DoApply();
            mReselectRowAfterLayoutSave = true;
            mMenuAfterLayoutSave = nullptr;
            return;
        }
        // What the device refused and the user was told of goes again only when changed or applied.
        if (!ObjectStore::RefusedAsIs(mLastRowData))
            DoApply(mLastRowData, false);
    }
    int section = -1;
    int item = -1;
    mNavigationList->GetSectionedSelection(section, item);
    if (section == -1 || item == -1) {
        PageClearFields();
        mLastRowData.reset();
        EnableResourceButtons();
        return;
    }
    if (section != 0) {
        const QVResourceListRowDataPtr record = mNavigationList->rowData(mNavigationList->selectedRow());
        if (!record || !record->res || record->loading)
            PageClearFields();
        else
            PageCopyToFields(QVariant::fromValue(record->res), false);
        // A record the device has not taken keeps its edits: an edit to apply, never read over.
        if (!ShowEditToApply(record) && record && record->res && !record->unstored) {
            // A place without a file is read too: another client may have given it one.
            if (!record->resCopy && !record->res->valid)
                record->dirty = true;
            ReadShownRecordAgain(record);
        }
    } else {
        const QString text = mNavigationList->Cell(mNavigationList->selectedRow(), 0);
        // A station or page the device has not taken, its edits refused or declined, shows them as
        // edits to apply, as a button does.
        if (text == QLatin1String("Station Settings")) {
            PageCopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(CurrentStation())), false);
            ShowEditToApply(mStationMenu->SelectedRowData());
            ReadShownRecordAgain(mStationMenu->SelectedRowData());
        } else if (text == QLatin1String("Page Settings")) {
            PageCopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(CurrentPage())), false);
            ShowEditToApply(mPageMenu->SelectedRowData());
            ReadShownRecordAgain(mPageMenu->SelectedRowData());
        } else if (text == QLatin1String("Layout")) {
            PageCopyToFields(QStringLiteral("Layout"), false);
        }
    }
    mLastRowData = CurrentRowData();
    EnableResourceButtons();
}

bool StationsEditorPanel::ShowEditToApply(const QVResourceListRowDataPtr &record)
{
    touched(false);
    const bool edit = record && RecordRowStates::EditToApply(*record);
    if (edit)
        touched(true);
    return edit;
}

bool StationsEditorPanel::NavigationList_EnableMenuItems()
{
    int section = -1;
    int item = -1;
    mNavigationList->GetSectionedSelection(section, item);
    bool cut = false;
    bool copy = false;
    if (section > 0 && item >= 0) {
        copy = true;
        const QVResourceListRowDataPtr record = mNavigationList->rowData(mNavigationList->selectedRow());
        const bool button = record && std::dynamic_pointer_cast<TriggerResource>(record->res) && record->res->resType == 0;
        cut = button && IsVariableButtonStation();
    }
    platform::MenuModel &menu = platform::MenuModel::Shared();
    menu.SetEnabled(QStringLiteral("EditCut"), cut);
    menu.SetEnabled(QStringLiteral("EditCopy"), copy);
    return true;
}

bool StationsEditorPanel::NavigationList_HandleEditCut()
{
    // A cut button's row goes with its file here: the list's own cut would list the stations folder.
    const QVResourceListRowDataPtr record = mNavigationList->rowData(mNavigationList->selectedRow());
    if (!record || !record->res || record->loading || !IsVariableButtonStation() ||
        !std::dynamic_pointer_cast<TriggerResource>(record->res) || record->res->resType != 0) {
        platform::Ui::Current().Beep();
        return true;
    }
    ResourceBundle bundle;
    bundle.AddResource(record->res, record->resID, record->res->resType);
    bundle.CopyToClipboard();
    DoResourceDelete();
    return true;
}
