#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>

#include "RefusingFileRequests.h"
#include "panels/PageHost.h"

// A page host whose file requests all fail and whose other calls do nothing: a page under test uses
// only a few of its calls, which the test overrides.
class PageHostStub : public RefusingFileRequests<PageHost> {
public:
    QVShowConfig *config() const override { return nullptr; }
    bool RequestLoadFile(const QString &, QVWebDAVListener *, const QVariant &) override { return false; }
    void UpdateShowConfig(const QByteArray &) override {}
    void CommandFieldSetFocus() override {}
    void ConfigChangedObserverAdd(ConfigChangedObserver *) override {}
    void ConfigChangedObserverRemove(ConfigChangedObserver *) override {}
    void WarningsChangedObserverAdd(WarningsChangedObserver *) override {}
    void WarningsChangedObserverRemove(WarningsChangedObserver *) override {}
};
