// Windows closed while a message, chooser or menu waits for the user: they stay until the call that
// waits has returned to the event loop, so neither the dialog they parent nor the code that asked is
// left in freed memory.
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMap>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

#include "RealDialogs.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "platform/BlockingCalls.h"
#include "platform/Ui.h"

namespace {

using platform::BlockingCalls;

// A top-level window that deletes itself on close, as the program's windows do.
QPointer<QWidget> SelfDeletingWindow()
{
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Rack"));
    window->resize(300, 200);
    window->show();
    return window;
}

// Runs what the event loop has posted so far, zero-time timers among them, twice over.
bool LoopTurned()
{
    bool reached = false;
    QObject context;
    QTimer::singleShot(0, &context, [&] { QTimer::singleShot(0, &context, [&] { reached = true; }); });
    return waitUntil([&] { return reached; });
}

TEST(BlockingCalls, AWindowClosedWhileACallRunsStaysHiddenUntilTheCallHasReturned)
{
    QPointer<QWidget> window = SelfDeletingWindow();
    {
        const BlockingCalls::Scope running;
        QEventLoop loop; // the call's own loop, as a dialog's exec runs one
        QTimer::singleShot(0, &loop, [&] {
            window->close();
            QTimer::singleShot(0, &loop, [&] { loop.quit(); });
        });
        loop.exec();
        ASSERT_TRUE(window) << "deleted inside the call's own loop";
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(BlockingCalls::Held(), 1);
    }
    // The caller goes on with its window after the call returns.
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Rack");
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    EXPECT_EQ(BlockingCalls::Held(), 0);
}

TEST(BlockingCalls, OnlyTheOutermostCallsEndLetsTheDeletionGo)
{
    QPointer<QWidget> window = SelfDeletingWindow();
    auto outer = std::make_unique<BlockingCalls::Scope>();
    {
        const BlockingCalls::Scope inner;
        window->close();
        ASSERT_TRUE(LoopTurned());
    }
    ASSERT_TRUE(LoopTurned());
    EXPECT_TRUE(window) << "went while the outer call still ran";
    EXPECT_EQ(BlockingCalls::Running(), 1);
    outer.reset();
    EXPECT_TRUE(window);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
}

// The deletion's turn comes while another call has begun since: that call's end lets it go.
TEST(BlockingCalls, ACallBegunBeforeTheDeletionsTurnHoldsItAgain)
{
    QPointer<QWidget> window = SelfDeletingWindow();
    auto first = std::make_unique<BlockingCalls::Scope>();
    window->close();
    ASSERT_TRUE(LoopTurned());
    first.reset();
    auto second = std::make_unique<BlockingCalls::Scope>();
    ASSERT_TRUE(LoopTurned());
    EXPECT_TRUE(window);
    second.reset();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
}

TEST(BlockingCalls, AHeldWidgetDeletedWithItsParentMeanwhileIsLetGo)
{
    auto *window = new QWidget;
    QPointer<QWidget> child = new QWidget(window);
    {
        const BlockingCalls::Scope running;
        child->deleteLater();
        ASSERT_TRUE(LoopTurned());
        ASSERT_TRUE(child);
        EXPECT_TRUE(child->isVisibleTo(window)) << "only a window is hidden";
        EXPECT_EQ(BlockingCalls::Held(), 1);
        delete window;
        EXPECT_TRUE(child.isNull());
        EXPECT_EQ(BlockingCalls::Held(), 0);
    }
    ASSERT_TRUE(LoopTurned());
}

TEST(BlockingCalls, WhatIsNoWidgetGoesAsBefore)
{
    QPointer<QObject> reply = new QObject;
    const BlockingCalls::Scope running;
    reply->deleteLater();
    ASSERT_TRUE(waitUntil([&] { return reply.isNull(); }));
    EXPECT_EQ(BlockingCalls::Held(), 0);
}

// What deletes outright (a tab's removed page) does so at once when no call runs, as its caller
// expects; while one runs, the widget is held as a deferred deletion is.
TEST(BlockingCalls, AnOutrightDeletionWaitsOnlyWhileACallRuns)
{
    QPointer<QWidget> window = SelfDeletingWindow();
    BlockingCalls::Delete(window);
    EXPECT_TRUE(window.isNull());

    window = SelfDeletingWindow();
    {
        const BlockingCalls::Scope running;
        BlockingCalls::Delete(window);
        ASSERT_TRUE(window) << "deleted under the call";
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(BlockingCalls::Holds(window));
        ASSERT_TRUE(LoopTurned());
        EXPECT_TRUE(window);
    }
    EXPECT_TRUE(window);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
}

// A window closed while a call runs waits, hidden, to be deleted. It has gone for the user: its timers
// (a poll, a retry) stop, and a message its code still asks over it or over one of its controls is
// not shown; the code that asked is answered as by Cancel where there is one. A window still open is
// told as before.
TEST(BlockingCalls, AWindowClosedUnderACallAsksNothingMoreWhileItWaits)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<QWidget> window = SelfDeletingWindow();
    auto *poll = new QTimer(window);
    poll->start(60000);
    auto *field = new QWidget(window);
    QWidget other;
    platform::MessageDialog question;
    question.message = QStringLiteral("Store the changes to macro 1?");
    question.cancelText = QStringLiteral("Cancel");
    platform::MessageDialog failure;
    failure.message = QStringLiteral("The device does not answer.");
    {
        const BlockingCalls::Scope running;
        window->close();
        ASSERT_TRUE(LoopTurned());
        ASSERT_TRUE(window);
        EXPECT_FALSE(poll->isActive()) << "the closed window's poll goes on";
        EXPECT_EQ(platform::Ui::Current().ShowMessage(question, field), platform::MessageAnswer::Cancel);
        EXPECT_EQ(platform::Ui::Current().ShowMessage(failure, window), platform::MessageAnswer::Action);
        EXPECT_TRUE(ui.messages.isEmpty()) << "told over a window the user closed: "
                                           << ui.LastMessage().toStdString();
        platform::Ui::Current().ShowMessage(failure, &other);
        EXPECT_EQ(ui.CountOf(QStringLiteral("message")), 1);
    }
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    // Once it has gone, the same message over no window is told.
    platform::Ui::Current().ShowMessage(failure, nullptr);
    EXPECT_EQ(ui.CountOf(QStringLiteral("message")), 2);
}

// What a user answers to each real dialog, and the answer its caller must see.
struct RealCall {
    const char *what;
    // Makes the call over window, as a page of it does; answers what the user chose, in words.
    std::function<QString(QWidget *window)> call;
    // Answers the dialog up now as the user does; false when none is up.
    std::function<bool()> answer;
    QString expected;
    // The dialog belongs to the window, so deleting the window would delete it under its own loop.
    bool parentedByWindow = true;
};

QString ChooserFile()
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cue.txt"));
    QFile file(path);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.write("x");
    return path;
}

std::vector<RealCall> RealCalls()
{
    return {
        {"message",
         [](QWidget *window) {
             platform::MessageDialog dialog;
             dialog.message = QStringLiteral("Macro 1 could not be stored.");
             dialog.cancelText = QStringLiteral("Cancel");
             const platform::MessageAnswer answer = platform::Ui::Current().ShowMessage(dialog, window);
             return answer == platform::MessageAnswer::Action ? QStringLiteral("OK") : QStringLiteral("Cancel");
         },
         [] { return RealDialogs::ClickMessageButton(QStringLiteral("OK")); }, QStringLiteral("OK")},
        {"file chooser",
         [](QWidget *window) {
             return platform::Ui::Current().ChooseOpenFile(window, QStringLiteral("Import Cue"), QString(),
                                                           QFileInfo(ChooserFile()).path());
         },
         [] { return RealDialogs::TypeIntoFileChooser(QFileInfo(ChooserFile()).fileName()); }, ChooserFile()},
        {"colour chooser",
         [](QWidget *window) {
             const std::optional<QColor> colour =
                 platform::Ui::Current().ChooseColor(window, QColor(10, 20, 30), QStringLiteral("Indicator"));
             return colour ? colour->name() : QStringLiteral("none");
         },
         [] { return RealDialogs::AcceptColour(); }, QStringLiteral("#0a141e")},
        {"pop-up menu",
         [](QWidget *window) {
             const int chosen = platform::Ui::Current().PopupMenu({QStringLiteral("Copy"), QStringLiteral("Paste")},
                                                                  window->mapToGlobal(QPoint(20, 20)));
             return QString::number(chosen);
         },
         [] { return RealDialogs::ClickMenuEntry(1); }, QStringLiteral("1"), false},
    };
}

// Each real dialog up over a window that closes meanwhile: a dialog of the window goes with it, and
// its caller is answered as if the user had cancelled, in a window that still exists, which goes once
// the caller has returned; a pop-up menu of no window is still answered. Before, a chooser stayed on
// screen alone and what was picked in it went to a window that had gone.
TEST(BlockingCalls, AWindowClosedUnderEachRealDialogGoesOnceTheCallHasReturned)
{
    const QMap<QString, QString> cancelled = {
        {"message", QStringLiteral("Cancel")}, {"file chooser", QString()}, {"colour chooser", QStringLiteral("none")}};
    for (const RealCall &c : RealCalls()) {
        SCOPED_TRACE(c.what);
        QPointer<QWidget> window = SelfDeletingWindow();
        window->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }));
        const RealDialogs::Run run = RealDialogs::CloseUnder(window, c.call, c.answer);
        EXPECT_TRUE(run.windowHeld);
        EXPECT_EQ(run.answered, !c.parentedByWindow) << "a dialog outlived its window, or a menu went";
        EXPECT_EQ(run.answer, c.parentedByWindow ? cancelled.value(c.what) : c.expected);
        EXPECT_EQ(RealDialogs::Up(), nullptr);
        EXPECT_EQ(run.dialogOverWindow, c.parentedByWindow);
        EXPECT_TRUE(run.windowAfterAnswer) << "the caller's window went before the call returned";
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
        EXPECT_EQ(BlockingCalls::Running(), 0);
    }
}

// Each real dialog whose window is deleted outright under it, not through the event loop the hold
// sees: the dialog goes with its window, and its caller is answered as if the user had cancelled.
// Before, the dialog lived on the caller's stack as well and was freed a second time on return.
TEST(BlockingCalls, ADialogWhoseWindowIsDeletedOutrightAnswersAsCancelled)
{
    const std::vector<RealCall> calls = RealCalls();
    const std::vector<std::pair<const char *, QString>> cancelled = {
        {"message", QStringLiteral("Cancel")}, {"file chooser", QString()}, {"colour chooser", QStringLiteral("none")}};
    for (const auto &[kind, expected] : cancelled) {
        const std::string what = kind;
        const auto c =
            std::find_if(calls.begin(), calls.end(), [&](const RealCall &call) { return call.what == what; });
        ASSERT_NE(c, calls.end());
        SCOPED_TRACE(what);
        QPointer<QWidget> window = SelfDeletingWindow();
        window->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }));
        const RealDialogs::Run run = RealDialogs::CloseUnder(window, c->call, c->answer, [](QWidget *w) { delete w; });
        EXPECT_TRUE(run.dialogOverWindow);
        EXPECT_FALSE(run.answered) << "the dialog was still up after its window went";
        EXPECT_EQ(run.answer, expected);
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(BlockingCalls::Running(), 0);
        EXPECT_EQ(RealDialogs::Up(), nullptr);
    }
}

// A message's texts come from pages, files and devices: each shows as it is, "&", tags and quotes
// included, never read as rich text. Before, "&" showed as "&amp;" where the caller escaped it, and
// "<b>" turned bold where it did not.
TEST(BlockingCalls, AMessageShowsItsTextsAsPlainText)
{
    const QStringList texts = {"Rock & Roll", "<b>Main</b> &amp; <i>Intro</i>", "\"Main\" & 'Intro'"};
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        QStringList shown;
        QList<Qt::TextFormat> formats;
        const RealDialogs::RealUi real;
        RealDialogs::MessageWatch watch([&](QMessageBox *box) {
            for (QLabel *label : box->findChildren<QLabel *>()) {
                if (label->text().isEmpty() || !label->pixmap().isNull())
                    continue;
                shown << label->text();
                formats << label->textFormat();
            }
            RealDialogs::ClickButton(box, QStringLiteral("OK"));
        });
        platform::MessageDialog dialog;
        dialog.message = text;
        dialog.explanation = QStringLiteral("Explained: ") + text;
        platform::Ui::Current().ShowMessage(dialog, nullptr);
        EXPECT_EQ(shown, QStringList({text, QStringLiteral("Explained: ") + text}));
        EXPECT_EQ(formats, QList<Qt::TextFormat>({Qt::PlainText, Qt::PlainText}));
    }
}

// A quit that asks nothing closes what is up: a question ends as its Cancel, one inside another
// first, and what waits for the calls to end runs once both have returned.
TEST(BlockingCalls, CloseAllEndsTheQuestionsUpAsCancelledAndThenWhatWaitsRuns)
{
    const RealDialogs::RealUi real;
    QPointer<QWidget> window = SelfDeletingWindow();
    platform::MessageDialog question;
    question.message = QStringLiteral("Overwrite the existing Macro 9?");
    question.actionText = QStringLiteral("Overwrite");
    question.cancelText = QStringLiteral("Cancel");
    platform::MessageDialog inner = question;
    inner.message = QStringLiteral("And this one?");
    QStringList order;
    platform::MessageAnswer innerAnswer = platform::MessageAnswer::Action;
    RealDialogs::MessageWatch watch([&](QMessageBox *box) {
        if (box->text() == question.message) {
            innerAnswer = platform::Ui::Current().ShowMessage(inner, window);
            order << QStringLiteral("inner returned");
            return;
        }
        BlockingCalls::WhenNoneRuns(window, [&] { order << QStringLiteral("waited"); });
        BlockingCalls::CloseAll();
    });
    const platform::MessageAnswer answer = platform::Ui::Current().ShowMessage(question, window);
    order << QStringLiteral("outer returned");
    EXPECT_EQ(answer, platform::MessageAnswer::Cancel);
    EXPECT_EQ(innerAnswer, platform::MessageAnswer::Cancel);
    ASSERT_TRUE(waitUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, QStringList({"inner returned", "outer returned", "waited"}));
    EXPECT_EQ(watch.texts, QStringList({question.message, inner.message}));
    if (window)
        window->close();
}

} // namespace
