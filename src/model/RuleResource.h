#pragma once
#include "model/Resource.h"

// A show-wide rule, kept in the rule model's text form.
class RuleResource : public Resource {
public:
    QString ClassName() const override { return QStringLiteral("RuleResource"); }
    // The 32-byte header, RuleMemoryBlock: letter and version, the rest reserved.
    static constexpr qsizetype kHeaderSize = 32;

    // Constructor(): number -1 and a rule with an empty whenever phrase and one empty action.
    RuleResource();
    // Constructor(id): the number only; the rule text stays empty.
    explicit RuleResource(int64_t id);

    QString FileExtension() const override;
    std::shared_ptr<Resource> NewInstance() const override;
    QByteArray StringValue() const override;
    void StringValue(const QByteArray &record) override;
    bool IsWhole(const QByteArray &record) const override;

    QString name;
    QString ruleStr;
};
