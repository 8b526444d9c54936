#pragma once
#include "model/Resource.h"

// A named command-language script, which the device may also offer in its front-panel menu.
class MacroResource : public Resource {
public:
    QString ClassName() const override { return QStringLiteral("MacroResource"); }
    // The 16-byte header, MacroMemoryBlock: letter, version, showInMenu.
    static constexpr qsizetype kHeaderSize = 16;
    static constexpr qsizetype kShowInMenu = 2;

    explicit MacroResource(int64_t id = -1);

    QString FileExtension() const override;
    std::shared_ptr<Resource> NewInstance() const override;
    QByteArray StringValue() const override;
    void StringValue(const QByteArray &record) override;
    bool IsWhole(const QByteArray &record) const override;

    QString name;
    QString action;
    uint8_t showInMenu = 0;
};
