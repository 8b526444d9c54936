#pragma once
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "panels/ObjectStore.h"
#include "panels/PageHost.h"
#include "panels/ResourceViewDelegate.h"

class DeviceCommands;
class QLabel;
class RequestOutcome;
class SuperPopupMenu;
class SuperTextField;
class ZoneResource;

// The zone settings tab of a zone's presets: the playback the zone's presets play on and the
// channels of the zone, read from and stored to the zone's record. It holds its page's Apply and
// Revert buttons while it is open (OverrideTouched) and reports every store (ZoneUpdated).
class CueZonePanel : public QWidget, public ResourceViewDelegate {
    Q_OBJECT
public:
    // The window gives the playback count, the zone's file, and word to the zone list of a change.
    CueZonePanel(HostFace<ShowConfiguration> configuration, HostFace<ShowFileRequests> files,
                 HostFace<ZoneListLink> zoneList, const QString &zoneName, QWidget *parent = nullptr);
    ~CueZonePanel() override;

    // The zone's name, also its folder under presets/.
    QString stackName;

    void PanelDidOpen();
    void PanelWillClose();
    void ClearFields() override {}
    void CopyFromFields(const QVariant &data) override { Q_UNUSED(data) }
    // The tab shows the zone named at its opening, whatever record the page shows.
    void CopyToFields(const QVariant &data, bool refresh) override
    {
        Q_UNUSED(data)
        Q_UNUSED(refresh)
    }
    void FocusPanel() override {}
    void DoApply();
    // Back to the zone as last read or stored, then to what the card holds now, once it is read:
    // edits typed before that answer keep what the card changed in the rest.
    void DoRevert();

    int64_t contentHeight() const { return height(); }
    QString zoneName() const { return stackName; }
    bool touched() const { return mTouched; }
    // The latest store of the zone's record, until it has its outcome; null otherwise.
    ObjectStore *storeUnderWay() const { return mStoreUnderWay; }
    // The working copy and the copy as last read or stored.
    std::shared_ptr<ZoneResource> zone() const { return mZone; }
    std::shared_ptr<ZoneResource> originalZone() const { return mOriginalZone; }

    SuperPopupMenu *PlaybackMenu() const { return mPlaybackMenu; }
    SuperTextField *ChannelsField() const { return mChannelsField; }

signals:
    void OverrideTouched(CueZonePanel *panel, bool touched, bool release);
    void ZoneUpdated(CueZonePanel *panel, const std::shared_ptr<ZoneResource> &zone, bool stored);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The outcome of the load of the zone's record.
    void ZoneArrived(const QVariant &data);
    void ZoneNotRead(const RequestOutcome &outcome, const QString &path);
    // The zone's record read again after a Revert.
    void ReadZoneAgain();
    void PopulateUIWithData(const std::shared_ptr<ZoneResource> &zone);
    void UpdateTouched();
    // False when the store failed at once; the edits are then pending again.
    bool StoreZone();
    void ChannelsField_TextChange();
    void PlaybackMenu_UserChanged();
    DeviceCommands *Device() const;
    DeviceStatus *Status() const;

    HostFace<ShowConfiguration> mConfiguration;
    HostFace<ShowFileRequests> mFiles;
    HostFace<ZoneListLink> mZoneList;
    QLabel *mNumberLabel1 = nullptr;
    QLabel *mNumberLabel = nullptr;
    SuperPopupMenu *mPlaybackMenu = nullptr;
    QLabel *mChannelsLabel = nullptr;
    SuperTextField *mChannelsField = nullptr;

    std::shared_ptr<ZoneResource> mZone;
    std::shared_ptr<ZoneResource> mOriginalZone;
    bool mTouched = false;
    // Counts the stores, so that only the failure of the latest one takes its reference copy back.
    int64_t mStoreGeneration = 0;
    bool mStoreFailedAtOnce = false;
    QPointer<ObjectStore> mStoreUnderWay;
};
