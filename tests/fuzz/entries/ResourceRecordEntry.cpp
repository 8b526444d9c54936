/*
 * Loads arbitrary bytes into a show object as its stored record, then checks that what the object
 * writes is stable: read into a fresh object and written again, it must come out byte for byte the
 * same. A record that leaves the object invalid passes, as there is then nothing to compare. The
 * seeds use the same kind table, so that seed and entry agree on what the leading byte selects.
 */
#include "FuzzEntries.h"
#include "model/CueResource.h"
#include "model/PageResource.h"
#include "model/Resource.h"
#include "model/StationResource.h"
#include "model/ZoneResource.h"

namespace FuzzEntries {

namespace {

// The order is part of the input format: index 0 must stay CueResource and 5 PageResource, because
// the seeds below write those numbers by hand.
const char *const kKinds[] = {
    "CueResource",    "DMXTrigResource", "GroupResource",    "MacroResource",  "OutputResource",
    "PageResource",   "PortResource",    "RuleResource",     "StationResource", "TimecodeResource",
    "TimerResource",  "TriggerResource", "ZoneResource",
};
constexpr int kKindCount = int(sizeof kKinds / sizeof kKinds[0]);

} // namespace

// A show object's file: the first byte picks the kind, the rest is the record as loaded.
bool ResourceRecord(const uint8_t *data, size_t size)
{
    if (size == 0)
        return true;
    // The modulo gives every byte a kind: with 13 names, 18 selects index 5, PageResource.
    const QString kind = QLatin1String(kKinds[data[0] % kKindCount]);
    const QByteArray record = Bytes(data + 1, size - 1);

    std::shared_ptr<Resource> object = Resource::FromClassName(kind);
    if (!object)
        return false;
    object->StringValue(record);
    object->IsEmpty();
    object->FileName();
    object->IDString();
    object->Range();
    object->PartiallyLoaded();
    if (auto cue = std::dynamic_pointer_cast<CueResource>(object)) {
        ZoneResource zone;
        zone.mask = QByteArray(ZoneResource::kMaskSize, '\x55');
        // Channels on both sides of each edge: a cue that loaded with 16 channels is asked for 16
        // and 17 as well.
        for (int64_t channel : {int64_t(-1), int64_t(0), int64_t(1), int64_t(512), cue->channels, cue->channels + 1,
                                int64_t(16384), int64_t(16385)}) {
            cue->ChannelValue(channel);
            cue->ChannelValue(channel, &zone);
        }
        cue->fadeTimes();
    }
    if (auto station = std::dynamic_pointer_cast<StationResource>(object)) {
        // Runs one index past each end, so colors() also has to cope with -1 and kIndicatorCount.
        for (int i = -1; i <= StationResource::kIndicatorCount; ++i)
            station->colors(i);
        station->name();
        station->buttons();
    }

    // A record once read writes out, and that record reads back to the same object: loading and
    // storing a show loses nothing more the second time round.
    const QByteArray written = object->StringValue();
    if (object->valid && !written.isEmpty()) {
        std::shared_ptr<Resource> again = Resource::FromClassName(kind);
        again->StringValue(written);
        if (!again->valid || again->StringValue() != written)
            return false;
    }
    // Clone may give null, which passes; the comparison is only run, its answer is not judged.
    if (std::shared_ptr<Resource> copy = object->Clone())
        copy->IsEqualTo(object.get());
    return true;
}

QList<QByteArray> ResourceRecordSeeds()
{
    QList<QByteArray> seeds;
    for (int k = 0; k < kKindCount; ++k) {
        std::shared_ptr<Resource> object = Resource::FromClassName(QLatin1String(kKinds[k]));
        seeds.append(char(k) + object->StringValue());
    }
    CueResource cue(3);
    cue.name = QStringLiteral("Front wash");
    cue.rules = {QStringLiteral("Channel 1 At 50"), QStringLiteral("Cue 2 Go")};
    cue.channels = 16;
    // Two mask bytes hold 16 bits and there are 16 level bytes, in step with the 16 channels
    // above.
    cue.mask = QByteArray(2, '\xFF');
    cue.levels = QByteArray(16, '\x80');
    cue.fadeUpTime = 1.5f;
    cue.linkCue = 7;
    seeds.append(char(0) + cue.StringValue());
    PageResource page;
    page.name = QStringLiteral("Page é");
    page.pin = QStringLiteral("1234");
    page.rules = {QStringLiteral("W:1")};
    seeds.append(char(5) + page.StringValue());
    return seeds;
}

} // namespace FuzzEntries
