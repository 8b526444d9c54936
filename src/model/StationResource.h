#pragma once
#include <cstdint>

#include "model/LibConfig.h"
#include "model/Resource.h"

// A station's settings file, station.cfg: configuration text rather than a binary record. Each
// property reads or writes its top-level key of the tree when used; nothing is cached.
class StationResource : public Resource {
public:
    QString ClassName() const override { return QStringLiteral("StationResource"); }
    static constexpr int kIndicatorCount = 8;

    // Constructor(): number -1 and an empty tree.
    StationResource();
    // The number only; the tree is made on first use.
    explicit StationResource(int64_t id);

    QString FileName() const override;
    std::shared_ptr<Resource> NewInstance() const override;
    // The tree as configuration text.
    QByteArray StringValue() const override;
    // A new tree read from the text; keys the text doesn't reach read as their defaults. valid is
    // cleared when the text could not be read to its end.
    void StringValue(const QByteArray &text) override;

    LibConfig::ConfigPtr config() const;
    void config(LibConfig::ConfigPtr tree);

    // Indicator colour of state i (user1-4, on, off, mixed, locked).
    // 0xTTRRGGBB, as StringConversions reads and writes a colour.
    uint32_t colors(int index) const;
    void colors(int index, uint32_t color);

    QString name() const;
    [[nodiscard]] bool name(const QString &value);
    // The text setters answer false when the text cannot be held (it has a NUL character).
    // Station model: "Marlowen", "Tavel", "Tessel", "Custom", "KRX-214".
    QString style() const;
    [[nodiscard]] bool style(const QString &value);
    // 0 the controller's built-in station, 1 button stations and I/O interfaces, 4 touch screens.
    int64_t driverID() const;
    void driverID(int64_t value);
    int64_t hubID() const;
    void hubID(int64_t value);
    int64_t station() const;
    void station(int64_t value);
    // Housing colour: 0 white, 1 black, 2 ivory, 3 almond.
    int64_t colorID() const;
    void colorID(int64_t value);
    int64_t sizeID() const;
    void sizeID(int64_t value);
    // The built-in station always has 8 buttons, contacts and outputs and 2 ports.
    int64_t buttons() const;
    void buttons(int64_t value);
    int64_t contacts() const;
    void contacts(int64_t value);
    int64_t outputs() const;
    void outputs(int64_t value);
    int64_t ports() const;
    void ports(int64_t value);
    bool hasPages() const;
    void hasPages(bool value);
    bool webAccess() const;
    void webAccess(bool value);
    QString userName() const;
    [[nodiscard]] bool userName(const QString &value);
    QString password() const;
    [[nodiscard]] bool password(const QString &value);
    QString zone() const;
    [[nodiscard]] bool zone(const QString &value);
    int64_t viewportWidth() const;
    void viewportWidth(int64_t value);
    int64_t viewportHeight() const;
    void viewportHeight(int64_t value);
    // 0 not scaled, 1 stretched, 2 fitted from the centre, 3 filled from the centre,
    // 4 fitted from the top left, 5 filled from the top left.
    int64_t viewportScaleMode() const;
    void viewportScaleMode(int64_t value);

    // A new station of its style starts with a page: a touch screen's style ("Tessel", "Custom", in
    // any letter case), whose layouts are pages of buttons.
    bool NewStationInstanceIsPaged() const;
    // The viewport and scale mode a station of its style starts with; other styles keep theirs.
    void SetDefaultStationParams();

    // Shown as a warning mark in the property panel; not part of the text.
    bool conflictWarning = false;

private:
    int64_t Count(const char *key, int64_t builtInCount) const;
    int64_t Int(const char *key, int64_t defaultValue) const;
    void SetInt(const char *key, int64_t value);
    QString Text(const char *key) const;
    // False when the tree refused the text (one holding a NUL character), which it then does not hold.
    [[nodiscard]] bool SetText(const char *key, const QString &value);

    mutable LibConfig::ConfigPtr mConfig;
};
