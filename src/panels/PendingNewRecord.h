#pragma once
#include <cstdint>
#include <memory>

class Resource;

// The new record that lives only in its page's list until it is first stored: its number, and the
// object itself, since a file listed later under that number is another record.
class PendingNewRecord {
public:
    // -1 while none waits.
    int64_t Number() const { return mNumber; }
    // That very object, waiting.
    bool Is(const std::shared_ptr<Resource> &res) const;
    // Any object under the waiting number.
    bool HasNumberOf(const std::shared_ptr<Resource> &res) const;
    // The object last held, waiting or not.
    std::shared_ptr<Resource> Object() const { return mObject.lock(); }
    void Hold(int64_t number, const std::shared_ptr<Resource> &res);
    void Drop() { mNumber = -1; }

private:
    int64_t mNumber = -1;
    std::weak_ptr<Resource> mObject;
};
