/*
 * Handles fixed-width and NUL-terminated fields in byte buffers. FixedField and FieldText hold the
 * padding and trimming rules that the reader's and writer's field methods build on. Reads past the
 * end give zeros or empty text and set mShort rather than fail.
 */
#include "base/Bytes.h"

#include <algorithm>

namespace platform {

QByteArray FixedField(const QByteArray &bytes, qsizetype size)
{
    if (size <= 0)
        return {};
    QByteArray field = bytes.left(size);
    field.append(size - field.size(), '\0');
    return field;
}

QByteArray FieldText(const QByteArray &field)
{
    const qsizetype end = field.indexOf('\0');
    return end < 0 ? field : field.left(end);
}

QByteArray ByteReader::Bytes(qsizetype count)
{
    if (count <= 0)
        return {};
    QByteArray out(count, '\0');
    qsizetype available = std::min(count, Remaining());
    if (available > 0)
        std::memcpy(out.data(), mData.constData() + mPos, size_t(available));
    if (available < count)
        mShort = true;
    // The position moves by the full count even when data ran out, so later fields keep their
    // offsets.
    mPos += count;
    return out;
}

QByteArray ByteReader::CString()
{
    qsizetype start = std::max<qsizetype>(mPos, 0);
    if (start >= mData.size()) {
        mShort = true;
        mPos = std::max(mPos, mData.size()) + 1;
        return {};
    }
    qsizetype end = mData.indexOf('\0', start);
    if (end < 0) {
        mPos = mData.size();
        return mData.mid(start);
    }
    mPos = end + 1;
    return mData.mid(start, end - start);
}

QByteArray ByteReader::FixedCString(qsizetype count)
{
    return FieldText(Bytes(count));
}

void ByteWriter::CString(const QByteArray &text)
{
    // Text after an embedded NUL is dropped, since CString on the reader would stop there.
    qsizetype end = text.indexOf('\0');
    mData.append(end < 0 ? text : text.left(end));
    mData.append('\0');
}

void ByteWriter::FixedBytes(const QByteArray &text, qsizetype count)
{
    mData.append(FixedField(text, count));
}

QByteArray Utf8Prefix(const QString &text, qsizetype maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes)
        return bytes;
    // bytes[cut] is the first byte dropped. Cutting é (C3 A9) to one byte finds A9, backs up and
    // leaves nothing.
    qsizetype cut = std::max<qsizetype>(maxBytes, 0);
    // Continuation bytes are 10xxxxxx; back up to the byte that starts their character.
    while (cut > 0 && (uint8_t(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

} // namespace platform
