// Text that goes between the quotes of a device command and holds a character that would end it
// early: each place that sends such text refuses it, tells the user in words which character and why,
// sends nothing and keeps what was typed.
#include <QTest>
#include <functional>

#include "VariablesEditorTesting.h"
#include "base/Bytes.h"
#include "controls/SuperPushButton.h"
#include "live/LogTextWindow.h"
#include "live/LogViewPanel.h"
#include "live/QVZonesView.h"
#include "panels/UnsendableText.h"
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

    // The log's sheet comes last: it stays open, modal over its window, as the user left it.
    const struct {
        const char *place;
        // Does what the user does with the text typed; answers what then stands where it was typed.
        std::function<QString()> refuse;
        QString message;
        QString explanation;
    } places[] = {
        {"a zone's join menu",
         [&] {
             auto *zones = new QVZonesView(&host);
             zones->device = live.get();
             zones->resize(600, 300);
             zones->show();
             zones->HTTP_ReceiveResponse(OneZone("Back\\Stage"), 24, {}, 0);
             (void)zones->Render(); // the paint places the join button
             ui.popupAnswers.enqueue(4);
             QTest::mouseClick(zones, Qt::LeftButton, {}, QPoint(288 + 52 + 10, 26 + 10));
             EXPECT_EQ(ui.CountOf("popup"), 1) << "the menu was offered";
             return QString::fromUtf8(zones->mZoneData.value(0).name);
         },
         "The zone was not joined.", "Its name holds a backslash (\\),"},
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
         "The variable was not changed on the device.", "Its value holds a quotation mark (\"),"},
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
         "The text was not added to the log.", "The text holds a quotation mark (\"),"},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.place);
        ui.Reset();
        const QString kept = place.refuse();
        EXPECT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; })) << "told once";
        EXPECT_EQ(ui.messages.value(0).message, place.message);
        EXPECT_EQ(ui.messages.value(0).explanation, place.explanation + kWhy);
        EXPECT_EQ(ui.beeps, 0) << "told in words, not by a beep";
        EXPECT_TRUE(kept.contains(u'"') || kept.contains(u'\\')) << "what was typed stays: " << kept.toStdString();
    }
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
