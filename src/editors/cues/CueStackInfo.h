#pragma once
#include <cstdint>

// The live record of a cue stack or of a zone's presets. Temporary: only the field the rows read,
// until its decoder is written.
struct CueStackInfo {
    uint8_t zonePlayback = 0;
};
