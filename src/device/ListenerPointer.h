#pragma once
#include <QObject>
#include <QPointer>

// A listener held by a request that may outlive it. Listeners are QObjects; once the object is
// destroyed the pointer reads as null and the reply is dropped.
template <typename Interface> class ListenerPointer {
public:
    ListenerPointer() = default;
    ListenerPointer(Interface *listener) : mListener(listener), mObject(dynamic_cast<QObject *>(listener))
    {
        mTracked = mObject != nullptr;
    }

    // The listener, or nullptr when none was given or it has been destroyed.
    Interface *get() const
    {
        if (mTracked && mObject.isNull())
            return nullptr;
        return mListener;
    }
    Interface *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Identity with a listener, also after it is gone (compares the address only).
    bool Is(const Interface *listener) const { return listener != nullptr && listener == mListener; }
    void reset() { *this = ListenerPointer(); }

private:
    Interface *mListener = nullptr;
    QPointer<QObject> mObject;
    bool mTracked = false;
};
