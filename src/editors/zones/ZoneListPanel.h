#pragma once
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "panels/QVEditorPanel.h"

class FolderListing;
class ListControlFillerBar;
class ListRetry;
class NewCueStackWindow;
class QLabel;
class RoundedRectLabel;
class SuperListBox;
class SuperSpriteButton;
namespace platform {
class Canvas;
class Graphics;
class ProgressWheel;
} // namespace platform

// One zone of the list: its folder, what was last read of it, and what a pass must read again.
struct ZoneListRowData {
    QString name;
    QString path;
    QString channels;
    int64_t presets = 0;
    int64_t playback = 0;
    bool dirtyDirectory = false;
    bool dirtyConfig = false;
    bool loading = false;
    bool visited = false;
};
using ZoneListRowDataPtr = std::shared_ptr<ZoneListRowData>;
Q_DECLARE_METATYPE(ZoneListRowDataPtr)

// The show's zones (the folders in presets/) with their preset counts, playbacks and channels. A
// pass lists presets/, then each zone's folder and record one request at a time; the page creates
// and deletes zones and leads to a zone's presets.
class ZoneListPanel : public QVEditorPanel {
    Q_OBJECT
public:
    explicit ZoneListPanel(QWidget *parent = nullptr);
    ~ZoneListPanel() override;

    SuperListBox *ObjectList() const { return mObjectList; }
    platform::ProgressWheel *LoadIndicator() const { return mLoadIndicator; }
    QLabel *TitleLabel() const { return mTitleLabel; }
    SuperSpriteButton *DeleteButton() const { return mDeleteButton; }
    ListControlFillerBar *ListCaption() const { return mListCaption; }
    SuperSpriteButton *NewButton() const { return mNewButton; }
    SuperSpriteButton *SettingsButton() const { return mSettingsButton; }
    platform::Canvas *IconCanvas() const { return mIconCanvas; }
    RoundedRectLabel *NoZonesLabel() const { return mNoZonesLabel; }

    // The row record of a row; none for a row without one or out of range.
    ZoneListRowDataPtr RowRecord(int row) const;
    int GetRowForZoneName(const QString &zoneName) const;

    void RefreshListing();
    // Marks the zone's row to be read again in full; sends nothing.
    Q_INVOKABLE void MarkZoneDirty(const QString &zoneName);

    void DoNewZone();
    void CreateNewZoneHandler(NewCueStackWindow *dialog, const QString &name);
    void DeleteSelectedZone();
    void EnableControls();
    void UpdateListCaption();

    void Invalidate(bool eraseBackground = false) override;

protected:
    void Event_PanelDidBecomeActive() override;
    void Event_PanelDidResume() override;
    bool Event_PanelWillBeSuspended() override
    {
        mStopped = true;
        return true;
    }
    void Event_PanelWillBecomeInactive() override { mStopped = true; }

private:
    void CreateControls();
    bool ObjectList_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y);
    void ObjectList_DoubleClick();

    void AddZone(const QString &path, const QString &name);
    void CreateEmptyZone(const QString &folderPath);
    void ReceivePresetsDirectoryItem(const QString &path, bool isDirectory);
    void VisitZone(const QString &path, const QString &zoneName);
    void RemoveUnvisitedZones();
    void RefreshDirtyZones();
    void ReceiveZoneDirectoryItem(const QString &path);
    void TakeZoneRecord(const QString &zoneName, const QVariant &data);
    // A zone whose folder or record could not be read: the pass goes on without it, and it is read
    // again once the device answers again or the page is shown again.
    void SkipZoneThisPass(const QString &zoneName);
    bool Skipped(const QString &zoneName) const;
    void Unskip(const QString &zoneName);
    // The zone's folder is gone: its row goes, and the pass goes on.
    void DropZone(const QString &zoneName);
    void LeaveNavigation(const QStringList &zones);

    SuperListBox *mObjectList = nullptr;
    platform::ProgressWheel *mLoadIndicator = nullptr;
    QLabel *mTitleLabel = nullptr;
    SuperSpriteButton *mDeleteButton = nullptr;
    ListControlFillerBar *mListCaption = nullptr;
    SuperSpriteButton *mNewButton = nullptr;
    SuperSpriteButton *mSettingsButton = nullptr;
    platform::Canvas *mIconCanvas = nullptr;
    RoundedRectLabel *mNoZonesLabel = nullptr;
    // The listing of presets/, and those of the zones' folders.
    FolderListing *mListing = nullptr;
    FolderListing *mZoneListing = nullptr;
    // Folders of new zones whose record could not be stored: a zone made again under the same name
    // takes its record there, as the folder is already on the device.
    QStringList mFoldersWithoutRecord;
    // A zone's listing or record read is on its way; the page is out of sight.
    bool mStepUnderWay = false;
    bool mStopped = false;
    // What the device could not give: presets/ not listed, zones not read. A pass asks for them again.
    bool mListingFailed = false;
    QStringList mSkippedZones;
    ListRetry *mRetry = nullptr;
};
