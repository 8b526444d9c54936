#pragma once

// A control whose open handler runs once: when its window opens its controls, or at its first show.
namespace platform {

class Openable {
public:
    virtual ~Openable() = default;

    void OpenControl()
    {
        if (mOpened)
            return;
        mOpened = true;
        RunOpen();
    }
    bool IsOpened() const { return mOpened; }

protected:
    virtual void RunOpen() = 0;

private:
    bool mOpened = false;
};

} // namespace platform
