#pragma once
#include <QStringList>
#include <optional>

#include "model/Resource.h"
#include "model/ResourceExtensions.h"

class ZoneResource;

// A cue with levels, a stream cue or a preset; all three share the "C" record. A cue's number is
// its cue number times 100 (cue 1.5 is 150); a preset's is a plain integer.
class CueResource : public Resource {
public:
    QString ClassName() const override { return QStringLiteral("CueResource"); }
    enum Type : int64_t { kCue = 0, kStream = 1, kPreset = 2 };

    // The 64-byte header, CueMemoryBlock.
    struct CueMemoryBlock {
        static constexpr qsizetype kSize = 64;
        static constexpr qsizetype kType = 2;
        static constexpr qsizetype kFadeUpTime = 4;
        static constexpr qsizetype kFadeUpDelay = 8;
        static constexpr qsizetype kFadeDownTime = 12;
        static constexpr qsizetype kFadeDownDelay = 16;
        static constexpr qsizetype kFollowTime = 20;
        static constexpr qsizetype kLinkCue = 24;
        static constexpr qsizetype kStreamDuration = 32;
        static constexpr qsizetype kStreamTrimBegin = 36;
        static constexpr qsizetype kStreamTrimEnd = 40;
        static constexpr qsizetype kStreamMode = 44;
        static constexpr qsizetype kRuleCount = 61;
        static constexpr qsizetype kChannels = 62;
    };
    // Where a stream cue's data starts; everything before it must fit in front.
    static constexpr qsizetype kStreamOffset = 4096;
    // Cues are loaded and stored by this range, so long streams stay on the device.
    static constexpr qsizetype kRangeLength = 24576;
    static constexpr int64_t kDefaultChannels = 2048;

    explicit CueResource(int64_t id = -1);
    // Constructor(source): the source's number and record; not its folder.
    CueResource(const CueResource &source);
    CueResource &operator=(const CueResource &) = delete;

    QString FileExtension() const override;
    QString FileName() const override;
    QString IDString() const override;
    std::shared_ptr<Resource> NewInstance() const override;
    bool PartiallyLoaded() const override;
    std::optional<::Range> Range() const override;
    // Empty (after a warning in the model log) for a cue that has no record: an unknown type, or a stream
    // cue whose name, action and rules don't fit in front of the stream.
    QByteArray StringValue() const override;
    void StringValue(const QByteArray &record) override;
    // Of a cue read by its range, the part up to the stream's data.
    bool IsWhole(const QByteArray &record) const override;

    // The channel's level 0-255, or -1 when the channel is not in the cue (or in the zone's mask
    // when a zone is given); 0 for a channel out of range when a zone is given.
    int64_t ChannelValue(int64_t channel, const ZoneResource *zone = nullptr) const;

    ResourceExtensions::FadeTimes fadeTimes() const;
    void fadeTimes(const ResourceExtensions::FadeTimes &fades);

    int64_t type = kCue;
    int64_t channels = kDefaultChannels;
    QByteArray mask;
    QByteArray levels;
    float fadeUpTime = 0;
    float fadeUpDelay = 0;
    float fadeDownTime = 0;
    float fadeDownDelay = 0;
    float followTime = 0;
    int64_t linkCue = -1;
    QString name;
    // A single script of older records; reading turns it into the first rule.
    QString action;
    QStringList rules;
    std::optional<QByteArray> streamData;
    // In 1/40 s.
    int64_t streamDuration = 0;
    // 0 Follow, 1 Loop, 2 None, 3 Release.
    int64_t streamMode = 0;
    int64_t streamTrimBegin = 0;
    int64_t streamTrimEnd = 0;
    bool newResource = false;

private:
    QByteArray Header(int64_t storedChannels, int ruleCount) const;
    void AppendStrings(QByteArray &record, int ruleCount) const;
};
