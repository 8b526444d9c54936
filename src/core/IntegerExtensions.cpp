#include "core/IntegerExtensions.h"

#include <utility>

namespace IntegerExtensions {

bool BitTest(int64_t value, int64_t bit)
{
    if (bit < 0 || bit >= 32)
        return false;
    return (uint64_t(value) & (uint64_t(0x80000000u) >> bit)) != 0;
}

int64_t FromHexSAFE(const QString &text)
{
    if (text.isEmpty())
        return 0;
    bool ok = false;
    qulonglong value = text.toULongLong(&ok, 16);
    // Colour texts come from files; damaged digits read as 0 rather than stopping the program.
    return ok ? int64_t(value) : 0;
}

void MakeAscending(int64_t &a, int64_t &b)
{
    if (b < a)
        std::swap(a, b);
}

} // namespace IntegerExtensions
