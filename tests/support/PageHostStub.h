/*
 * Answers a page's calls with fixed empty values, so a test subclass supplies only the replies its
 * page depends on. Nothing is stored between calls: a panel name that is set is not read back, and
 * an observer that is added is never notified from here. Copy requests go through Refuse of the
 * base template instead, which gets the reply object.
 */
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "RefusingFileRequests.h"
#include "panels/PageHost.h"

// A page host whose file requests all fail and whose other calls do nothing: a page under test uses
// only a few of its calls, which the test overrides.
class PageHostStub : public RefusingFileRequests<PageHost> {
public:
    // Null, so a test whose page reads the config has to override this.
    QVShowConfig *config() const override { return nullptr; }
    void RequestCopyFile(const QString &from, const QString &to, OnExisting, RequestReply *l) override
    {
        // Both paths go into one text: copying a to b is refused as "a,b".
        Refuse(l, from + u',' + to);
    }
    void UpdateShowConfig(const QByteArray &) override {}
    void CommandFieldSetFocus() override {}
    bool EditsRunningShow() const override { return false; }
    void ConfigChangedObserverAdd(ConfigChangedObserver *) override {}
    void ConfigChangedObserverRemove(ConfigChangedObserver *) override {}
    void WarningsChangedObserverAdd(WarningsChangedObserver *) override {}
    void WarningsChangedObserverRemove(WarningsChangedObserver *) override {}
    bool SelectItemByName(const QString &, const QString &) override { return false; }
    void RefreshCueStacks() override {}
    bool IsCueStackSelected() override { return false; }
    QString SelectedItemName() const override { return {}; }
    void SelectStackAfterRefresh(const QString &) override {}
    void CueStackDeleted(bool, const QString &) override {}
    void MarkZoneDirty(const QString &) override {}
    bool TakeSelectZoneSettings() override { return false; }
    void SelectZoneSettingsNext() override {}
    QStringList stackList() const override { return {}; }
    QStringList zoneList() const override { return {}; }
    QString LastStatusPanelName() const override { return {}; }
    void SetLastStatusPanelName(const QString &) override {}
};
