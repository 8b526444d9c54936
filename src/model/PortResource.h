#pragma once
#include "model/Resource.h"

// One serial port of a station: bit rate, data format, receive protocol and options.
class PortResource : public Resource {
public:
    QString ClassName() const override { return QStringLiteral("PortResource"); }
    // The 32-byte header, PortMemoryBlock.
    struct PortMemoryBlock {
        static constexpr qsizetype kSize = 32;
        static constexpr qsizetype kBaud = 2; // not aligned
        static constexpr qsizetype kFormat = 7;
        static constexpr qsizetype kRxProtocol = 9;
        static constexpr qsizetype kFlags = 10;
    };
    static constexpr int64_t kDefaultBaud = 115200;

    // Constructor(): number -1 and the port's defaults, 115200 bit/s 8-N-1.
    PortResource();
    // Constructor(id): the number only; the bit rate stays 0.
    explicit PortResource(int64_t id);

    QString FileExtension() const override;
    // True while every property holds the default of PortResource().
    bool IsEmpty() const override;
    std::shared_ptr<Resource> NewInstance() const override;
    QByteArray StringValue() const override;
    void StringValue(const QByteArray &record) override;
    bool IsWhole(const QByteArray &record) const override;

    int64_t baud = 0;
    // 1 echo received characters, 2 reply with the command result.
    int64_t flags = 0;
    // 0 8-N-1 ... 12 9-N-1.
    int64_t format = 0;
    QString name;
    // 0 none, 1 command text in brackets, 2 command lines with CR/LF, 3 hub protocol.
    int64_t rxProtocol = 0;
};
