#pragma once
#include "model/Resource.h"

// A named set of DMX channels.
class GroupResource : public Resource {
public:
    QString ClassName() const override { return QStringLiteral("GroupResource"); }
    // The 16-byte header, GroupMemoryBlock: letter, version, mask length.
    static constexpr qsizetype kHeaderSize = 16;
    static constexpr qsizetype kMaskBytes = 2;
    // The mask length is 16 bits wide.
    static constexpr qsizetype kMaxMaskBytes = 65535;

    explicit GroupResource(int64_t id = -1);

    QString FileExtension() const override;
    std::shared_ptr<Resource> NewInstance() const override;
    QByteArray StringValue() const override;
    void StringValue(const QByteArray &record) override;
    bool IsWhole(const QByteArray &record) const override;

    // One bit per channel, channel c at bit c - 1 (most significant bit first). A copy: change it
    // and assign it back.
    QByteArray mask() const { return mMask; }
    void mask(const QByteArray &bytes);
    // Number of bytes of the stored mask.
    uint16_t maskBytes() const { return uint16_t(std::min<qsizetype>(mMask.size(), kMaxMaskBytes)); }

    QString name;

private:
    QByteArray mMask;
};
