#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "DeviceMarker.h"
#include "LiveTesting.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextArea.h"
#include "device/DeviceErrorText.h"
#include "live/LogDebugWindow.h"
#include "live/LogTextWindow.h"
#include "live/LogViewPanel.h"
#include "platform/ProgressWheel.h"
#include "platform/TextField.h"

namespace {

class LogViewTest : public LiveTest {
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        saved = LogViewPanel::PollPeriods();
        LogViewPanel::PollPeriods() = {1, 100000, 100000};
        host = std::make_unique<QWidget>();
        host->resize(640, 460);
        view = new LogViewPanel(host.get());
        view->SetDevice(device.get());
        view->Visible(true);
        host->show();
    }
    void TearDown() override
    {
        host.reset();
        LogViewPanel::PollPeriods() = saved;
        LiveTest::TearDown();
    }
    void DeliverStatus(uint16_t logMessages, uint16_t indicator, uint8_t debugFlags)
    {
        Brevant::SystemStatus status;
        status.PutAt(0, "QV\x02");
        platform::ByteWriter w;
        w.UInt16(logMessages);
        w.UInt16(indicator);
        status.PutAt(Brevant::SystemStatus::kLogChangeSeed, w.Take());
        status.PutAt(Brevant::SystemStatus::kDebugFlags, QByteArray(1, char(debugFlags)));
        device->HTTP_ReceiveResponse(status.StringValue(), 7, QVariant(), 0);
    }
    int LogRequests() const { return CountOf("/get.cgi?req=log"); }
    QList<QByteArray> Commands() const
    {
        QList<QByteArray> out;
        for (const QByteArray &t : fake.Targets())
            if (t.startsWith("/exe.cgi"))
                out << QByteArray::fromPercentEncoding(QByteArray(t).replace('+', ' '));
        return out;
    }
    template <typename Sheet> Sheet *OpenSheet()
    {
        Sheet *sheet = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (sheet = host->findChild<Sheet *>()) && sheet->isVisible(); }));
        return sheet;
    }

    std::unique_ptr<QWidget> host;
    LogViewPanel *view = nullptr;
    LivePollPeriods saved;
};

TEST_F(LogViewTest, TheLogShowsAndOnlyANewTextMovesTheView)
{
    QByteArray log;
    for (int i = 0; i < 200; ++i)
        log += "line " + QByteArray::number(i) + "\r\n";
    fake.Script("/get.cgi?req=log", log);
    view->ActivatePanel();
    ASSERT_TRUE(waitUntil([&] { return !view->LogField->Text().isEmpty(); }));
    EXPECT_TRUE(view->LogField->Text().startsWith("line 0"));
    EXPECT_TRUE(view->LogField->Text().contains("line 199"));
    EXPECT_TRUE(view->LoadIndicator->isHidden());
    QScrollBar *bar = view->LogField->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum()) << "the end of the log in view";
    // The same text again leaves where the user scrolled to.
    bar->setValue(3);
    view->TakeLog(RequestOutcome::Answer(log));
    EXPECT_EQ(bar->value(), 3);
    // An error keeps the text and the wheel.
    view->LoadIndicator->show();
    view->TakeLog(RequestOutcome::TransportFailure(110));
    EXPECT_FALSE(view->LoadIndicator->isHidden());
    EXPECT_TRUE(view->LogField->Text().startsWith("line 0"));
    view->TakeLog(RequestOutcome::Answer(log + "new\r\n"));
    EXPECT_EQ(bar->value(), bar->maximum());
    view->DeactivatePanel();
    EXPECT_TRUE(device->SystemStatusObservers().isEmpty());
    EXPECT_FALSE(view->IsActive());
}

TEST_F(LogViewTest, AGrownLogKeepsItsLinesAndAnyOtherLogReplacesThem)
{
    struct Step {
        const char *reply;
        const char *shown;
    };
    const Step steps[] = {
        {"one\n", "one\n"},
        {"one\ntwo\n", "one\ntwo\n"},
        {"one\ntwo\nthr", "one\ntwo\nthr"},
        // The last line was cut short: the whole reply replaces it.
        {"one\ntwo\nthree\n", "one\ntwo\nthree\n"},
        {"one\ntwo\nthree\n\xc3\xa9t\xc3\xa9\n", "one\ntwo\nthree\n\u00e9t\u00e9\n"},
        // Cleared on the device: not an extension of what is shown.
        {"fresh\n", "fresh\n"},
        {"fres", "fres"},
    };
    for (const Step &step : steps) {
        view->TakeLog(RequestOutcome::Answer(QByteArray(step.reply)));
        EXPECT_EQ(view->LogField->Text(), QString::fromUtf8(step.shown)) << step.reply;
        QScrollBar *bar = view->LogField->verticalScrollBar();
        EXPECT_EQ(bar->value(), bar->maximum()) << step.reply;
    }
}

TEST_F(LogViewTest, StatusRecordsAskAgainOnAChangedCountOnly)
{
    fake.Script("/get.cgi?req=log", QByteArray("log"));
    FakeDevice::Held held = fake.Hold("/get.cgi?req=log");
    view->ActivatePanel();
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    // While the first is on its way, a change waits for it.
    DeliverStatus(7, 0, 0);
    DeliverStatus(7, 0, 0);
    // A request sent after them is answered beside the held one; a second log request would be on
    // its way before it.
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake, 1));
    EXPECT_EQ(device->BusyHTTPSockets(), 1) << "no second request beside the first";
    EXPECT_EQ(LogRequests(), 1);
    held.Release();
    ASSERT_TRUE(waitUntil([&] { return LogRequests() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !view->Poller().Outstanding(); }));
    DeliverStatus(7, 0, 0);
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
    EXPECT_FALSE(view->Poller().Outstanding()) << "the same count asks nothing";
    EXPECT_EQ(device->BusyHTTPSockets(), 0);
    EXPECT_EQ(LogRequests(), 2);
    DeliverStatus(0, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return LogRequests() == 3; })) << "7 to 0 after a reset";
}

TEST_F(LogViewTest, StatusSetsTheIndicatorButtonAndTheDebugCaption)
{
    struct Case {
        uint16_t indicator;
        uint8_t flags;
        bool clearEnabled;
        const char *caption;
    };
    const Case cases[] = {
        {0, 0, false, "Enable Debug Mode"}, {1, 5, true, "Debugging Mode (2)"}, {900, 255, true, "Debugging Mode (8)"},
        {0, 16, false, "Debugging Mode (1)"},
    };
    view->ActivatePanel();
    for (const Case &c : cases) {
        DeliverStatus(0, c.indicator, c.flags);
        EXPECT_EQ(view->ClearButton->isEnabled(), c.clearEnabled) << c.indicator;
        EXPECT_EQ(view->DebugButton->text(), c.caption);
    }
}

TEST_F(LogViewTest, CommandsOnTheWire)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    view->ActivatePanel(); // the debug flags come with the status
    struct Case {
        const char *what;
        std::function<void()> act;
        QList<QByteArray> sent; // decoded targets
    };
    auto click = [](QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); };
    auto typeText = [&](const QString &text, bool add) {
        click(view->TextButton);
        auto *sheet = OpenSheet<LogTextWindow>();
        ASSERT_TRUE(sheet);
        QTest::keyClicks(sheet->StringField, text);
        click(add ? sheet->AddButton : sheet->CancelButton);
    };
    auto debug = [&](uint8_t shown, std::function<void(LogDebugWindow *)> change, bool ok) {
        DeliverStatus(0, 0, shown);
        click(view->DebugButton);
        auto *sheet = OpenSheet<LogDebugWindow>();
        ASSERT_TRUE(sheet);
        if (change)
            change(sheet);
        click(ok ? sheet->OKButton : sheet->CancelButton);
        ASSERT_TRUE(waitUntil([&] { return !host->findChild<LogDebugWindow *>(); }));
    };
    const QByteArray usr = "/exe.cgi?usr=-1&cmd=";
    const Case cases[] = {
        {"clear", [&] { DeliverStatus(0, 1, 0); click(view->ClearButton); }, {usr + "LOG CLEAR"}},
        {"mark", [&] { click(view->MarkButton); }, {usr + "LOG \"" + QByteArray(48, '-') + "\""}},
        {"text", [&] { typeText(" a b ", true); }, {usr + "LOG \" a b \""}},
        {"text cancelled", [&] { typeText("x", false); }, {}},
        {"reset after the Stop box", [&] { ui.messageAnswers.enqueue(platform::MessageAnswer::Action); click(view->ResetButton); },
         {usr + "LOG RESET"}},
        {"reset cancelled", [&] { ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel); click(view->ResetButton); }, {}},
        {"debug 0", [&] { debug(0, nullptr, true); }, {usr + "\"debug.all\"=0"}},
        {"debug 5", [&] { debug(5, nullptr, true); }, {usr + "\"debug.all\"=5"}},
        {"debug 255", [&] { debug(255, nullptr, true); }, {usr + "\"debug.all\"=127"}},
        {"debug variables", [&] { debug(0, [&](LogDebugWindow *w) { click(w->Checkbox(5)); }, true); },
         {usr + "\"debug.all\"=32"}},
        {"debug Option-click ticks all",
         [&] {
             debug(0, [&](LogDebugWindow *w) {
                 ui.modifiers = Qt::AltModifier;
                 click(w->Checkbox(6));
                 ui.modifiers = Qt::NoModifier;
             }, true);
         },
         {usr + "\"debug.all\"=127"}},
        {"debug Option-click clears all",
         [&] {
             debug(127, [&](LogDebugWindow *w) {
                 ui.modifiers = Qt::AltModifier;
                 click(w->Checkbox(0));
                 ui.modifiers = Qt::NoModifier;
             }, true);
         },
         {usr + "\"debug.all\"=0"}},
        {"debug cancelled", [&] { debug(3, [&](LogDebugWindow *w) { click(w->Checkbox(4)); }, false); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = Commands().size();
        c.act();
        ASSERT_TRUE(waitUntil([&] { return Commands().size() == before + c.sent.size(); }));
        EXPECT_EQ(Commands().mid(before), c.sent);
    }
    const auto reset = std::find_if(ui.messages.cbegin(), ui.messages.cend(), [](const platform::MessageDialog &m) {
        return m.message == "Are you sure you want to clear the system log?";
    });
    ASSERT_NE(reset, ui.messages.cend());
    EXPECT_EQ(reset->title, "Confirm Log Reset");
    EXPECT_EQ(reset->actionText, "Clear System Log");
    EXPECT_EQ(reset->icon, platform::MessageDialog::Icon::Stop);
}

TEST_F(LogViewTest, ALogCommandTheDeviceDoesNotCarryOutIsToldOnceOverTheView)
{
    fake.Script("/exe.cgi", FakeDevice::Reply("<html>Internal Server Error</html>", 500));
    ScriptedUi &ui = ScriptedUi::Instance();
    const auto click = [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); };
    struct Case {
        const char *what;
        std::function<void()> act;
        QString message;
    };
    const Case cases[] = {
        {"clear", [&] { DeliverStatus(0, 1, 0); click(view->ClearButton); },
         "The command \"LOG CLEAR\" was not carried out."},
        {"mark", [&] { click(view->MarkButton); },
         "The command \"LOG \"" + QString(48, u'-') + "\"\" was not carried out."},
        {"reset", [&] { ui.messageAnswers.enqueue(platform::MessageAnswer::Action); click(view->ResetButton); },
         "The command \"LOG RESET\" was not carried out."},
        {"debug flags",
         [&] {
             DeliverStatus(0, 0, 4);
             click(view->DebugButton);
             auto *sheet = OpenSheet<LogDebugWindow>();
             ASSERT_TRUE(sheet);
             click(sheet->OKButton);
         },
         "The log's debug messages could not be changed."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        // The Stop box of the reset is a message of its own.
        const qsizetype asked = ui.CountOf("message");
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == asked + 1; }));
        EXPECT_EQ(ui.LastMessage(), c.message);
        EXPECT_EQ(ui.messages.last().explanation, DeviceErrorText(500));
        EXPECT_EQ(ui.messageWindows.last(), host.get());
        ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
        ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
        EXPECT_EQ(ui.CountOf("message"), asked + 1);
    }
}

TEST_F(LogViewTest, TextThatWouldBreakOutOfItsQuotesIsRefused)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const QString &text : {QStringLiteral("a\" LOG RESET \""), QStringLiteral("back\\slash"),
                                QStringLiteral("tab\there")}) {
        SCOPED_TRACE(text.toStdString());
        QTest::mouseClick(view->TextButton, Qt::LeftButton);
        auto *sheet = OpenSheet<LogTextWindow>();
        ASSERT_TRUE(sheet);
        sheet->StringField->setText(text);
        const qsizetype told = ui.CountOf("message");
        QTest::mouseClick(sheet->AddButton, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == told + 1; })) << "told once";
        EXPECT_EQ(ui.LastMessage(), "The text was not added to the log.");
        EXPECT_TRUE(sheet->isVisible()) << "the sheet stays";
        EXPECT_EQ(sheet->StringField->text(), text);
        QTest::mouseClick(sheet->CancelButton, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !host->findChild<LogTextWindow *>(); }));
    }
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
    EXPECT_TRUE(Commands().isEmpty());
}

TEST_F(LogViewTest, EachDebugPressIsASheetOfItsOwnDevice)
{
    Brevant other(DeviceIdentity::AddedByAddress(fake.Address()));
    QWidget otherHost;
    auto *otherView = new LogViewPanel(&otherHost);
    otherView->SetDevice(&other);
    otherView->Visible(true);
    otherHost.show();
    QTest::mouseClick(view->DebugButton, Qt::LeftButton);
    auto *mine = OpenSheet<LogDebugWindow>();
    ASSERT_TRUE(mine);
    QTest::mouseClick(otherView->DebugButton, Qt::LeftButton);
    LogDebugWindow *theirs = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (theirs = otherHost.findChild<LogDebugWindow *>()) != nullptr; }));
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(mine->device.Get(), device.get()) << "an open sheet keeps its device";
    mine->OKButton->click();
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().size() == 1; }));
    theirs->close();
}

TEST_F(LogViewTest, CopyTakesTheWholeLog)
{
    view->TakeLog(RequestOutcome::Answer("one\ntwo\n"));
    view->LogField->SetSelStart(0);
    view->LogField->SetSelLength(2);
    QTest::mouseClick(view->CopyButton, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "one\ntwo\n");
}

} // namespace
