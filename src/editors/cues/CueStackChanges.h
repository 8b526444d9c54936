#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class ObjectStore;

// The stores, deletes and copies of a cue stack's records that the device has not answered yet. A copy
// waits for the stores, and a move of the stack's folder for all of them: each would race the other on
// a separate connection.
class CueStackChanges : public QObject {
    Q_OBJECT
public:
    // A delete or a copy, from the user's choice until the device has answered it: it ends when the
    // last copy of the token goes.
    using Token = std::shared_ptr<void>;

    // A store sent and not yet answered.
    void TrackStore(ObjectStore *store);
    // Runs next once every store tracked has its outcome, stored or not; at once when none is under way.
    void AfterStores(std::function<void()> next);
    Token Begin();
    // Runs next once every store, delete and copy has its outcome.
    void AfterAll(std::function<void()> next);

private:
    void Ended();

    QList<QPointer<ObjectStore>> mStores;
    int mChanges = 0;
    QList<std::function<void()>> mAfterChanges;
};
