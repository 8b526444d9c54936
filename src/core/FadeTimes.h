#pragma once
#include <QByteArray>

// Fade times belong to the records (cues) and to their text form, so they live below both.
namespace ResourceExtensions {

// Fade times as the cues and fade editors exchange them: up is for rising channels, down for falling.
struct FadeTimes {
    float upTime = 0;
    float upDelay = 0;
    float downTime = 0;
    float downDelay = 0;

    static constexpr qsizetype kSize = 16;
    // The four floats in order, little-endian.
    QByteArray StringValue() const;
    // Fills from bytes; missing bytes read as 0.
    void StringValue(const QByteArray &bytes);
};

// Exact comparison, no tolerance: a changed fade must never look unchanged.
bool FadeTimesEqual(const FadeTimes &a, const FadeTimes &b);

} // namespace ResourceExtensions
