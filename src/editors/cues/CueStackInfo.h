#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The live record of a cue stack ("csi") or of a zone's presets ("pzi"): 280 bytes, little-endian.
struct CueStackInfo {
    static constexpr qsizetype kSize = 280;
    static constexpr int kMaxPairs = 32;
    static constexpr uint8_t kCueStackRecord = 0;
    static constexpr uint8_t kPresetZoneRecord = 1;
    // Bit 30 of a cue id marks the entry; it is added to a live text number the same way.
    static constexpr uint32_t kMarked = 0x40000000;

    QByteArray signature;
    uint16_t headerWord = 0;
    QByteArray headerBytes;
    uint8_t recordType = 0;
    uint8_t zonePlayback = 0;
    uint16_t pairCount = 0;
    std::array<uint32_t, 2 * kMaxPairs> data{};

    // The record in a reply: nullopt unless it starts with the letters "QV" in any case. A short reply
    // reads as zeros where it ends.
    static std::optional<CueStackInfo> Decode(const QByteArray &reply);

    // The pairs a reader may take: pairCount, but never more than the record holds.
    int UsedPairs() const;

    // The live text of the row whose record number is resID: decimal numbers joined by ",", empty when
    // nothing of the record names it.
    QString LiveText(bool cueIdiom, int resID) const;
};

// The commands that start a row on the device. Names go between double quotes unescaped, so a name
// holding a double quote or a line break would end the command early: those give nullopt.
namespace CueStackCommands {

bool NameIsSendable(const QString &name);
// A cue number for the device: resID / 100 without trailing zeros (150 gives 1.5, 1000 gives 10).
QString CueNumberText(int resID);
// "P<playback> STACK "<name>" Q<number>G"; no "P" part for a playback below 1.
std::optional<QString> PlayCue(const QString &stackName, int resID, int playback);
// "ZONE "<name>" PR<number>ON" at level 100, else "...PR<number>@<level>".
std::optional<QString> PlayPreset(const QString &zoneName, int resID, int level);

} // namespace CueStackCommands
