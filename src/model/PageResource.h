#pragma once
#include <QStringList>

#include "model/Resource.h"

// One page of a station: name, optional PIN and rules. Its number lives in its folder; the record
// is always 0.page.
class PageResource : public Resource {
public:
    QString ClassName() const override { return QStringLiteral("PageResource"); }
    // The 32-byte header, PageMemoryBlock.
    static constexpr qsizetype kHeaderSize = 32;
    static constexpr qsizetype kPinOffset = 8;
    static constexpr qsizetype kPinSize = 8;
    static constexpr qsizetype kRuleCount = 31;
    // The rule count is one byte: rules past it would be lost on store.
    static constexpr int kMaxRules = 255;

    explicit PageResource(int64_t id = -1);

    QString FileExtension() const override;
    QString FileName() const override;
    std::shared_ptr<Resource> NewInstance() const override;
    QByteArray StringValue() const override;
    void StringValue(const QByteArray &record) override;
    bool IsWhole(const QByteArray &record) const override;

    QString name;
    // Empty: no PIN. The record keeps at most 8 bytes.
    QString pin;
    QStringList rules;
};
