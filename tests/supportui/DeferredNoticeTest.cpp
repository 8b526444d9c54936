// Messages told from inside a callback: shown from the event loop, with what was asked of them.
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "support/DeferredNotice.h"

namespace {

using platform::MessageAnswer;
using platform::MessageDialog;

MessageDialog SDCardDialog()
{
    MessageDialog dialog;
    dialog.title = "Card";
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.message = "A problem with the SD Card has been detected.";
    dialog.explanation = "The Editor Window must close.";
    dialog.actionText = "Close";
    dialog.alternateText = "More Information…";
    return dialog;
}

TEST(DeferredNotice, AskShowsTheDialogAsGivenFromTheEventLoopAndHandsOnTheAnswer)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QWidget window;
    std::optional<MessageAnswer> answer;
    ui.messageAnswers.enqueue(MessageAnswer::Alternate);
    DeferredNotice::Ask(&window, SDCardDialog(), &window, [&](MessageAnswer given) { answer = given; });
    EXPECT_EQ(ui.CountOf("message"), 0) << "never inside the call";
    ASSERT_TRUE(PostedCallsDone());
    ASSERT_EQ(ui.messages.size(), 1);
    const MessageDialog &shown = ui.messages.first();
    const MessageDialog asked = SDCardDialog();
    EXPECT_EQ(shown.title, asked.title);
    EXPECT_EQ(shown.icon, asked.icon);
    EXPECT_EQ(shown.message, asked.message);
    EXPECT_EQ(shown.explanation, asked.explanation);
    EXPECT_EQ(shown.actionText, asked.actionText);
    EXPECT_EQ(shown.alternateText, asked.alternateText);
    EXPECT_EQ(shown.cancelText, asked.cancelText);
    EXPECT_EQ(ui.messageWindows.first().data(), &window);
    EXPECT_EQ(answer, MessageAnswer::Alternate);
}

TEST(DeferredNotice, AskWithoutAWindowShowsOverNone)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QWidget window;
    MessageDialog dialog;
    dialog.message = "An error occurred while checking for available versions.";
    DeferredNotice::Ask(&window, dialog);
    ASSERT_TRUE(PostedCallsDone());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().icon, MessageDialog::Icon::Note);
    EXPECT_EQ(ui.messages.first().actionText, "OK");
    EXPECT_EQ(ui.messageWindows.first().data(), nullptr);
}

TEST(DeferredNotice, AnAskedMessageStaysApartFromFailuresToldInTheSameTurn)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QWidget window;
    DeferredNotice::Tell(&window, "The cue could not be stored.", "The device refused it.");
    DeferredNotice::Ask(&window, SDCardDialog(), &window);
    DeferredNotice::Tell(&window, "The zone could not be stored.", "The device refused it.");
    ASSERT_TRUE(PostedCallsDone());
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].message, "2 requests to the device failed.");
    EXPECT_EQ(ui.messages[1].message, SDCardDialog().message);
    EXPECT_EQ(ui.messages[1].actionText, "Close");
}

TEST(DeferredNotice, AContextGoneBeforeTheMessageTakesItAlong)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    auto context = std::make_unique<QObject>();
    bool followed = false;
    DeferredNotice::Ask(context.get(), SDCardDialog(), nullptr, [&](MessageAnswer) { followed = true; });
    context.reset();
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(ui.CountOf("message"), 0);
    EXPECT_FALSE(followed);
}

TEST(DeferredNotice, AContextGoneWhileTheMessageIsUpGetsNoAnswer)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    auto context = std::make_unique<QObject>();
    bool followed = false;
    DeferredNotice::Ask(context.get(), SDCardDialog(), nullptr, [&](MessageAnswer) { followed = true; });
    ui.whileMessageOpen = [&] {
        ui.whileMessageOpen = nullptr;
        context.reset();
    };
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(ui.CountOf("message"), 1);
    EXPECT_FALSE(followed);
}

// A window closed while another message is up stays until that message is answered; what is told to
// it meanwhile (a reply to its request that failed) goes with it, as its deletion would have taken it.
TEST(DeferredNotice, WhatAWindowClosedUnderAMessageWasToldGoesWithIt)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<QWidget> window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    bool followed = false;
    ui.whileMessageOpen = [&] {
        ui.whileMessageOpen = nullptr;
        window->close();
        EXPECT_TRUE(PostedCallsDone());
        EXPECT_TRUE(window) << "deleted under the message";
        DeferredNotice::Tell(window, "Macro 2 could not be stored.", "The device did not answer.");
        DeferredNotice::Ask(window, SDCardDialog(), window, [&](MessageAnswer) { followed = true; });
        EXPECT_TRUE(PostedCallsDone());
    };
    DeferredNotice::Tell(nullptr, "Macro 1 could not be stored.", "The device did not answer.");
    ASSERT_TRUE(PostedCallsDone());
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.LastMessage(), "Macro 1 could not be stored.");
    EXPECT_FALSE(followed);
}

} // namespace
