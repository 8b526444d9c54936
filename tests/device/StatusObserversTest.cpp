/*
 * Pushes hand-made status records through a Brevant's reply handler and checks which observers are
 * told, in what order and with which active flag. Tests register observers together with a window,
 * feed a record, and compare one log that all the observers write to, so the order of its entries
 * is the order of the calls. Some observers carry an action that changes the registrations or
 * destroys another observer while a telling is still going round.
 */
#include <gtest/gtest.h>
#include <functional>

#include "base/Bytes.h"
#include "device/Brevant.h"
#include "device/SystemStatusObserver.h"

namespace {

struct Heard {
    QString who;
    uint8_t marker; // byte 4 of the record
    bool isActive;
    bool operator==(const Heard &) const = default;
};

class Observer : public QObject, public SystemStatusObserver {
public:
    Observer(QString name, QList<Heard> &log) : mName(std::move(name)), mLog(log) {}
    std::function<void()> onChange;
    void SystemStatusChanged(Brevant::SystemStatus status, bool isActive) override
    {
        // Logged before the action runs, so anything the action causes to be told lands after this
        // entry.
        mLog.append({mName, status.pcbIndicators(0), isActive});
        if (onChange) {
            // The action is moved to a local and the member cleared before the call, so it fires
            // once, and the callable stays alive on the stack whatever the action does to this
            // observer.
            auto once = std::move(onChange);
            onChange = nullptr;
            once();
        }
    }

private:
    QString mName;
    QList<Heard> &mLog;
};

Brevant::SystemStatus Status(uint8_t marker, bool current = true)
{
    QByteArray bytes(256, '\0');
    // Otherwise these three bytes stay zero, which gives the older layout that the newcomer test
    // needs.
    if (current) {
        bytes[0] = 'Q';
        bytes[1] = 'V';
        bytes[2] = 2;
    }
    // The observer reads this byte back through pcbIndicators(0), so a log entry shows which
    // record it came from.
    bytes[4] = char(marker);
    return Brevant::SystemStatus(bytes);
}

// A device whose status reply handler is fed by hand.
class StatusObservers : public testing::Test {
protected:
    void Receive(uint8_t marker, bool current = true)
    {
        // The record goes in as bytes, so the device has to convert it as it would a real reply.
        device.HTTP_ReceiveResponse(Status(marker, current).StringValue(), 7, QVariant(), 0);
    }
    Brevant device;
    QList<Heard> log;
    QObject editor, otherEditor, monitor;
};

TEST_F(StatusObservers, EveryPairIsToldInOrderWithItsActiveFlag)
{
    device.SetActiveWindow(&editor);
    Observer a("a", log), b("b", log), c("c", log), d("d", log);
    device.SystemStatusObserverAdd(&a, &monitor);
    device.SystemStatusObserverAdd(&b, &editor);
    device.SystemStatusObserverAdd(&c, &otherEditor);
    // A pair may have no window at all; it is told like the others, with the flag false.
    device.SystemStatusObserverAdd(&d, nullptr);
    EXPECT_TRUE(log.isEmpty()) << "nothing is cached before the first status";
    Receive(1);
    EXPECT_EQ(log, (QList<Heard>{{"a", 1, false}, {"b", 1, true}, {"c", 1, false}, {"d", 1, false}}));

    // The flag follows the device's active editor window at the time of telling.
    log.clear();
    device.SetActiveWindow(&otherEditor);
    Receive(2);
    EXPECT_EQ(log, (QList<Heard>{{"a", 2, false}, {"b", 2, false}, {"c", 2, true}, {"d", 2, false}}));
}

TEST_F(StatusObservers, ANewcomerGetsTheCachedStatusOnlyWhenItIsCurrent)
{
    Observer early("early", log), late("late", log), afterOld("afterOld", log);
    device.SetActiveWindow(&editor);
    device.SystemStatusObserverAdd(&early, &monitor);
    Receive(5);
    // Adding is itself a telling here: late gets record 5 inside this call, while early is not
    // told again.
    device.SystemStatusObserverAdd(&late, &editor);
    EXPECT_EQ(log, (QList<Heard>{{"early", 5, false}, {"late", 5, true}}));

    // The older layout converts without a signature: nothing to hand a newcomer.
    Receive(6, false);
    log.clear();
    device.SystemStatusObserverAdd(&afterOld, &monitor);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(device.SystemStatusObservers().size(), 3);
}

TEST_F(StatusObservers, AnObserverThatJoinsDuringATellingHearsThatStatusOnce)
{
    Observer a("a", log), joiner("joiner", log), b("b", log);
    device.SystemStatusObserverAdd(&a, &monitor);
    device.SystemStatusObserverAdd(&b, &monitor);
    // The joiner gets the cached status 3 inside the Add, between a and b, although it stands last
    // in the list. The telling under way must then pass it over when it reaches the end. Status 4
    // shows the plain list order: a, b, joiner.
    a.onChange = [&] { device.SystemStatusObserverAdd(&joiner, &monitor); };
    Receive(3);
    EXPECT_EQ(log, (QList<Heard>{{"a", 3, false}, {"joiner", 3, false}, {"b", 3, false}}));
    log.clear();
    Receive(4);
    EXPECT_EQ(log, (QList<Heard>{{"a", 4, false}, {"b", 4, false}, {"joiner", 4, false}}));
}

TEST_F(StatusObservers, LeavingDuringATellingCostsNoOtherObserverItsTurn)
{
    Observer a("a", log), b("b", log), c("c", log), d("d", log);
    for (Observer *o : {&a, &b, &c, &d})
        device.SystemStatusObserverAdd(o, &monitor);
    // a leaves itself: b, which moves into a's place, is still told; b takes d out, which is not.
    a.onChange = [&] { device.SystemStatusObserverRemove(&a); };
    // The list goes from a, b, c, d to b, c, d and then to b, c. A walk by plain index would skip
    // b after the first removal.
    b.onChange = [&] { device.SystemStatusObserverRemove(&d); };
    Receive(7);
    EXPECT_EQ(log, (QList<Heard>{{"a", 7, false}, {"b", 7, false}, {"c", 7, false}}));
    EXPECT_EQ(device.SystemStatusObservers().size(), 2);
}

TEST_F(StatusObservers, ADestroyedObserverIsNeverCalled)
{
    // Held by pointer so that the test picks the moment of death: gone goes before any telling,
    // dying during a's turn, just before its own.
    auto gone = std::make_unique<Observer>("gone", log);
    auto dying = std::make_unique<Observer>("dying", log);
    Observer a("a", log), b("b", log);
    device.SystemStatusObserverAdd(gone.get(), &monitor);
    device.SystemStatusObserverAdd(&a, &monitor);
    device.SystemStatusObserverAdd(dying.get(), &monitor);
    device.SystemStatusObserverAdd(&b, &monitor);
    gone.reset();
    // One observer destroys another while the status goes round.
    a.onChange = [&] { dying.reset(); };
    Receive(8);
    EXPECT_EQ(log, (QList<Heard>{{"a", 8, false}, {"b", 8, false}}));
    log.clear();
    Receive(9);
    EXPECT_EQ(log, (QList<Heard>{{"a", 9, false}, {"b", 9, false}}));
    EXPECT_EQ(device.SystemStatusObservers().size(), 2) << "dead pairs are dropped";
    // The windows are kept in step with the observers, so a dead observer's window must go too.
    EXPECT_EQ(device.SystemStatusObserverWindows().size(), 2);
}

TEST_F(StatusObservers, PairsAreCountedAndRemovedOneAtATime)
{
    Observer a("a", log), stranger("stranger", log);
    device.SystemStatusObserverAdd(&a, &monitor);
    device.SystemStatusObserverAdd(&a, &editor);
    Receive(1);
    EXPECT_EQ(log.size(), 2);
    // Removing an observer that was never added leaves both pairs of a in place; the next removal
    // takes the monitor pair, the earlier of the two.
    device.SystemStatusObserverRemove(&stranger);
    device.SystemStatusObserverRemove(&a);
    log.clear();
    Receive(2);
    EXPECT_EQ(log, (QList<Heard>{{"a", 2, false}}));
    EXPECT_EQ(device.SystemStatusObserverWindows().value(0), &editor) << "the first pair went";

    // A duplicate pair that removes itself while being told leaves its twin to be told.
    device.SystemStatusObserverAdd(&a, &editor);
    a.onChange = [&] { device.SystemStatusObserverRemove(&a); };
    log.clear();
    Receive(3);
    // The action fires on the first of the two twins only, so both are told and one removal leaves
    // one pair.
    EXPECT_EQ(log.size(), 2);
    EXPECT_EQ(device.SystemStatusObservers().size(), 1);
}

TEST_F(StatusObservers, ClosingAnEditorWindowDropsEveryPairRegisteredWithIt)
{
    Observer a("a", log), b("b", log), c("c", log), d("d", log), e("e", log);
    device.SetActiveWindow(&otherEditor);
    device.SystemStatusObserverAdd(&a, &editor);
    device.SystemStatusObserverAdd(&b, &monitor);
    device.SystemStatusObserverAdd(&c, &editor);
    device.SystemStatusObserverAdd(&d, &otherEditor);
    device.SystemStatusObserverAdd(&e, &editor);
    // Takes out places 0, 2 and 4 of five, so the pairs to drop are not neighbours; b and d keep
    // their order.
    device.NotifyHostClosed(&editor);
    EXPECT_TRUE(device.IsActiveWindow(&otherEditor)) << "another window stays active";
    Receive(1);
    EXPECT_EQ(log, (QList<Heard>{{"b", 1, false}, {"d", 1, true}}));
    // Closing the active window also clears the active one; with d gone, only b is left.
    device.NotifyHostClosed(&otherEditor);
    EXPECT_FALSE(device.HasActiveWindow());
    EXPECT_EQ(device.SystemStatusObservers().size(), 1);
}

TEST_F(StatusObservers, TheStorageCardStateIsTheCachedByte)
{
    EXPECT_EQ(device.sdCardStatus(), 0);
    QByteArray bytes = Status(1).StringValue();
    bytes[145] = 3;
    device.HTTP_ReceiveResponse(bytes, 7, QVariant(), 0);
    EXPECT_EQ(device.sdCardStatus(), 3);
    device.HTTP_ReceiveResponse(bytes.left(200), 7, QVariant(), 0);
    EXPECT_EQ(device.sdCardStatus(), 3) << "a cut reply changes nothing";
}

} // namespace
