#include "device/CPUInfo.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "base/Bytes.h"

namespace {
void SwapField(QByteArray &bytes, qsizetype offset, int width)
{
    if (offset + width <= bytes.size())
        std::reverse(bytes.begin() + offset, bytes.begin() + offset + width);
}
} // namespace

namespace {
// Every field of the record is 32 bits wide but the process count and its padding.
constexpr std::pair<qsizetype, int> kCPUInfoFields[] = {
    {0, 4},  {4, 4},  {8, 4},  {12, 4}, {16, 4}, {20, 4}, {24, 4}, {28, 4}, {32, 4},
    {36, 4}, {40, 2}, {42, 2}, {44, 4}, {48, 4}, {52, 4}, {56, 4}, {60, 4}};
} // namespace

CPUInfo::CPUInfo(const QByteArray &bytes, bool littleEndian)
{
    setStringValue(bytes, littleEndian);
}

uint32_t CPUInfo::U32(qsizetype offset) const
{
    return platform::ByteReader(mBytes).At<uint32_t>(offset);
}

uint32_t CPUInfo::loads(int index) const
{
    if (index < 0 || index > 2)
        throw std::out_of_range("loads index");
    return U32(kLoads + 4 * index);
}

uint16_t CPUInfo::processCount() const
{
    return platform::ByteReader(mBytes).At<uint16_t>(kProcessCount);
}

void CPUInfo::EndianSwap()
{
    for (auto [offset, width] : kCPUInfoFields)
        SwapField(mBytes, offset, width);
}

QByteArray CPUInfo::StringValue(bool littleEndian) const
{
    CPUInfo copy = *this;
    if (!littleEndian)
        copy.EndianSwap();
    return copy.mBytes;
}

void CPUInfo::setStringValue(const QByteArray &bytes, bool littleEndian)
{
    mBytes = platform::FixedField(bytes, kSize);
    if (!littleEndian)
        EndianSwap();
}
