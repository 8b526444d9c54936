/*
 * Expands run-length blocks into a buffer the caller has already sized, checking each run against
 * both buffers before writing it.
 */
#include "device/RunLengthEncoding.h"

namespace RunLengthEncoding {

bool RLEDecode(QByteArray &dest, const QByteArray &src)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < src.size()) {
        const auto c = uint8_t(src[i++]);
        if (c & 0x80) {
            // 0x80 copies one byte, 0x83 four.
            const qsizetype count = (c & 0x7F) + 1;
            if (i + count > src.size() || j + count > dest.size())
                return false;
            std::copy_n(src.constData() + i, count, dest.data() + j);
            i += count;
            j += count;
        } else {
            // 0x00 writes the next byte twice, 0x7F 129 times.
            const qsizetype count = c + 2;
            if (i >= src.size() || j + count > dest.size())
                return false;
            std::fill_n(dest.data() + j, count, src[i]);
            i += 1;
            j += count;
        }
    }
    return true;
}

} // namespace RunLengthEncoding
