#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "base/SocketIO.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// A fresh anonymous mapping: none of its pages is in memory until it is written or readied.
class Mapping {
public:
    explicit Mapping(qint64 size) : mSize(size)
    {
        void *at = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        mData = at == MAP_FAILED ? nullptr : static_cast<char *>(at);
    }
    ~Mapping()
    {
        if (mData)
            ::munmap(mData, size_t(mSize));
    }
    char *Data() const { return mData; }
    // Bytes of the mapping backed by memory.
    qint64 Resident() const
    {
        const qint64 page = ::sysconf(_SC_PAGESIZE);
        std::vector<unsigned char> pages(size_t((mSize + page - 1) / page));
        if (::mincore(mData, size_t(mSize), pages.data()) != 0)
            return -1;
        qint64 resident = 0;
        for (unsigned char p : pages)
            resident += (p & 1) * page;
        return resident;
    }

private:
    char *mData = nullptr;
    qint64 mSize;
};

// Whether the system readies pages on request; older kernels refuse it, and then nothing is warmed.
bool SystemReadiesPages()
{
    Mapping probe(::sysconf(_SC_PAGESIZE));
    return probe.Data() && ::madvise(probe.Data(), size_t(::sysconf(_SC_PAGESIZE)), MADV_POPULATE_WRITE) == 0;
}

} // namespace

TEST(PageWarmer, ReadiesEveryPageAndKeepsTheBytesAlreadyWritten)
{
    if (!SystemReadiesPages())
        GTEST_SKIP() << "the system readies no pages on request";
    const qint64 size = 24 * kMiB;
    Mapping buffer(size);
    ASSERT_NE(buffer.Data(), nullptr);
    // The front is filled before the warmer starts, and its end after; neither may change.
    const qint64 front = 5 * kMiB + 123;
    for (qint64 i = 0; i < front; ++i)
        buffer.Data()[i] = char(i % 251 + 1);
    auto warmer = std::make_unique<platform::SocketIO::PageWarmer>(buffer.Data(), size);
    warmer->Filled(front);
    ASSERT_TRUE(waitUntil([&] { return buffer.Resident() == size; }, 20000)) << buffer.Resident();
    for (qint64 i = size - 7; i < size; ++i)
        buffer.Data()[i] = char(i % 13 + 1);
    warmer.reset();
    for (qint64 i = 0; i < front; ++i)
        ASSERT_EQ(buffer.Data()[i], char(i % 251 + 1)) << "at " << i;
    for (qint64 i = front; i < size - 7; ++i)
        ASSERT_EQ(buffer.Data()[i], 0) << "at " << i;
    for (qint64 i = size - 7; i < size; ++i)
        ASSERT_EQ(buffer.Data()[i], char(i % 13 + 1)) << "at " << i;
}

TEST(PageWarmer, AFillingThatStallsHoldsOnlyTheFewPagesAheadOfIt)
{
    if (!SystemReadiesPages())
        GTEST_SKIP() << "the system readies no pages on request";
    const qint64 size = 256 * kMiB;
    Mapping buffer(size);
    ASSERT_NE(buffer.Data(), nullptr);
    {
        platform::SocketIO::PageWarmer warmer(buffer.Data(), size);
        // Nothing filled yet: the warmer readies what lies just ahead and then waits for the filling.
        ASSERT_TRUE(waitUntil([&] { return buffer.Resident() >= 32 * kMiB; }, 20000)) << buffer.Resident();
    }
    // Stopped, it has readied no more than its stretch ahead and the slice it was on.
    EXPECT_LE(buffer.Resident(), 36 * kMiB);
    EXPECT_LT(buffer.Resident(), size / 4);
}
#endif
