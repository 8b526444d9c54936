#pragma once
#include <QtGlobal>

// A byte range of a file: cues are written and read by one.
struct Range {
    qint64 StartPos = 0;
    qint64 Length = 0;
    // The first byte after the range.
    qint64 EndPos() const { return StartPos + Length; }
};
