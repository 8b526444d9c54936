#pragma once
#include <QByteArray>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform {

// A fixed-size field of a record: bytes cut or padded with NULs to exactly size.
QByteArray FixedField(const QByteArray &bytes, qsizetype size);
// The text of a fixed-size field: its bytes up to the first NUL.
QByteArray FieldText(const QByteArray &field);

// Reads little-endian values from a byte buffer. It never reads past the end: a value that would
// cross the end reads as zero (the device's short replies rely on this) and marks the reader short.
class ByteReader {
public:
    explicit ByteReader(const QByteArray &data, qsizetype position = 0) : mData(data), mPos(position) {}

    qsizetype Position() const { return mPos; }
    void Seek(qsizetype position) { mPos = position; }
    void Skip(qsizetype count) { mPos += count; }
    qsizetype Size() const { return mData.size(); }
    qsizetype Remaining() const { return mPos >= mData.size() || mPos < 0 ? 0 : mData.size() - mPos; }
    bool AtEnd() const { return Remaining() == 0; }
    // True once any read has been cut short by the end of the data.
    bool WentShort() const { return mShort; }

    uint8_t UInt8() { return Read<uint8_t>(); }
    int8_t Int8() { return Read<int8_t>(); }
    uint16_t UInt16() { return Read<uint16_t>(); }
    int16_t Int16() { return Read<int16_t>(); }
    uint32_t UInt32() { return Read<uint32_t>(); }
    int32_t Int32() { return Read<int32_t>(); }
    uint64_t UInt64() { return Read<uint64_t>(); }
    int64_t Int64() { return Read<int64_t>(); }
    float Float() { return std::bit_cast<float>(Read<uint32_t>()); }
    double Double() { return std::bit_cast<double>(Read<uint64_t>()); }

    // count bytes, padded with zeros where the data ends first.
    QByteArray Bytes(qsizetype count);
    // Text up to the next NUL (consumed) or the end of the data.
    QByteArray CString();
    // A fixed field of count bytes holding NUL-terminated text; the whole field is consumed.
    QByteArray FixedCString(qsizetype count);

    // Values at an absolute offset, without moving the position.
    template <typename T> T At(qsizetype offset) const
    {
        static_assert(std::is_integral_v<T>);
        using U = std::make_unsigned_t<T>;
        if (offset < 0 || offset > mData.size() - qsizetype(sizeof(T)))
            return T(0);
        U value = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            value |= U(uint8_t(mData[offset + qsizetype(i)])) << (8 * i);
        return T(value);
    }

private:
    template <typename T> T Read()
    {
        T value = At<T>(mPos);
        if (mPos < 0 || mPos > mData.size() - qsizetype(sizeof(T)))
            mShort = true;
        mPos += qsizetype(sizeof(T));
        return value;
    }

    const QByteArray &mData;
    qsizetype mPos = 0;
    bool mShort = false;
};

// Appends little-endian values to a byte buffer.
class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(QByteArray initial) : mData(std::move(initial)) {}

    void UInt8(uint8_t v) { mData.append(char(v)); }
    void Int8(int8_t v) { UInt8(uint8_t(v)); }
    void UInt16(uint16_t v) { Write(v); }
    void Int16(int16_t v) { Write(uint16_t(v)); }
    void UInt32(uint32_t v) { Write(v); }
    void Int32(int32_t v) { Write(uint32_t(v)); }
    void UInt64(uint64_t v) { Write(v); }
    void Int64(int64_t v) { Write(uint64_t(v)); }
    void Float(float v) { Write(std::bit_cast<uint32_t>(v)); }
    void Double(double v) { Write(std::bit_cast<uint64_t>(v)); }
    void Bytes(const QByteArray &bytes) { mData.append(bytes); }
    // The text and its terminating NUL.
    void CString(const QByteArray &text);
    // text cut or padded with NULs to exactly count bytes.
    void FixedBytes(const QByteArray &text, qsizetype count);
    void Zeros(qsizetype count) { mData.append(count, '\0'); }

    // Overwrites values at an absolute offset, growing the buffer with zeros when needed.
    template <typename T> void PutAt(qsizetype offset, T value)
    {
        static_assert(std::is_integral_v<T>);
        using U = std::make_unsigned_t<T>;
        if (mData.size() < offset + qsizetype(sizeof(T)))
            mData.append(offset + qsizetype(sizeof(T)) - mData.size(), '\0');
        U u = U(value);
        for (size_t i = 0; i < sizeof(T); ++i)
            mData[offset + qsizetype(i)] = char(uint8_t(u >> (8 * i)));
    }

    qsizetype Size() const { return mData.size(); }
    const QByteArray &Data() const { return mData; }
    QByteArray Take() { return std::move(mData); }

private:
    template <typename T> void Write(T value)
    {
        for (size_t i = 0; i < sizeof(T); ++i)
            mData.append(char(uint8_t(value >> (8 * i))));
    }

    QByteArray mData;
};

// The UTF-8 of text, cut to at most maxBytes without splitting a character, so a text cut to fit a
// fixed field reads back as the same text each time it is stored.
QByteArray Utf8Prefix(const QString &text, qsizetype maxBytes);

} // namespace platform
