#pragma once
#include <QStringList>

#include "model/Resource.h"

// Reacts to the level of one DMX input channel: rules on entering or leaving a range (mode 0), a
// submaster that follows the level (1), or a script run when the level changes (2).
class DMXTrigResource : public Resource {
public:
    QString ClassName() const override { return QStringLiteral("DMXTrigResource"); }
    // The 16-byte header, DMXTrigMemoryBlock.
    struct DMXTrigMemoryBlock {
        static constexpr qsizetype kSize = 16;
        static constexpr qsizetype kMode = 2;
        static constexpr qsizetype kChannel = 4;
        static constexpr qsizetype kFirst = 6;
        static constexpr qsizetype kSecond = 8;
        static constexpr qsizetype kInvert = 10;
        static constexpr qsizetype kRuleCount = 15;
    };
    enum Mode : int64_t { kRange = 0, kSubmaster = 1, kActOnChange = 2 };

    // Constructor(): number -1, range 128 to 255.
    DMXTrigResource();
    // Constructor(id): the number only; the range stays 0 to 0.
    explicit DMXTrigResource(int64_t id);

    QString FileExtension() const override;
    std::shared_ptr<Resource> NewInstance() const override;
    QByteArray StringValue() const override;
    void StringValue(const QByteArray &record) override;
    bool IsWhole(const QByteArray &record) const override;

    QString action;
    int64_t channel = 0;
    int64_t delay = 0;
    bool invert = false;
    int64_t mode = kRange;
    QString name;
    int64_t playback = 0;
    int64_t rangeHigh = 0;
    int64_t rangeLow = 0;
    QStringList rules;
};
