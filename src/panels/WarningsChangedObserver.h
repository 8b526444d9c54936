#pragma once
#include <cstdint>

// Told the editor window's warning flags (1 DMX port warning, 4 channel warning) whenever they are
// computed anew.
class WarningsChangedObserver {
public:
    virtual ~WarningsChangedObserver() = default;
    virtual void WarningsChanged(uint32_t flags) = 0;
};
