#include "editors/cues/CueStackChanges.h"

#include <utility>

#include "panels/ObjectStore.h"

void CueStackChanges::TrackStore(ObjectStore *store)
{
    mStores.removeAll(nullptr);
    if (store && !store->HasEnded())
        mStores.append(store);
}

void CueStackChanges::AfterStores(std::function<void()> next)
{
    mStores.removeIf([](const QPointer<ObjectStore> &store) { return !store || store->HasEnded(); });
    if (mStores.isEmpty()) {
        next();
        return;
    }
    // A store ended is looked for again: another may still be under way.
    connect(mStores.last(), &ObjectStore::Ended, this, [this, next = std::move(next)] { AfterStores(next); },
            Qt::SingleShotConnection);
}

CueStackChanges::Token CueStackChanges::Begin()
{
    ++mChanges;
    QPointer<CueStackChanges> self(this);
    // The last handler holding it may go with its reply: what waits runs from the event loop.
    return Token(nullptr, [self](void *) {
        if (self)
            QMetaObject::invokeMethod(self.data(), &CueStackChanges::Ended, Qt::QueuedConnection);
    });
}

void CueStackChanges::Ended()
{
    if (--mChanges > 0)
        return;
    const QList<std::function<void()>> waiting = std::exchange(mAfterChanges, {});
    for (const std::function<void()> &next : waiting)
        AfterAll(next);
}

void CueStackChanges::AfterAll(std::function<void()> next)
{
    AfterStores([this, next = std::move(next)] {
        if (mChanges > 0)
            mAfterChanges.append(next);
        else
            next();
    });
}
