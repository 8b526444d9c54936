#pragma once
// The ways a settings file a page shows comes to differ from the one the page read, and the order in
// which the user and the other client (or the card the device comes back on) make their changes.
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace over_the_card {

enum class Where { Controller, Project };

enum class Way {
    // Another client writes the file while the page is shown; the user edits and applies.
    Apply,
    // The same, and the user leaves the page for another, which stores the edits first.
    Leave,
    // The user edits; the device stops answering and comes back on a card that holds another file.
    NewCard,
    // The user edits; another client writes the file and the device's change counter moves.
    CounterRise,
};

inline constexpr Way kWays[] = {Way::Apply, Way::Leave, Way::NewCard, Way::CounterRise};

// A project has no device to come back, nor change counters.
inline bool Possible(Where where, Way way, bool counted)
{
    if (way == Way::CounterRise && !counted)
        return false;
    return where == Where::Controller || (way != Way::NewCard && way != Way::CounterRise);
}

// The edit is read again, laid over what the card holds, before it is stored.
inline bool ReadAgain(Way way)
{
    return way == Way::NewCard || way == Way::CounterRise;
}

inline std::string Name(Where where, Way way)
{
    static const char *const ways[] = {"Apply", "Leave", "NewCard", "CounterRise"};
    return std::string(where == Where::Controller ? "OnAController" : "InAProject") + ways[int(way)];
}

struct Moves {
    std::function<void()> theirs;
    std::function<void()> mine;
    // The device stops answering, and answers again once the card holds the other file.
    std::function<bool()> stopAnswering;
    std::function<void()> answerAgain;
    std::function<void()> moveCounter;
};

// The user's and the other side's changes, in the way's order.
inline void Make(Way way, const Moves &moves)
{
    switch (way) {
    case Way::Apply:
    case Way::Leave:
        ASSERT_NO_FATAL_FAILURE(moves.theirs());
        ASSERT_NO_FATAL_FAILURE(moves.mine());
        break;
    case Way::NewCard:
        ASSERT_NO_FATAL_FAILURE(moves.mine());
        ASSERT_TRUE(moves.stopAnswering());
        ASSERT_NO_FATAL_FAILURE(moves.theirs());
        moves.answerAgain();
        break;
    case Way::CounterRise:
        ASSERT_NO_FATAL_FAILURE(moves.mine());
        ASSERT_NO_FATAL_FAILURE(moves.theirs());
        ASSERT_NO_FATAL_FAILURE(moves.moveCounter());
        break;
    }
}

} // namespace over_the_card
