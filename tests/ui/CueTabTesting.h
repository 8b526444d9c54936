#pragma once
#include <QObject>
#include <QUrl>
#include <algorithm>
#include <initializer_list>
#include <memory>

#include "PageHostStub.h"
#include "device/QVShowConfig.h"
#include "model/CueResource.h"
#include "model/ZoneResource.h"

// What the Contents and Capture tab tests share: cues built channel by channel, and a window that
// is only a page host with a show configuration.
namespace CueTabTesting {

// Sets channel n (from 1) in a mask, most significant bit of each byte first.
inline void SetChannel(QByteArray &mask, int channel)
{
    const int bit = channel - 1;
    if (mask.size() <= bit / 8)
        mask.append(QByteArray(bit / 8 + 1 - mask.size(), '\0'));
    mask[bit / 8] = char(uint8_t(mask[bit / 8]) | (0x80u >> (bit % 8)));
}

inline QByteArray Mask(std::initializer_list<int> channels)
{
    QByteArray mask;
    for (int n : channels)
        SetChannel(mask, n);
    return mask;
}

inline QByteArray MaskRange(int first, int last)
{
    QByteArray mask;
    for (int n = first; n <= last; ++n)
        SetChannel(mask, n);
    return mask;
}

// A valid cue of that type holding the given channels, every level 0 unless set later.
inline std::shared_ptr<CueResource> Cue(int64_t channels, const QByteArray &mask, int64_t type = CueResource::kCue,
                                        int64_t id = 100)
{
    auto cue = std::make_shared<CueResource>(id);
    cue->type = type;
    cue->channels = channels;
    cue->mask = mask;
    cue->mask.append(QByteArray(std::max<qsizetype>(0, (channels + 7) / 8 - cue->mask.size()), '\0'));
    cue->levels = QByteArray(channels, '\0');
    cue->valid = true;
    return cue;
}

inline std::shared_ptr<ZoneResource> Zone(const QByteArray &mask)
{
    auto zone = std::make_shared<ZoneResource>();
    zone->mask = mask;
    return zone;
}

inline QVariant Data(const std::shared_ptr<CueResource> &cue)
{
    return QVariant::fromValue(std::shared_ptr<Resource>(cue));
}

// A window as the Capture tab sees one: the show configuration and whether it edits the show the
// device runs.
class HostWindow : public QObject, public PageHostStub {
public:
    explicit HostWindow(const QByteArray &configText = "dmx = { channelCount = 512; playbackCount = 3; };\n")
        : mConfig(std::make_unique<QVShowConfig>(nullptr, QStringLiteral("/show/")))
    {
        mConfig->UpdateConfigData(configText);
    }
    QVShowConfig *config() const override { return mConfig.get(); }
    bool EditsRunningShow() const override { return runsShow; }

    bool runsShow = false;

private:
    std::unique_ptr<QVShowConfig> mConfig;
};

// The command an exe.cgi target carries, decoded; empty for any other target.
inline QString CommandOf(const QByteArray &target)
{
    const int at = target.indexOf("&cmd=");
    if (!target.startsWith("/exe.cgi?") || at < 0)
        return {};
    QByteArray encoded = target.mid(at + 5);
    encoded.replace('+', ' ');
    return QUrl::fromPercentEncoding(encoded);
}

} // namespace CueTabTesting
