// The rows of the cue list: which files become rows, their cell texts and painting, and what choosing,
// hovering and the list's menus do.
#include <QColor>
#include <QImage>
#include <QPointer>

#include "base/Text.h"
#include "controls/BrevantUIDrawing.h"
#include "controls/GraphicsExtensions.h"
#include "controls/Polygons.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "core/Logging.h"
#include "core/StringConversions.h"
#include "core/StringExtensions.h"
#include "device/CmdContext.h"
#include "device/DeviceCodes.h"
#include "device/DeviceCommands.h"
#include "device/DeviceStatus.h"
#include "device/QVShowConfig.h"
#include "device/RequestOutcome.h"
#include "editors/cues/CuesEditorPanel.h"
#include "model/CueResource.h"
#include "panels/CueZonePanel.h"
#include "panels/GoneFolders.h"
#include "panels/HostInterfaces.h"
#include "panels/QVResourceListBox.h"
#include "panels/RecordListController.h"
#include "platform/ContextualMenu.h"
#include "platform/Graphics.h"
#include "platform/ProgressWheel.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

namespace {

constexpr int kCueRowsLiveColumn = 0;
constexpr int kCueRowsNumberColumn = 1;
constexpr int kCueRowsNameColumn = 2;
constexpr int kCueRowsTimingColumn = 3;
constexpr int kCueRowsLinkColumn = 4;
constexpr int kCueRowsExtrasColumn = 5;
// The live column's marks: the centre of the first disc and the spacing between discs.
constexpr int kCueRowsLiveX = 11;
constexpr int kCueRowsLiveY = 8;
constexpr int kCueRowsDiscSpacing = 6;
// A live value this high carries a mark on top of its playback number.
constexpr qint64 kCueRowsMarkedFlag = 0x40000000;

// Plain decimal text without trailing zeros ("2.5", "3").
QString CueRowsPlainNumber(double value)
{
    return QString::number(value, 'g', 7);
}

// Column 1's key: the number with eight digits, "/" and the pending number.
QString CueRowsSortKey(const Resource &record)
{
    return QStringLiteral("%1").arg(record.resID, 8, 10, QLatin1Char('0')) + u'/' + QString::number(record.newResID);
}

QString CueRowsTimingText(const CueResource &cue)
{
    switch (cue.type) {
    case 0:
    case 2: {
        QString text = StringConversions::FadeTimeString(cue.fadeTimes());
        if (text == QLatin1String("0"))
            text.clear();
        if (cue.followTime > 0) {
            if (!text.isEmpty())
                text += u' ';
            text += u'(' + CueRowsPlainNumber(cue.followTime) + u')';
        }
        return text;
    }
    case 1:
        return StringConversions::TimecodeString(float(cue.streamDuration) / 40.0f, 0);
    default:
        return {};
    }
}

// The pop-up's triangle icon of one playback.
QImage CueRowsPlaybackIcon(int playback)
{
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    platform::Graphics g(&icon);
    g.SetDrawingColor(QColor(0x33, 0x33, 0x33));
    g.FillPolygon(QPolygonF(Polygons::PlaybackTriangleBorder(6, 8)));
    g.SetDrawingColor(BrevantUIHelpers::GetSourceColor(uint8_t(playback)));
    g.FillPolygon(QPolygonF(Polygons::PlaybackTriangle(6, 8)));
    return icon;
}

} // namespace

bool CuesEditorPanel::ObjectList_ValidateFilePath(const QString &path)
{
    const QString leaf = StringExtensions::PathLeaf(path);
    const qsizetype dot = leaf.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : leaf.mid(dot + 1);
    return platform::SameText(extension, mCueIdiom ? QStringLiteral("cue") : QStringLiteral("preset"));
}

std::shared_ptr<Resource> CuesEditorPanel::ObjectList_MakeNewResource(int64_t id, int64_t resourceType)
{
    Q_UNUSED(resourceType)
    auto cue = std::make_shared<CueResource>(id);
    if (!mCueIdiom)
        cue->type = 2;
    return cue;
}

void CuesEditorPanel::ObjectList_Loading(bool isLoading)
{
    mLoadIndicator->setVisible(isLoading);
}

// The records load one at a time from the top; each arrival asks for the next (RowArrived).
void CuesEditorPanel::ObjectList_DirectoryUpdated()
{
    // A record the folder no longer has (cut, deleted elsewhere) is shown no more.
    if (mCue && mRecords->ListedRowOf(mCue) < 0)
        ClearRecordFields();
    mObjectList->RequestNextDirtyRow(&mRowReads);
    UpdateListCaption();
    EnableDeleteButton();
}

QString CuesEditorPanel::StackFolder() const
{
    // The default list's folder is a kind's own, which its listing makes: it never goes.
    return mStackName.isEmpty() ? QString() : CueStackFolderPrefix() + mStackName + u'/';
}

bool CuesEditorPanel::folderGone() const
{
    const GoneFolders *record = GoneFolders::Of(showFiles());
    return record && !StackFolder().isEmpty() && record->IsGone(StackFolder());
}

void CuesEditorPanel::ItemLeftTheCard()
{
    // A rename of the page's own folder takes its item too: that folder is the user's, under its new name.
    if (GoneFolders *record = GoneFolders::Of(showFiles()); record && !mFolderMoving && !StackFolder().isEmpty())
        record->FoundGone(StackFolder());
}

bool CuesEditorPanel::StoreFailed(const QString &told, const RequestOutcome &outcome)
{
    GoneFolders *record = GoneFolders::Of(showFiles());
    return record && !StackFolder().isEmpty() && record->TellUnlessGone(this, StackFolder(), told, outcome);
}

void CuesEditorPanel::FolderFoundGone(const QString &gone)
{
    if (StackFolder().isEmpty() || !GoneFolders::Holds(gone, StackFolder()))
        return;
    // What it plays is asked no more.
    mLive->Stop();
    // The record shown with its edits counts as one not stored, shown or not.
    if (const QVResourceListRowDataPtr shown = mObjectList->rowData(mObjectList->selectedRow());
        shown && touched() && shown->res && shown->res == std::static_pointer_cast<Resource>(mCue))
        shown->unstored = true;
    UpdateTouched(touched());
    EnableDeleteButton();
    const QString kind = CueStackKindWord();
    const DeviceStatus *device = deviceStatus();
    GoneFolders::Tell(this, {.what = QStringLiteral("The %1 \"%2\"").arg(kind, mStackName),
                             .offline = device && device->IsOffline(),
                             .unstored = UnstoredRecords(),
                             .shows = QStringLiteral("The navigation list shows the %1s").arg(kind),
                             .until = QStringLiteral("leave it")});
    // The look listed the stacks for the navigation; one found gone otherwise leaves it now.
    if (CueStackList *stacks = cueStacks())
        stacks->CueStackDeleted(mCueIdiom, mStackName);
}

void CuesEditorPanel::FolderFoundBack(const QString &folder)
{
    if (StackFolder().isEmpty() || !GoneFolders::Holds(folder, StackFolder()))
        return;
    // The card holds the folder again: the page reads it as the card has it, and stores there.
    qCInfo(lcUi).noquote() << "the" << CueStackKindWord() << mStackName << "is on the card again";
    // Every row is read again but the one shown with edits, which keeps them.
    for (int row = 0; row < mObjectList->ListCount(); ++row)
        if (const QVResourceListRowDataPtr record = mObjectList->rowData(row);
            record && record->res && !record->unstored && !(touched() && record->res == std::static_pointer_cast<Resource>(mCue)))
            record->dirty = true;
    mObjectList->RefreshListing(-1);
    UpdateTouched(touched());
    EnableDeleteButton();
    if (isVisible()) {
        mLive->Start();
        if (NavigationChoice *choice = navigation())
            choice->SelectItemByName(mStackName, mCueIdiom ? QStringLiteral("Cues") : QStringLiteral("Presets"));
    }
}

QStringList CuesEditorPanel::UnstoredRecords() const
{
    QStringList names;
    if (touched() && mCue)
        names << RecordName(mCue->resID);
    for (int row = 0; row < mObjectList->ListCount(); ++row) {
        const QVResourceListRowDataPtr record = mObjectList->rowData(row);
        if (record && record->res && (record->unstored || record->newRecord)) {
            const QString name = RecordName(record->resID);
            if (!names.contains(name))
                names << name;
        }
    }
    if (mZonePanel && mZonePanel->touched())
        names << QStringLiteral("the zone's settings");
    if (!names.isEmpty())
        names[0][0] = names[0][0].toUpper();
    return names;
}

// A new record never stored is deleted as any other: its row goes, and nothing reaches the device.
void CuesEditorPanel::EnableDeleteButton()
{
    const QVResourceListRowDataPtr record = mObjectList->rowData(mObjectList->selectedRow());
    mDeleteButton->setEnabled(record && record->res && !folderGone());
}

bool CuesEditorPanel::ObjectList_IsResourceUnsaved(const std::shared_ptr<Resource> &record)
{
    return IsNewRecord(record);
}

bool CuesEditorPanel::IsNewRecord(const std::shared_ptr<Resource> &record) const
{
    return mPending.Is(record);
}

QString CuesEditorPanel::ObjectList_GetCellText(const std::shared_ptr<Resource> &record, int64_t column)
{
    if (!record)
        return {};
    if (!record->valid && column != kCueRowsNumberColumn)
        return {};
    // The live column keeps what the live state wrote: the list leaves a cell whose handler fails.
    if (column == kCueRowsLiveColumn)
        throw QVResourceListBox::KeepCellText();
    if (column == kCueRowsNumberColumn)
        return CueRowsSortKey(*record);
    const auto *cue = dynamic_cast<const CueResource *>(record.get());
    if (!cue)
        return {};
    switch (column) {
    case kCueRowsNameColumn:
        return cue->name;
    case kCueRowsTimingColumn:
        return CueRowsTimingText(*cue);
    case kCueRowsLinkColumn:
        return cue->linkCue >= 0 ? StringConversions::CueNumberFromID(int32_t(cue->linkCue)) : QString();
    default:
        return {};
    }
}

bool CuesEditorPanel::ObjectList_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y)
{
    const QVResourceListRowDataPtr rowRecord = mObjectList->rowData(row);
    switch (column) {
    case kCueRowsLiveColumn: {
        if (row == mObjectList->hoverRow && (!mObjectList->hoverDeadZone || mObjectList->hoverDeadZone->x() == 0)) {
            uint8_t playback = 0;
            if (mCueIdiom) {
                DeviceCommands *device = deviceCommands();
                playback = uint8_t((device ? device->CommandContext().playback : 0) + 1);
            } else {
                playback = uint8_t(mLive->Info().zonePlayback);
            }
            QColor color = BrevantUIHelpers::GetSourceColor(playback);
            if (mObjectList->hoverInButton) {
                const QColor hsv = color.toHsv();
                color = QColor::fromHsv(hsv.hsvHue(), hsv.hsvSaturation(), hsv.value() / 2);
            }
            g.SetDrawingColor(color);
            g.FillPolygon(QPolygonF(Polygons::PlaybackTriangle(kCueRowsLiveX, kCueRowsLiveY)));
            return true;
        }
        const QString text = mObjectList->Cell(row, kCueRowsLiveColumn);
        if (text.isEmpty()) {
            g.SetDrawingColor(QColor(0x44, 0x44, 0x44));
            GraphicsExtensions::FillCenteredCircle(g, kCueRowsLiveX, kCueRowsLiveY, 2);
            return true;
        }
        const QStringList values = text.split(u',');
        int cx = kCueRowsLiveX - 3 * int(values.size() - 1);
        for (const QString &valueText : values) {
            const qint64 value = valueText.trimmed().toLongLong();
            g.SetDrawingColor(BrevantUIHelpers::GetSourceColor(uint8_t(value & 0xFF)));
            GraphicsExtensions::FillCenteredCircle(g, cx, kCueRowsLiveY, 5);
            if (value >= kCueRowsMarkedFlag) {
                g.SetDrawingColor(QColor(0x33, 0x33, 0x33));
                GraphicsExtensions::FillCenteredCircle(g, cx, kCueRowsLiveY, 2);
            }
            cx += kCueRowsDiscSpacing;
        }
        return true;
    }
    case kCueRowsNumberColumn: {
        const QString key = mObjectList->Cell(row, kCueRowsNumberColumn);
        const qsizetype slash = key.indexOf(u'/');
        const int64_t keyID = key.left(slash < 0 ? key.size() : slash).toLongLong();
        const int64_t pendingID = slash < 0 ? -1 : key.mid(slash + 1).toLongLong();
        const int64_t shownID = pendingID != -1 ? pendingID : keyID;
        QString text = mCueIdiom ? StringConversions::CueNumberFromID(int32_t(shownID)) : QString::number(shownID);
        if (pendingID != -1)
            text = u'(' + text + u')';
        if (rowRecord && rowRecord->loading)
            g.SetDrawingColor(QColor(0xBB, 0xBB, 0xBB));
        else if (rowRecord && rowRecord->res && !rowRecord->res->valid)
            g.SetDrawingColor(QColor(0xFF, 0x80, 0x00));
        g.DrawText(text, x, y);
        return true;
    }
    case kCueRowsExtrasColumn: {
        g.SetTextSize(10);
        GraphicsExtensions::PrintOrigin(g, x, y - 1, 99999);
        if (!rowRecord || rowRecord->loading)
            return true;
        const auto *cue = dynamic_cast<const CueResource *>(rowRecord->res.get());
        const qsizetype rules = cue ? cue->rules.size() : 0;
        if (rules > 0) {
            GraphicsExtensions::PrintBold(g, QString::number(rules), -1, false);
            GraphicsExtensions::Print(g, rules == 1 ? QStringLiteral(" rule") : QStringLiteral(" rules"), -1, false);
        }
        return true;
    }
    default:
        return false;
    }
}

// The live column never shows the selection.
bool CuesEditorPanel::ObjectList_CellBackgroundPaint(platform::Graphics &g, int row, int column)
{
    if (column != kCueRowsLiveColumn || row < 0 || row >= mObjectList->ListCount())
        return false;
    g.SetDrawingColor(QColor(0x33, 0x33, 0x33));
    g.FillRect(0, 0, g.Width(), g.Height());
    return true;
}

void CuesEditorPanel::ObjectList_UserChanged()
{
    const int row = mObjectList->selectedRow();
    if (row == -1) {
        mObjectList->selectIDAfterRefresh = -1;
        ClearRecordFields();
        return;
    }
    const QVResourceListRowDataPtr rowRecord = mObjectList->rowData(row);
    if (!rowRecord)
        return;
    if (rowRecord->res && rowRecord->res == std::static_pointer_cast<Resource>(mCue))
        return;
    mObjectList->selectIDAfterRefresh = rowRecord->resID;
    if (rowRecord->loading)
        ClearRecordFields();
    else
        CopyToFields(rowRecord->res, false);
    mDeleteButton->setEnabled(!folderGone());
    // A record the device has not taken (new, or a store that failed) keeps its edits: it is shown
    // touched and never read over. One whose store is under way is not read over either, but what it
    // holds is on its way to the device, not an edit.
    const bool unsaved = ObjectList_IsResourceUnsaved(rowRecord->res);
    if (rowRecord->unstored || unsaved) {
        const bool edited = unsaved || !rowRecord->storing;
        touched(edited);
        if (edited && !mTouchedOverride)
            UpdateTouched(true);
        return;
    }
    touched(false);
    // Read once more, before the rows still to be read, so that the tabs show what the card holds now.
    if (showFiles())
        mObjectList->ReadFirst(rowRecord, &mRowReads);
}

// The cue shown was taken while its store was under way, so untouched: refused, it is an edit to
// apply, as choosing its row again would show it.
void CuesEditorPanel::ObjectList_PasteNotStored(const QVResourceListRowDataPtr &record)
{
    const bool shown = record->res && record->res == std::static_pointer_cast<Resource>(mCue);
    if (!shown || !mObjectList->IsSelectedRecord(record) || touched())
        return;
    touched(true);
    if (!mTouchedOverride)
        UpdateTouched(true);
}

void CuesEditorPanel::ObjectList_HoverAction(int row)
{
    if (mCueIdiom) {
        DeviceCommands *device = deviceCommands();
        mLive->PlayCue(row, (device ? device->CommandContext().playback : 0) + 1);
    } else {
        mLive->PlayPreset(row, 100);
    }
}

void CuesEditorPanel::ObjectList_HoverContextualAction(int row, int x, int y)
{
    QVShowConfig *config = showConfiguration() ? showConfiguration()->config() : nullptr;
    if (!config) {
        platform::Ui::Current().Beep();
        return;
    }
    QList<platform::PopupEntry> entries;
    QList<int> tags;
    if (mCueIdiom) {
        for (qint64 playback = 1; playback <= config->Playbacks(); ++playback) {
            entries.append({QStringLiteral("Playback ") + QString::number(playback), true, false,
                            CueRowsPlaybackIcon(int(playback))});
            tags.append(int(playback));
        }
    } else {
        for (int level = 100; level >= 0; level -= 10) {
            const QString text = level == 100 ? QStringLiteral("On")
                                 : level == 0 ? QStringLiteral("Off")
                                              : QString::number(level) + u'%';
            entries.append({text, true, false, QImage()});
            tags.append(level);
        }
    }
    const QPoint global = mObjectList->mapToGlobal(QPoint(x, y));
    const int chosen = platform::Ui::Current().PopupMenuEntries(entries, global);
    if (chosen < 0 || chosen >= tags.size())
        return;
    const int tag = tags.at(chosen);
    if (mCueIdiom) {
        // The configuration, or the window, may have changed while the menu was up.
        QVShowConfig *now = showConfiguration() ? showConfiguration()->config() : nullptr;
        if (now && tag > 0 && tag <= now->Playbacks())
            mLive->PlayCue(row, tag);
    } else {
        mLive->PlayPreset(row, tag);
    }
}

bool CuesEditorPanel::ObjectList_ConstructContextualMenu(platform::ContextualMenu &base, int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    base.Append(mCueIdiom ? QStringLiteral("Duplicate Cue\u2026") : QStringLiteral("Duplicate Preset\u2026"), 0,
                mObjectList->selectedRow() >= 0);
    return true;
}

bool CuesEditorPanel::ObjectList_ContextualMenuAction(int tag)
{
    if (tag == 0)
        DuplicateShowDialog();
    return false;
}

void CuesEditorPanel::ObjectList_DeleteSelectedItems()
{
    DeleteSelectedCue();
}

void CuesEditorPanel::DeleteButton_Action()
{
    DeleteSelectedCue();
}

void CuesEditorPanel::NewButton_Action()
{
    DoNewCue();
}
