#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "device/SystemStatusObserver.h"
#include "panels/NumberedListColumns.h"
#include "panels/NumberedRecordStorer.h"
#include "panels/PendingNewRecord.h"
#include "panels/QVEditorPanel.h"
#include "panels/QVResourceListRowData.h"

class ListControlFillerBar;
class QLabel;
class QVResourceListBox;
class RecordListController;
class RequestOutcome;
class Resource;
class ResourceViewDelegate;
class ScrollContainer;
class SmartSplitter;
class SuperPushButton;
class SuperSpriteButton;
namespace platform {
class Canvas;
class Graphics;
class ProgressWheel;
struct MenuItem;
} // namespace platform

// A page of the show's numbered records, one file each in one folder: the records in a list, the
// selected one in pane(s) below it, and the buttons that apply, revert, create, delete and duplicate
// them. Edits go into the row's own record; Apply stores it through the window (Storer). The rows are read one at a time; a row chosen, and
// the row reverted, is read once more into a copy, so that edits typed before the answer are not read
// over but laid over what the card holds now. A row whose file has gone leaves the list.
class NumberedRecordPage : public QVEditorPanel, public SystemStatusObserver {
    Q_OBJECT
public:
    // What one page's records are, and the few things its controls show differently.
    struct Kind {
        // The other names follow the record's, as most pages' do; a page whose names differ sets them after.
        Kind(const QString &record, const QString &plural, const QString &iconName, const QString &lastHeading,
             const QString &widths);
        QString pageName;      // the page's object name
        QString title;         // above the list
        QString icon;          // the picture beside the title
        QString className;     // the records' class, as the list knows it
        QString recordName;    // one record in messages and menus: "Macro"
        QString pluralName;    // "Macros"
        QString folder;        // the show's folder of the files, with its slash
        QString extension;     // the files' extension, without its dot
        QString detailHeading; // the heading of the last column
        QString columnWidths;
        QString splitterKey;   // where the splitter's place is kept
        // Sent once the device has taken a stored file, so that it uses it; empty when none is.
        QString reloadCommand;
        int listTop = 36;
        bool applyDefaultAtStart = true;
        // Apply stays the default button, touched or not.
        bool applyAlwaysDefault = false;
        // The list starts with the live column; without it the number column comes first, and the
        // page does not follow the device's status.
        bool liveColumn = true;
        // The live column's button runs a record; else it shows its dots only.
        bool liveRuns = true;
        // The reload command also follows each acknowledged delete.
        bool reloadAfterDelete = false;
        QString numberHeading = QStringLiteral("Number");
    };

    NumberedRecordPage(Kind kind, QWidget *parent);
    ~NumberedRecordPage() override;

    // The new record that lives only in the list until it is applied.
    PendingNewRecord Pending;
    // The path of the record in the pane(s); empty when none is shown.
    QString mViewPath;

    platform::Canvas *IconCanvas = nullptr;
    QLabel *TitleLabel = nullptr;
    platform::ProgressWheel *LoadIndicator = nullptr;
    QVResourceListBox *ObjectList = nullptr;
    SuperSpriteButton *NewButton = nullptr;
    SuperSpriteButton *DeleteButton = nullptr;
    SuperSpriteButton *SettingsButton = nullptr;
    ListControlFillerBar *ListCaption = nullptr;
    SmartSplitter *Splitter = nullptr;
    ScrollContainer *ScrollView = nullptr;
    SuperPushButton *RevertButton = nullptr;
    SuperPushButton *ApplyButton = nullptr;
    // The list's part that the pages with a record list share.
    RecordListController *Records = nullptr;
    // How the list shows the records.
    std::unique_ptr<NumberedListColumns> Columns;
    // Storing, renumbering, duplicating and deleting on the device.
    std::unique_ptr<NumberedRecordStorer> Storer;

    // The row's edits stored without being asked (leaving the row, the page or the window), as Apply
    // stores them, unless the device refused just that and the user was told.
    void StoreUnasked(int row);
    void DoNewRecord();
    void DeleteSelectedRecord();
    // Removes the new record the device never had, and its row; false for any other.
    bool ForgetNeverStored(const std::shared_ptr<Resource> &res);
    void DuplicateShowDialog();
    void DataChangedHandler(const std::shared_ptr<Resource> &changed);
    bool TestScriptHandler(const QString &script);
    void ApplyButton_Action();
    void RevertButton_Action();
    // The record shown, when edited or new, is stored as Apply stores it.
    void StorePendingEdits() override;
    // Also a record whose store failed or was refused, shown or not: its edits are not on the device.
    bool HasPendingEdits() const override;
    QStringList DeclinedRecords() const override;
    bool HasPendingEditsBesidesDeclined() const override;
    QStringList UnstoredNames() const override;

    // The page's own field operations, apart from the base's ClearFields, CopyFromFields and
    // CopyToFields: the host calls those as it shows any panel, and they must change nothing here.
    void PageClearFields();
    void PageCopyFromFields(const QVariant &data);
    void PageCopyToFields(const QVariant &data, bool refresh);
    void UpdateListCaption();

    // SystemStatusObserver: the live column shows while the device is there.
    void SystemStatusChanged(SystemStatus status, bool isActive) override;

protected:
    // What each page does its own way.
    // A record of that number as the list makes it for a listed file, before the file is read.
    virtual std::shared_ptr<Resource> ListedRecord(int64_t number) const = 0;
    // A blank record of that number, named as untitled, for New.
    virtual std::shared_ptr<Resource> NewRecord(int64_t number) const = 0;
    // The record the pane(s) show; null when none.
    virtual std::shared_ptr<Resource> ShownRecord() const = 0;
    // Made once, on the first activation, each added with AddPane.
    virtual void MakePanes() = 0;
    // Each pane in turn, as added; the first takes the focus.
    virtual void ClearPanes();
    virtual void CopyFromPanes(const QVariant &data);
    virtual void CopyToPanes(const QVariant &data, bool refresh);
    virtual void FocusPanes();
    virtual void LayoutPanels() {}
    virtual void AdjustLayout() {}
    virtual QString RecordName(const std::shared_ptr<Resource> &res) const = 0;
    // A record's number as the number column draws it.
    virtual QString NumberText(int64_t number) const { return QString::number(number); }
    // The caption under the list for that many rows.
    virtual QString CaptionText(int count) const;
    // The last column: its text, and its drawing (true when drawn).
    virtual QString DetailText(const std::shared_ptr<Resource> &) const { return {}; }
    virtual bool PaintDetail(platform::Graphics &g, int row, int x, int y) = 0;
    // The live column's button of a row.
    virtual void RunRow(int row) = 0;
    // After each listing, once the shown record is found again and the next read is asked for.
    virtual void ListingDone() {}
    virtual void Splitter_Open();

    void Event_PanelDidBecomeActive() override;
    void Event_PanelDidResume() override;
    void Event_PanelWillBecomeInactive() override;
    bool Event_PanelWillBeSuspended() override;
    void Event_TouchedChanged(bool value) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // Embeds a pane in ScrollView at that top, locked to the given edges.
    template <class Pane>
    void AddPane(Pane *pane, int top, int locks)
    {
        EmbedPane(pane, pane, top, locks);
    }

    const Kind mKind;

private:
    void EmbedPane(QWidget *widget, ResourceViewDelegate *pane, int top, int locks);
    void CreateControls();
    void ConnectControls();
    void RegisterForStatus();
    void Event_Resized();
    void ObjectList_UserChanged();
    void ObjectList_DirectoryUpdated();
    void ObjectList_Loading(bool loading);
    platform::MenuItem SettingsButton_BuildMenu();
    void SettingsButton_MenuAction(const platform::MenuItem &item);

    // One read at a time, the list filing each record and going on to the next.
    void LoadNextRecord();
    // A row's record has arrived, and one whose file could not be read.
    void RecordRead(const QVResourceListRowDataPtr &record);
    void RecordNotRead(const QVResourceListRowDataPtr &record, const RequestOutcome &outcome);
    // A read that found the record shown edited: what the card holds now is under the edits.
    void RecordEditsKept(const QVResourceListRowDataPtr &record);
    void PasteNotStored(const QVResourceListRowDataPtr &record);
    // A row whose file has gone has left the list.
    void RecordGone(const QVResourceListRowDataPtr &record);

    bool mRegistered = false;
    QList<ResourceViewDelegate *> mPanes;
};

// The hooks that need only the record's class, which has a name and a blank state. A page's header
// includes its record's header: the hooks are made wherever the page's class is.
template <class Record>
class NumberedPageOf : public NumberedRecordPage {
public:
    using NumberedRecordPage::NumberedRecordPage;

protected:
    static std::shared_ptr<Record> RecordOf(const std::shared_ptr<Resource> &res)
    {
        return std::dynamic_pointer_cast<Record>(res);
    }
    std::shared_ptr<Resource> ListedRecord(int64_t number) const override
    {
        auto record = std::make_shared<Record>();
        record->resID = number;
        return record;
    }
    std::shared_ptr<Resource> NewRecord(int64_t number) const override
    {
        auto record = std::make_shared<Record>();
        record->resID = number;
        record->name = QStringLiteral("Untitled ") + mKind.recordName;
        return record;
    }
    QString RecordName(const std::shared_ptr<Resource> &res) const override
    {
        const std::shared_ptr<Record> record = RecordOf(res);
        return record ? record->name : QString();
    }
};
