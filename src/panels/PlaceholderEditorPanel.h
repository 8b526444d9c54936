#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

#include "panels/QVEditorPanel.h"
#include "panels/WarningsChangedObserver.h"

class QLabel;

// Stands where an editor of the show has not been built yet: it names its navigation item and the
// class that will take its place, and answers the host as that class will (kept and suspended, or
// closed when left). One that watches warnings registers with its editor window while it is active,
// as the DMX set-up page will.
class PlaceholderEditorPanel : public QVEditorPanel, public WarningsChangedObserver {
    Q_OBJECT
public:
    PlaceholderEditorPanel(const QString &itemName, const QString &className, bool keptWhenLeft,
                           bool watchesWarnings = false, QWidget *parent = nullptr);

    QString itemName() const { return mItemName; }
    QString className() const { return mClassName; }
    bool keptWhenLeft() const { return mKeptWhenLeft; }
    // The flags last told, and how often they were told.
    uint32_t warningFlags() const { return mWarningFlags; }
    int warningsTold() const { return mWarningsTold; }
    // The zones the editor window asked this page to reload (the zone list's request).
    QStringList markedZones() const { return mMarkedZones; }

    void WarningsChanged(uint32_t flags) override;
    Q_INVOKABLE void MarkZoneDirty(const QString &zoneName);

protected:
    void Event_PanelDidBecomeActive() override;
    void Event_PanelWillBecomeInactive() override;
    bool Event_PanelWillBeSuspended() override { return mKeptWhenLeft; }
    void paintEvent(QPaintEvent *event) override;

private:
    void UpdateText();

    QString mItemName;
    QString mClassName;
    bool mKeptWhenLeft;
    bool mWatchesWarnings;
    bool mRegistered = false;
    uint32_t mWarningFlags = 0;
    int mWarningsTold = 0;
    QStringList mMarkedZones;
    QLabel *mLabel;
};
