#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "platform/Ui.h"

TEST(ScriptedUi, IsTheInstalledUiAndAnswersFromItsQueues)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_EQ(&platform::Ui::Current(), &ui);

    platform::MessageDialog ask;
    ask.message = "Delete the cue?";
    ask.explanation = "This operation cannot be undone.";
    ask.actionText = "Delete";
    ask.cancelText = "Cancel";
    // Unanswered: the harmless choice.
    EXPECT_EQ(platform::Ui::Current().ShowMessage(ask, nullptr), platform::MessageAnswer::Cancel);
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    EXPECT_EQ(platform::Ui::Current().ShowMessage(ask, nullptr), platform::MessageAnswer::Action);

    ui.fileAnswers.enqueue("/shows/show.zip");
    EXPECT_EQ(platform::Ui::Current().ChooseSaveFile(nullptr, "Save", "show.zip", {}), "/shows/show.zip");
    // The one queued path went to the save chooser, so this call finds no answer left and returns
    // an empty text.
    EXPECT_EQ(platform::Ui::Current().ChooseOpenFile(nullptr, "Open", "*", {}), "");
    ui.popupAnswers.enqueue(2);
    EXPECT_EQ(platform::Ui::Current().PopupMenu({"Cut", "-", "Copy"}, {}), 2);
    platform::Ui::Current().Beep();
    platform::Ui::Current().Beep();

    EXPECT_EQ(ui.beeps, 2);
    EXPECT_EQ(ui.CountOf("message"), 2);
    EXPECT_EQ(ui.LastMessage(), "Delete the cue?");
    // The popup is the last call recorded, its items joined by line breaks.
    EXPECT_EQ(ui.calls.last().detail, "Cut\n-\nCopy");
}

TEST(ScriptedUi, EachTestStartsWithAnEmptyScript)
{
    EXPECT_EQ(ScriptedUi::Instance().beeps, 0);
    EXPECT_TRUE(ScriptedUi::Instance().calls.isEmpty());
}
