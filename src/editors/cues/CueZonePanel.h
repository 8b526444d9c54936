#pragma once
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "panels/PageHost.h"
#include "panels/ResourceViewDelegate.h"

class ZoneResource;

// The Zone Settings tab of a zone's presets. Its settings form is not built yet: it knows its window
// and zone, edits nothing, and so stores nothing and never takes over Apply and Revert.
class CueZonePanel : public QWidget, public ResourceViewDelegate {
    Q_OBJECT
public:
    CueZonePanel(PageHost *editorWindow, const QString &zoneName, QWidget *parent = nullptr);

    // The zone of the page that hosts the tab.
    QString stackName;

    void PanelDidOpen();
    void PanelWillClose();
    void ClearFields() override {}
    void CopyFromFields(const QVariant &data) override { Q_UNUSED(data) }
    // The tab shows the zone named at its making, whatever record the page shows.
    void CopyToFields(const QVariant &data, bool refresh) override
    {
        Q_UNUSED(data)
        Q_UNUSED(refresh)
    }
    void FocusPanel() override {}
    void DoApply();
    void DoRevert();

    int64_t contentHeight() const { return height(); }
    QString zoneName() const { return mZoneName; }
    PageHost *editorWindow() const { return mEditorWindow; }

signals:
    void OverrideTouched(CueZonePanel *panel, bool touched, bool release);
    void ZoneUpdated(CueZonePanel *panel, const std::shared_ptr<ZoneResource> &zone, bool stored);

private:
    PageHostPointer mEditorWindow;
    const QString mZoneName;
};
