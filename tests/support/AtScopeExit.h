#pragma once
#include <utility>

// Runs its action when it goes, however the test ends: a fatal assertion returns early, and the
// globals a test changed must still be put back before the next test starts.
template <typename Action> class AtScopeExit {
public:
    explicit AtScopeExit(Action action) : mAction(std::move(action)) {}
    ~AtScopeExit() { mAction(); }
    AtScopeExit(const AtScopeExit &) = delete;
    AtScopeExit &operator=(const AtScopeExit &) = delete;

private:
    Action mAction;
};
