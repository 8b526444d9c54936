#pragma once
#include <QVariant>
#include <QWidget>
#include <memory>

#include "editors/stations/forms/StationFormHost.h"
#include "model/Resource.h"
#include "panels/FaceLink.h"
#include "panels/ResourceViewDelegate.h"

class DeviceCommands;
class DeviceStatus;
class ShowFileRequests;
class StackAndZoneLists;
class SuperTextField;

// What the stations page embeds for one station object: the record it was handed, edited in place,
// each edit told through DataChanged. Every kind's panel has a name field. It reaches the page only
// through the face it is handed; with none (a form on its own) it has no device, window or station.
class StationObjectPanel : public QWidget, public ResourceViewDelegate {
    Q_OBJECT
public:
    explicit StationObjectPanel(StationFormHost *host = nullptr, QWidget *parent = nullptr);
    ~StationObjectPanel() override;

    // ResourceViewDelegate. The page calls CopyFromFields just before it stores the record: every
    // edit is in the record already, so only what the panel keeps of its own follows the store.
    void ClearFields() override;
    void CopyFromFields(const QVariant &data) override;
    void CopyToFields(const QVariant &data, bool refresh) override = 0;
    void FocusPanel() override;

    // Undoes what the panel sent to the device while editing; the count is for the page's tests.
    virtual void DoRevert() { ++revertCount; }
    int revertCount = 0;
    // The record was stored: what the panel sent meanwhile is the new starting point.
    virtual void DoApply() {}

    // The record shown and edited; none while the panel is empty.
    std::shared_ptr<Resource> record;

    SuperTextField *NameField = nullptr;

signals:
    // redraw: the page should have the panel show the record again.
    void DataChanged(const std::shared_ptr<Resource> &record, bool redraw);

protected:
    // Whether data holds the very record held, its text unchanged byte for byte: only then is what
    // the panel shows still right. Any other object, even of the same number and an equal text but
    // for letter case, is taken over.
    bool HoldsUnchanged(const std::shared_ptr<Resource> &res) const;
    // The page that shows the panel, and through it the device and the window.
    StationFormHost *Host() const { return mHost.Get(); }
    DeviceCommands *Device() const;
    DeviceStatus *Status() const;
    // The window's faces the panels use: its stacks and zones, its show, and itself as an object.
    StackAndZoneLists *Lists() const;
    ShowFileRequests *ShowFiles() const;
    QObject *WindowObject() const;

    void paintEvent(QPaintEvent *event) override;

private:
    FaceLink<StationFormHost> mHost;
    // What the record held when it was taken over, for HoldsUnchanged.
    QByteArray mHeldText;

protected:
    void RememberHeldText();
};
