/*
 * Checks how the tokens of a text are cut into commands, which flags and parameters the commands
 * get, and that cutting can be repeated. ExpectCommands and CommandsText compare the commands
 * drawn as one line; tests that care about flags or token identity call GetCommands and look at
 * params, whose first element is the command word itself.
 */
#include "KelscriptText.h"

#include <gtest/gtest.h>

using kelscripttext::CommandsText;
using kelscripttext::ExpectCommands;

namespace {

TEST(KelscriptCommand, CutsTokensIntoCommands)
{
    ExpectCommands({
        {"", ""},
        {"5", "5"},
        {"Cue", "Cue #cue number|?#"},
        {"Cue 5", "Cue 5"},
        // A slot takes the next token whatever it is.
        {"Cue Go", "Cue Go!"},
        {"Go Stop", "Go | Stop"},
        {"Cue 1 Cue 2\nGo", "Cue 1 | Cue 2 | Go"},
        // Words that only qualify another command's object cannot begin one.
        {"All", "All!"},
        {"Active Empty Merge Selected Go", "Active! | Empty! | Merge! | Selected! | Go"},
        {"Channel 1 > 5 + 7 At 50", "Channel 1 | > 5 | + 7 | At 50"},
        {"Channel 1 > 5 +", "Channel 1 | > 5 | + #channel number#"},
        {"'v' \"s\" {1} (Go)", "'v' | \"s\" | {1} | (Go)"},
    });
}

TEST(KelscriptCommand, MarksLoneValuesAndContinuations)
{
    Kelscript script(QStringLiteral("Channel 1 > 5 + 7 At 50 3 = 4"));
    const auto commands = script.GetCommands();
    ASSERT_EQ(commands.size(), 6u);
    // Only the 3 is a lone value, because 50 already belongs to At. The commands starting with >,
    // + and = extend what stands before them. Both arrays have six entries, hence the size
    // assertion above.
    const bool scalar[] = {false, false, false, false, true, false};
    const bool extends[] = {false, true, true, false, false, true};
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i]->isScalar, scalar[i]) << i;
        EXPECT_EQ(commands[i]->extendsScalarValue, extends[i]) << i;
    }
    EXPECT_EQ(CommandsText(script), QStringLiteral("Channel 1 | > 5 | + 7 | At 50 | 3 | = 4"));
}

// The first token is the text's own; every parameter is a copy, so a warning for this command never
// shows on the token list.
TEST(KelscriptCommand, WarningsLandOnCopies)
{
    Kelscript script(QStringLiteral("All Cue Go"));
    const auto commands = script.GetCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0]->params[0].get(), script.tokens[0].get());
    EXPECT_TRUE(script.tokens[0]->valueWarning());

    // Cue has swallowed Go as its parameter, so the mark belongs to this use of Go and not to the
    // word in the text.
    const auto &cue = commands[1]->params;
    ASSERT_EQ(cue.size(), 2u);
    EXPECT_EQ(cue[0].get(), script.tokens[1].get());
    EXPECT_NE(cue[1].get(), script.tokens[2].get());
    EXPECT_TRUE(cue[1]->valueWarning());
    EXPECT_FALSE(script.tokens[2]->valueWarning());
}

TEST(KelscriptCommand, CommandsCanBeTakenAgain)
{
    // And takes Cue as its operand and marks it, which leaves Go to stand alone. A second pass
    // must neither add marks nor start with an object remembered from the first.
    Kelscript script(QStringLiteral("Button 1 And Cue Go"));
    const QString first = CommandsText(script);
    EXPECT_EQ(CommandsText(script), first);
    EXPECT_EQ(first, QStringLiteral("Button 1 | And Cue! | Go"));
}

// Each text starts without the last object of the one before.
TEST(KelscriptCommand, EachParseStartsAfresh)
{
    // If Button were remembered, And would ask for a button number. Likewise, a remembered 5 would
    // make + ask for a value or string instead of a plain number.
    EXPECT_EQ(CommandsText(QStringLiteral("Button 1")), QStringLiteral("Button 1"));
    EXPECT_EQ(CommandsText(QStringLiteral("And")), QStringLiteral("And #value|\"string\"#"));
    EXPECT_EQ(CommandsText(QStringLiteral("5")), QStringLiteral("5"));
    EXPECT_EQ(CommandsText(QStringLiteral("+")), QStringLiteral("+ #number#"));
}

TEST(KelscriptCommand, HintIsTheLastElementAndTheTextEndsThere)
{
    Kelscript script(QStringLiteral("Go Playback"));
    const auto commands = script.GetCommands();
    ASSERT_EQ(commands.size(), 2u);
    // The hint has the String type and differs from typed text by its strType "#". Code that looks
    // only at the type would take the hint for a string; IsString tells them apart.
    const auto &hint = commands[1]->params.back();
    EXPECT_EQ(hint->type, KelscriptToken::TokenType::String);
    EXPECT_EQ(hint->strType, QStringLiteral("#"));
    EXPECT_EQ(hint->str, QStringLiteral("playback number|*|?"));
    EXPECT_FALSE(hint->IsString());
    EXPECT_TRUE(hint->IsImpliedString());
}

TEST(KelscriptCommand, NestedScriptsAreCutWhenTaken)
{
    // The bracket is a single parameter of If, drawn through its own commands. The bar inside it
    // therefore separates nested commands and does not end the If.
    Kelscript script(QStringLiteral("If (Channel 1 == 5) Then Cue 1"));
    EXPECT_EQ(CommandsText(script), QStringLiteral("If (Channel 1 | == 5) Then | Cue 1"));
}

} // namespace
