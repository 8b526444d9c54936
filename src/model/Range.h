#pragma once
#include <cstdint>

// A byte range of a file: the part that a partial load reads and a partial store writes.
class Range {
public:
    Range() = default;
    Range(int64_t startPos, int64_t length) : StartPos(startPos), Length(length) {}

    int64_t EndPos() const { return StartPos + Length; }

    int64_t StartPos = 0;
    int64_t Length = 0;

    bool operator==(const Range &) const = default;
};
