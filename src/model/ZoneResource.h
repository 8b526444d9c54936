#pragma once
#include "model/Resource.h"

// A set of channels with a playback of its own, on which the zone's presets play.
class ZoneResource : public Resource {
public:
    QString ClassName() const override { return QStringLiteral("ZoneResource"); }
    // Record header: letter, version, playback, reserved up to the mask at 32.
    static constexpr qsizetype kHeaderSize = 2080;
    static constexpr qsizetype kMaskOffset = 32;
    static constexpr qsizetype kMaskSize = 2048;
    static constexpr qsizetype kTrailerSize = 4;

    explicit ZoneResource(int64_t id = -1);

    QString FileExtension() const override;
    std::shared_ptr<Resource> NewInstance() const override;
    QByteArray StringValue() const override;
    void StringValue(const QByteArray &record) override;
    bool IsWhole(const QByteArray &record) const override;

    // One bit per channel, channel c at bit c - 1 (most significant bit first); 16384 channels.
    QByteArray mask;
    // Counted from 0: 0 is playback 1.
    uint8_t playbackIndex = 0;
};
