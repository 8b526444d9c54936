#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "model/Resource.h"

// A show object whose record is whatever the test puts in it; with a range it is read and written
// by that range, as cues are.
class TestObject : public Resource {
public:
    explicit TestObject(int64_t id, std::optional<::Range> range = std::nullopt) : Resource(id), mRange(range)
    {
        directory = QStringLiteral("macros/");
    }
    QString FileExtension() const override { return QStringLiteral(".mac"); }
    std::optional<::Range> Range() const override { return mRange; }
    QByteArray StringValue() const override { return record; }
    void StringValue(const QByteArray &bytes) override { record = bytes; }
    QByteArray record;

private:
    std::optional<::Range> mRange;
};
