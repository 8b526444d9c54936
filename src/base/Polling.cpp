#include "base/Polling.h"

namespace platform::Polling {

namespace {
// Touched only on the main thread, as the poll timer and the windows are.
int gPauses = 0;
} // namespace

void Pause()
{
    ++gPauses;
}

void Resume()
{
    if (gPauses > 0)
        --gPauses;
}

int PauseCount()
{
    return gPauses;
}

} // namespace platform::Polling
