#pragma once
#include "model/Resource.h"

// A script the device runs when incoming timecode reaches one position. The number is that
// position as the digits HHMMSSFF (01:02:30:45 is 1023045).
class TimecodeResource : public Resource {
public:
    QString ClassName() const override { return QStringLiteral("TimecodeResource"); }
    // The 16-byte header, TimecodeMemoryBlock: letter and version, the rest reserved.
    static constexpr qsizetype kHeaderSize = 16;

    explicit TimecodeResource(int64_t id = -1);

    QString FileExtension() const override;
    // Eight digits: 01023045.tcevent.
    QString FileName() const override;
    // The timecode: 01:02:30:45.
    QString IDString() const override;
    std::shared_ptr<Resource> NewInstance() const override;
    QByteArray StringValue() const override;
    void StringValue(const QByteArray &record) override;
    bool IsWhole(const QByteArray &record) const override;

    QString name;
    QString action;
};
