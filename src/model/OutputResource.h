#pragma once
#include "model/Resource.h"

// One output of a station; its record holds only its name.
class OutputResource : public Resource {
public:
    QString ClassName() const override { return QStringLiteral("OutputResource"); }
    // The 32-byte header, OutputMemoryBlock: letter and version, the rest reserved.
    static constexpr qsizetype kHeaderSize = 32;

    explicit OutputResource(int64_t id = -1);

    QString FileExtension() const override;
    bool IsEmpty() const override;
    std::shared_ptr<Resource> NewInstance() const override;
    QByteArray StringValue() const override;
    void StringValue(const QByteArray &record) override;
    bool IsWhole(const QByteArray &record) const override;

    QString name;
};
