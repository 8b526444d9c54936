#include "core/FadeTimes.h"

#include "base/Bytes.h"

namespace ResourceExtensions {

QByteArray FadeTimes::StringValue() const
{
    platform::ByteWriter out;
    out.Float(upTime);
    out.Float(upDelay);
    out.Float(downTime);
    out.Float(downDelay);
    return out.Take();
}

void FadeTimes::StringValue(const QByteArray &bytes)
{
    platform::ByteReader in(bytes); // reads zeros past the end
    upTime = in.Float();
    upDelay = in.Float();
    downTime = in.Float();
    downDelay = in.Float();
}

bool FadeTimesEqual(const FadeTimes &a, const FadeTimes &b)
{
    return a.upTime == b.upTime && a.upDelay == b.upDelay && a.downTime == b.downTime && a.downDelay == b.downDelay;
}

} // namespace ResourceExtensions
