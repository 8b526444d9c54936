#pragma once
#include <algorithm>
#include <array>
#include <functional>
#include <memory>

// The most connections one transport keeps to a device at a time.
inline constexpr int kConnectionPoolSize = 8;

// The connections one transport keeps to a device, at most limit (kSize unless fewer are given) at a
// time. A connection holds its slot until it gives it back; freed then hears that a request waiting
// for one can go now.
template <class Connection>
class ConnectionPool {
public:
    static constexpr int kSize = kConnectionPoolSize;

    explicit ConnectionPool(std::function<void()> freed, int limit = kSize)
        : mFreed(std::move(freed)), mLimit(std::clamp(limit, 1, kSize))
    {
    }
    ConnectionPool(const ConnectionPool &) = delete;
    ConnectionPool &operator=(const ConnectionPool &) = delete;

    // A free slot filled with make(slot index), or none when every slot is busy.
    template <class Make>
    Connection *Take(Make make)
    {
        for (int i = 0; i < mLimit; ++i) {
            if (!mSlots[i]) {
                mSlots[i] = make(i);
                return mSlots[i];
            }
        }
        return nullptr;
    }
    // The same, with the new connection giving its slot back here once released; stray hears of a
    // released connection that held no slot. After the pool has gone, a release gives back nothing.
    template <class Make>
    Connection *TakeGivingBack(Make make, std::function<void()> stray)
    {
        return Take([&](int index) {
            Connection *made = make(index);
            made->GiveBackTo([this, alive = std::weak_ptr<const int>(mAlive), stray](Connection *released) {
                if (!alive.expired() && !Give(released) && stray)
                    stray();
            });
            return made;
        });
    }
    // Empties the connection's slot; false when it holds none.
    bool Give(Connection *connection)
    {
        for (auto &slot : mSlots) {
            if (slot == connection) {
                slot = nullptr;
                if (mFreed)
                    mFreed();
                return true;
            }
        }
        return false;
    }
    int Busy() const
    {
        return int(std::count_if(mSlots.begin(), mSlots.end(), [](auto *c) { return c != nullptr; }));
    }
    template <class Test>
    bool Any(Test test) const
    {
        return std::any_of(mSlots.begin(), mSlots.end(), [&](auto *c) { return c && test(c); });
    }
    // Releases every connection for which test holds, after it has stopped hearing its listener.
    template <class Test>
    void ReleaseWhere(Test test)
    {
        for (auto &slot : mSlots) {
            if (slot && test(slot)) {
                Connection *connection = slot;
                connection->listener.reset();
                connection->Release(); // gives back the slot
                slot = nullptr;
            }
        }
    }
    const std::array<Connection *, kSize> &Slots() const { return mSlots; }

private:
    std::array<Connection *, kSize> mSlots{};
    std::function<void()> mFreed;
    int mLimit = kSize;
    // Outlives the pool only in the connections' weak copies: they can tell it has gone.
    std::shared_ptr<const int> mAlive = std::make_shared<const int>(0);
};
