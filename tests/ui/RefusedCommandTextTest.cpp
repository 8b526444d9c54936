// Text that goes into a device command, between its quotes or as one of its fields, and holds a
// character that would end it early: each place that sends such text refuses it, tells the user in
// words which character and why, sends nothing and keeps what was typed.
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>

#include "CueTabTesting.h"
#include "VariablesEditorTesting.h"
#include "admin/NetworkSettingsWindow.h"
#include "app/NewShowWindow.h"
#include "app/RenameShowWindow.h"
#include "base/Bytes.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "editors/cues/CueCapturePanel.h"
#include "editors/cues/CuesEditorPanel.h"
#include "live/LogTextWindow.h"
#include "live/LogViewPanel.h"
#include "live/QVZonesView.h"
#include "model/CueResource.h"
#include "panels/QVResourceListBox.h"
#include "panels/UnsendableText.h"
#include "platform/BevelButton.h"
#include "platform/ProgressWheel.h"
#include "platform/TextField.h"

using namespace VariablesEditorTesting;

namespace {

// A zones reply of one zone, as the device writes it.
QByteArray OneZone(const QByteArray &name)
{
    platform::ByteWriter w;
    w.Bytes("QV");
    w.Int16(1);
    w.UInt16(0);
    w.UInt16(1);
    w.FixedBytes(name, 16);
    w.UInt8(0);
    w.UInt8(0);
    w.UInt16(0);
    return w.Take();
}

const QString kWhy = QStringLiteral(
    " which cannot be sent: the device's command carries the text between quotation marks, and that character "
    "would end it early and let the rest run as a command of its own.");
const QString kFieldsWhy = QStringLiteral(
    " which cannot be sent: the device's command keeps its fields apart with vertical bars and ends at a line "
    "break, and that character would move the rest into the fields after it.");

class RefusedCommandText : public PageTest {};

TEST_F(RefusedCommandText, EachPlaceNamesTheCharacterSendsNothingAndKeepsTheText)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    fake.Script("/get.cgi?req=var", QByteArray("plain\0" "1\0", 8));
    auto *variables = Open<VariablesEditorPanel>("variables = ( { name = \"plain\"; value = \"1\"; } );\n");
    ASSERT_TRUE(PollAnswered());
    QWidget host;
    host.resize(640, 460);
    host.show();

    // The stack "Say"Go" and its cue 1, as another program may have left them in the show.
    project->Write("cues/Say\"Go/1.00.cue", CueResource(100).StringValue());
    CueTabTesting::HostWindow running;
    running.runsShow = true;
    std::unique_ptr<CueCapturePanel> capture;
    const auto captureTab = [&]() -> CueCapturePanel & {
        capture = std::make_unique<CueCapturePanel>(true, live.get(), QStringLiteral("Say\"Go"), &running, &running);
        capture->show();
        capture->CopyToFields(CueTabTesting::Data(CueTabTesting::Cue(8, CueTabTesting::Mask({1}))), false);
        return *capture;
    };
    QPointer<NetworkSettingsWindow> network;
    QPointer<RenameShowWindow> rename;

    // The sheets come last: each stays open, modal over its window, as the user left it.
    const struct {
        const char *place;
        // Does what the user does with the text typed; answers what then stands where it was typed.
        std::function<QString()> refuse;
        QString message;
        QString explanation;
        QString kept;
    } places[] = {
        {"a zone's join menu",
         [&] {
             auto *zones = new QVZonesView(&host);
             zones->device = live.get();
             zones->resize(600, 300);
             zones->show();
             zones->TakeZones(RequestOutcome::Answer(OneZone("Back\\Stage")));
             (void)zones->Render(); // the paint places the join button
             ui.popupAnswers.enqueue(4);
             QTest::mouseClick(zones, Qt::LeftButton, {}, QPoint(288 + 52 + 10, 26 + 10));
             EXPECT_EQ(ui.CountOf("popup"), 1) << "the menu was offered";
             return QString::fromUtf8(zones->mZoneData.value(0).name);
         },
         "The zone was not joined.", "Its name holds a backslash (\\)," + kWhy, "Back\\Stage"},
        {"a variable's current value",
         [&] {
             const int row = variables->RowForVariable("plain");
             variables->ListboxEditCell(row, VariablesEditorPanel::kCurrentColumn, true);
             EXPECT_TRUE(variables->List->ActiveCell());
             if (!variables->List->ActiveCell())
                 return QString();
             variables->List->ActiveCell()->selectAll();
             QTest::keyClicks(variables->List->ActiveCell(), "say \"hi\"");
             QTest::keyClick(variables->List->ActiveCell(), Qt::Key_Enter);
             return variables->List->Cell(variables->RowForVariable("plain"), VariablesEditorPanel::kCurrentColumn);
         },
         "The variable was not changed on the device.", "Its value holds a quotation mark (\")," + kWhy, "say \"hi\""},
        {"a cue's play button in the list",
         [&] {
             auto *cues = new CuesEditorPanel(true, &host);
             cues->resize(620, 400);
             cues->SetHost(editor);
             cues->SetDevice(live.get());
             cues->data = QStringLiteral("Say\"Go");
             cues->show();
             cues->NotifyPanelDidBecomeActive();
             QVResourceListBox *list = cues->ObjectList();
             EXPECT_TRUE(waitUntil([&] { return list->ListCount() == 1 && list->rowData(0)->res; }));
             // The device runs the show: the live column with its play buttons appears.
             cues->SystemStatusChanged(EditorWindowTesting::Status(), true);
             // The pointer reaches the list of the window the user works in.
             host.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
             const int height = list->DefaultRowHeight();
             const QPoint cell(10, list->HeadingHeight() + height / 2);
             // The list has its columns once it is laid out, which the first showing may still owe.
             EXPECT_TRUE(waitUntil([&] {
                 return list->ColumnFromXY(cell.x(), cell.y()) == 0 && list->RowFromXY(cell.x(), cell.y()) == 0;
             }));
             // The pointer comes over the row's play button, then clicks it. The three go straight to
             // the list: an enter or leave the platform makes up for another window in between would
             // take the pointer off the button.
             for (const auto &[type, button, held] :
                  {std::tuple{QEvent::MouseMove, Qt::NoButton, Qt::MouseButtons()},
                   std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
                   std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::MouseButtons()}}) {
                 QMouseEvent event(type, cell, list->viewport()->mapToGlobal(cell), button, held, {});
                 QApplication::sendEvent(list->viewport(), &event);
             }
             return list->path;
         },
         "The cue was not played.", "The stack's name holds a quotation mark (\")," + kWhy, "cues/Say\"Go/"},
        {"the capture tab's snapshot",
         [&] {
             CueCapturePanel &tab = captureTab();
             tab.SnapshotButton()->click();
             EXPECT_TRUE(tab.SnapshotProgress()->isHidden()) << "no capture under way";
             return tab.SnapshotButton()->isEnabled() ? QStringLiteral("ready") : QStringLiteral("off");
         },
         "The snapshot could not be captured into the cue.", "The stack's name holds a quotation mark (\")," + kWhy,
         "ready"},
        {"the capture tab's recording",
         [&] {
             CueCapturePanel &tab = captureTab();
             tab.RecordButton()->click();
             return tab.RecordButton()->isEnabled() ? QStringLiteral("ready") : QStringLiteral("off");
         },
         "The recording could not be started.", "The stack's name holds a quotation mark (\")," + kWhy, "ready"},
        {"the device's name in its network settings",
         [&] {
             DeviceIdentity identity;
             identity.model = -1;
             identity.deviceName = "Stage";
             network = new NetworkSettingsWindow(Brevant::MakeShared(identity));
             network->show();
             EXPECT_TRUE(QTest::qWaitForWindowExposed(network));
             network->DeviceNameField()->setFocus();
             network->DeviceNameField()->end(false);
             QTest::keyClicks(network->DeviceNameField(), "|");
             return network->DeviceNameField()->Text();
         },
         "The character was not added to the device's name.", "What was typed holds a vertical bar (|)," + kFieldsWhy,
         "Stage"},
        {"the log's Add Text sheet",
         [&] {
             auto *log = new LogViewPanel(&host);
             log->SetDevice(live.get());
             log->Visible(true);
             QTest::mouseClick(log->TextButton, Qt::LeftButton);
             LogTextWindow *sheet = nullptr;
             EXPECT_TRUE(waitUntil([&] { return (sheet = host.findChild<LogTextWindow *>()) && sheet->isVisible(); }));
             if (!sheet)
                 return QString();
             QTest::keyClicks(sheet->StringField, "say \"hi\"");
             QTest::mouseClick(sheet->AddButton, Qt::LeftButton);
             EXPECT_TRUE(sheet->isVisible()) << "the sheet stays";
             return sheet->StringField->text();
         },
         "The text was not added to the log.", "The text holds a quotation mark (\")," + kWhy, "say \"hi\""},
        {"a new show's name, typed",
         [&] {
             NewShowWindow *sheet = NewShowWindow::Instance();
             sheet->ShowWithin(&host);
             QTest::keyClicks(sheet->NameField(), "Gala");
             QTest::keyClicks(sheet->NameField(), "\"");
             EXPECT_TRUE(sheet->isVisible()) << "the sheet stays";
             return sheet->NameField()->text();
         },
         "The character was not added to the show's name.", "What was typed holds a quotation mark (\")," + kWhy,
         "Gala"},
        {"a show's new name, pasted",
         [&] {
             NewShowWindow::Instance()->close();
             rename = new RenameShowWindow(live, "Demo");
             rename->ShowWithin(&host);
             QApplication::clipboard()->setText("Gala\\Night");
             QTest::keySequence(rename->NameField(), QKeySequence::Paste);
             return rename->NameField()->text();
         },
         "Some of what was pasted was not added to the show's name.",
         "What was pasted holds a backslash (\\)," + kWhy, "GalaNight"},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.place);
        ui.Reset();
        const QString kept = place.refuse();
        EXPECT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; })) << "told once";
        EXPECT_EQ(ui.messages.value(0).message, place.message);
        EXPECT_EQ(ui.messages.value(0).explanation, place.explanation);
        EXPECT_EQ(ui.beeps, 0) << "told in words, not by a beep";
        EXPECT_EQ(kept, place.kept) << "what was typed stays";
    }
    delete network.data();
    delete rename.data();
    // A marker request behind them: nothing of the refused texts reached the device before it.
    live->RequestSetKeepAlive(1, nullptr, 0);
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains("/set.cgi?dst=keep-alive&time=1"); }));
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(Commands().isEmpty()) << Commands().join(" | ").toStdString();
}

// Each character named as the user knows it.
TEST(RefusedCommandTextWords, EachRefusedCharacterHasItsName)
{
    const struct {
        QString text;
        UnsendableText::Rule rule;
        std::optional<QChar> refused;
        QString name;
    } cases[] = {
        {"a \"b\"", UnsendableText::Rule::QuotesEscapesAndControls, u'"', "a quotation mark (\")"},
        {"C:\\show", UnsendableText::Rule::QuotesEscapesAndControls, u'\\', "a backslash (\\)"},
        {"two\nlines", UnsendableText::Rule::QuotesEscapesAndControls, u'\n', "a line break"},
        {"tab\there", UnsendableText::Rule::QuotesEscapesAndControls, u'\t', "a tab"},
        {QStringLiteral("bell\x07"), UnsendableText::Rule::QuotesEscapesAndControls, QChar(7),
         "a control character (U+0007)"},
        {"plain text", UnsendableText::Rule::QuotesEscapesAndControls, std::nullopt, {}},
        // A variable's text may hold a backslash or a tab; a carriage return ends it like a line feed.
        {"C:\\show\tx", UnsendableText::Rule::QuotesAndLineBreaks, std::nullopt, {}},
        {"one\rtwo", UnsendableText::Rule::QuotesAndLineBreaks, u'\r', "a line break"},
        {QStringLiteral("one\u2028two"), UnsendableText::Rule::QuotesAndLineBreaks, QChar(0x2028), "a line break"},
        {QStringLiteral("Stage\u2029"), UnsendableText::Rule::QuotesEscapesAndControls, QChar(0x2029),
         "a line break"},
        // A field of a line of fields may hold quotes and backslashes, not the bar between fields.
        {"say \"hi\" C:\\", UnsendableText::Rule::FieldSeparatorsAndControls, std::nullopt, {}},
        {"Front|House", UnsendableText::Rule::FieldSeparatorsAndControls, u'|', "a vertical bar (|)"},
        {QStringLiteral("Front\u2029"), UnsendableText::Rule::FieldSeparatorsAndControls, QChar(0x2029),
         "a line break"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<QChar> refused = UnsendableText::FirstRefused(c.text, c.rule);
        EXPECT_EQ(refused, c.refused);
        if (refused) {
            EXPECT_EQ(UnsendableText::CharacterName(*refused), c.name);
        }
    }
}

} // namespace
