#pragma once
#include <QStringList>
#include <array>

#include "model/Resource.h"

// A button or contact input of a station: a rule list, or one quick function with its target,
// level, fade, playback, indicator and press-and-hold options. resType 0 is a button, 1 a contact.
class TriggerResource : public Resource {
public:
    QString ClassName() const override { return QStringLiteral("TriggerResource"); }
    // The record keeps its rule count in one byte: rules past it would be lost on store.
    static constexpr int kMaxRules = 255;
    // The 64-byte header, TriggerMemoryBlock.
    struct TriggerMemoryBlock {
        static constexpr qsizetype kSize = 64;
        static constexpr qsizetype kFn = 2;
        static constexpr qsizetype kTarget = 3;
        static constexpr qsizetype kParameter = 4;
        static constexpr qsizetype kValue = 12;
        static constexpr qsizetype kColors = 16;
        static constexpr qsizetype kFadeUpTime = 48;
        static constexpr qsizetype kFadeDownTime = 52;
        static constexpr qsizetype kRecordHoldTime = 58;
        static constexpr qsizetype kOptionFlags = 59;
        static constexpr qsizetype kPlaybackIndex = 60;
        static constexpr qsizetype kIndicatorMode = 61;
        static constexpr qsizetype kRuleStartIndex = 62;
        static constexpr qsizetype kRuleCount = 63;
    };
    // In the parameter number: the parameter is the text after the name.
    static constexpr int32_t kParameterIsText = INT32_MIN;
    static constexpr uint8_t kRuleList = 0;
    static constexpr uint8_t kNoFunction = 255;
    // Black and fully transparent: no colour set.
    static constexpr uint32_t kNoColor = 0xFF000000u;

    // Constructor(id): no function, no colours, a button.
    explicit TriggerResource(int64_t id = -1);

    QString FileExtension() const override;
    bool IsEmpty() const override;
    std::shared_ptr<Resource> NewInstance() const override;
    QByteArray StringValue() const override;
    void StringValue(const QByteArray &record) override;
    bool IsWhole(const QByteArray &record) const override;

    QString TargetName() const;
    bool UsesFadeTime() const;
    bool UsesParam1() const;
    bool UsesPlaybackIndex() const;
    bool UsesPushHoldAdjust() const;
    bool UsesPushHoldRecord() const;
    bool UsesTarget() const;
    bool UsesValue() const;

    // A colour (0xTTRRGGBB) packed as the record stores it: red in the low byte, then green, blue, and
    // transparency; and back.
    static uint32_t ColorToUInt32(uint32_t color);
    static uint32_t UInt32ToColor(uint32_t value);

    uint8_t fn = kNoFunction;
    // 0 Channel, 1 Group, 2 Submaster, 3 Cue, 4 Preset, 5 Variable.
    uint8_t target = 0;
    QString param1;
    int64_t value = 0;
    int64_t optionFlags = 0;
    uint8_t playbackIndex = 0;
    float fadeUpTime = 0;
    float fadeDownTime = 0;
    uint8_t recordHoldTime = 0;
    uint8_t indicatorMode = 0;
    // user1-4, on, off, mixed, locked; 0xTTRRGGBB.
    std::array<uint32_t, 8> colors;
    QString name;
    QStringList rules;
};
