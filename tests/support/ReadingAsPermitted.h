#pragma once
#include <cstdint>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the thread that made it (the program's own, which reads an offline show's files)
// reads files and folders as their permissions say, also in a test run as root: the two capabilities
// that let an administrator read past permissions are set aside, and given back when it goes. Nothing
// else of the process changes; a run as an ordinary user has neither to set aside.
class ReadingAsPermitted {
public:
    ReadingAsPermitted()
    {
        mHeader.version = _LINUX_CAPABILITY_VERSION_3;
        mHeader.pid = 0;
        if (syscall(SYS_capget, &mHeader, mSaved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {mSaved[0], mSaved[1]};
        lowered[0].effective &= ~(Bit(CAP_DAC_OVERRIDE) | Bit(CAP_DAC_READ_SEARCH));
        mLowered = syscall(SYS_capset, &mHeader, lowered) == 0;
    }
    ~ReadingAsPermitted()
    {
        if (mLowered)
            syscall(SYS_capset, &mHeader, mSaved);
    }
    ReadingAsPermitted(const ReadingAsPermitted &) = delete;
    ReadingAsPermitted &operator=(const ReadingAsPermitted &) = delete;

private:
    static std::uint32_t Bit(int capability) { return std::uint32_t(1) << capability; }

    __user_cap_header_struct mHeader{};
    __user_cap_data_struct mSaved[2]{};
    bool mLowered = false;
};
