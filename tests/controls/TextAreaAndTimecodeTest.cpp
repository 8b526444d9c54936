/*
 * Drives a multi-line text area and a timecode field with key events and checks their text, caret,
 * signals and beeps. Each fixture makes its control a child of the window, which deletes it. The
 * text area is shown by the tests themselves, since some set text or register commands before it
 * opens, while the timecode fixture shows and focuses its field at once. Ctrl+V is expected to
 * reach a control through the handler registered with MenuDispatcher, so registration comes before
 * the key.
 */
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "TestWindow.h"
#include "controls/SuperTextArea.h"
#include "controls/TimecodeTextField.h"
#include "platform/MenuDispatcher.h"

namespace {

class SuperTextAreaTest : public testing::Test {
protected:
    void SetUp() override
    {
        area = new SuperTextArea(window.get());
        area->setGeometry(10, 10, 300, 200);
    }

    // Focus arrives through the event loop, hence the wait. Keys sent earlier could reach the area
    // before it is ready for them.
    void ShowAndFocus()
    {
        window.Show();
        area->setFocus();
        ASSERT_TRUE(waitUntil([this] { return area->hasFocus(); }));
    }

    TestWindow window;
    SuperTextArea *area = nullptr;
};

TEST_F(SuperTextAreaTest, DesignTextWithCarriageReturnsShowsLineFeedsAfterOpen)
{
    area->SetText(QStringLiteral("one\rtwo\rthree"));
    // The spy must be connected before the window is shown, or it would miss the signal.
    QSignalSpy open(area, &platform::TextArea::Open);
    ShowAndFocus();
    EXPECT_EQ(area->Text(), QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(open.count(), 1);
    EXPECT_TRUE(area->allowAutomaticTextSubstitution());
    EXPECT_EQ(area->EOL(), QStringLiteral("\n"));
}

TEST_F(SuperTextAreaTest, CodeSetsTextWithoutEventsAndTheCaretComesBack)
{
    ShowAndFocus();
    QTest::keyClicks(area, QStringLiteral("hello world"));
    // Position 5 lies behind "hello". Both texts set below are longer than that, so the position
    // still exists and can be restored.
    area->SetSelStart(5);
    // Connected after the typing and the caret move, so that neither is counted.
    QSignalSpy text(area, &platform::TextArea::TextChange);
    QSignalSpy sel(area, &platform::TextArea::SelChange);
    area->SetTextQuietly(QStringLiteral("hello there, world"));
    EXPECT_EQ(area->SelStart(), 5);
    // Another letter case is another text, shown as it is, the caret where it was.
    area->SetTextQuietly(QStringLiteral("HELLO THERE, WORLD"));
    EXPECT_EQ(area->Text(), QStringLiteral("HELLO THERE, WORLD"));
    EXPECT_EQ(area->SelStart(), 5);
    EXPECT_EQ(text.count(), 0);
    EXPECT_EQ(sel.count(), 0);
    // A typed key still raises the signal, so setting text quietly has not left signals switched
    // off.
    QTest::keyClick(area, Qt::Key_X);
    EXPECT_EQ(text.count(), 1);
}

TEST_F(SuperTextAreaTest, EditCommandsGoToTheOwnerOrToTheToolkit)
{
    for (const char *item : {"EditClear", "EditCopy", "EditCut", "EditPaste"}) {
        QString name = QString::fromLatin1(item);
        // The name is captured by value because the loop's string is gone by the time the command
        // runs.
        platform::MenuDispatcher::Register(area, name, [this, name] {
            if (name == QLatin1String("EditPaste"))
                return area->EditPaste_Action();
            if (name == QLatin1String("EditCopy"))
                return area->EditCopy_Action();
            if (name == QLatin1String("EditCut"))
                return area->EditCut_Action();
            return area->EditClear_Action();
        });
    }
    ShowAndFocus();
    // No owner handler is set yet, so the action returns false. That leaves the command to the
    // toolkit, which inserts the clipboard text below.
    EXPECT_FALSE(area->EditClear_Action());

    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(area->Text(), QStringLiteral("pasted"));

    int pastes = 0;
    area->EditPaste = [&] {
        ++pastes;
        area->SetTextQuietly(QStringLiteral("macro text"));
        // True reports the paste as done. If the toolkit pasted as well, "pasted" would show up
        // beside the macro's text.
        return true;
    };
    QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pastes, 1);
    EXPECT_EQ(area->Text(), QStringLiteral("macro text"));
}

class TimecodeTextFieldTest : public testing::Test {
protected:
    void SetUp() override
    {
        field = new TimecodeTextField(window.get());
        field->setGeometry(10, 10, 120, 22);
        platform::MenuDispatcher::Register(field, QStringLiteral("EditPaste"), [this] { return field->EditPaste_Action(); });
        window.Show();
        field->setFocus();
        ASSERT_TRUE(waitUntil([this] { return field->hasFocus(); }));
        // Tests begin at the first digit, wherever focusing left the caret.
        field->setCursorPosition(0);
    }

    void Key(Qt::Key key) { QTest::keyClick(field, key); }
    void Type(const QString &keys) { QTest::keyClicks(field, keys); }

    TestWindow window;
    TimecodeTextField *field = nullptr;
    // A shared instance. The tests compare its beeps with absolute numbers, so the count has to be
    // zero when a test starts.
    ScriptedUi &ui = ScriptedUi::Instance();
};

TEST_F(TimecodeTextFieldTest, NewFieldAndCodeSetValueRaiseNothing)
{
    QSignalSpy user(field, &TimecodeTextField::UserChanged);
    EXPECT_EQ(field->Text(), QStringLiteral("00:00:00:00"));
    EXPECT_EQ(field->timecode(), 0u);
    // Each pair takes one byte as a plain binary number, the leftmost pair in the highest byte:
    // 23:59:59:29 is 0x173B3B1D.
    field->timecode((23u << 24) | (59u << 16) | (59u << 8) | 29u);
    EXPECT_EQ(field->Text(), QStringLiteral("23:59:59:29"));
    EXPECT_EQ(user.count(), 0);
}

TEST_F(TimecodeTextFieldTest, DigitsOverwriteAndStepOverColons)
{
    QSignalSpy user(field, &TimecodeTextField::UserChanged);
    struct Step {
        const char *key;
        const char *text;
        int caret;
    };
    // Before the third key the caret is at 2, in front of a colon. The digit skips it, lands at
    // index 3 and leaves the caret at 4.
    const Step steps[] = {{"1", "10:00:00:00", 1}, {"2", "12:00:00:00", 2}, {"3", "12:30:00:00", 4}};
    for (const Step &s : steps) {
        Type(QString::fromLatin1(s.key));
        EXPECT_EQ(field->Text(), QString::fromLatin1(s.text)) << s.key;
        EXPECT_EQ(field->cursorPosition(), s.caret) << s.key;
    }
    EXPECT_EQ(user.count(), 3);
    EXPECT_EQ(field->timecode(), (12u << 24) | (30u << 16));

    // The digit already there moves the caret and changes nothing.
    Type(QStringLiteral("0"));
    EXPECT_EQ(field->cursorPosition(), 5);
    EXPECT_EQ(user.count(), 3);

    // Caret 3 is just behind the first colon. Backspace passes over the colon, sets the digit at
    // index 1 to zero and stops there.
    field->setCursorPosition(3);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(field->Text(), QStringLiteral("10:30:00:00"));
    EXPECT_EQ(field->cursorPosition(), 1);
}

TEST_F(TimecodeTextFieldTest, ColonJumpsToTheNextField)
{
    // The target is the position behind the next colon. In the last pair there is none, so 9 and
    // 10 both go to 11, the end of the text.
    const std::pair<int, int> jumps[] = {{0, 3}, {4, 6}, {7, 9}, {9, 11}, {10, 11}};
    for (auto [from, to] : jumps) {
        field->setCursorPosition(from);
        Type(QStringLiteral(":"));
        EXPECT_EQ(field->cursorPosition(), to) << from;
    }
}

TEST_F(TimecodeTextFieldTest, SelectAllThenDigitsShiftInFromTheRight)
{
    // With everything selected, the first digit replaces the whole value and later ones push it
    // left: 1, 2, 3 give 00:00:01:23, then two zeros make it 00:01:23:00.
    field->selectAll();
    const char *expected[] = {"00:00:00:01", "00:00:00:12", "00:00:01:23", "00:00:12:30", "00:01:23:00"};
    const char *digits = "12300";
    for (int i = 0; i < 5; ++i) {
        Type(QString(QLatin1Char(digits[i])));
        EXPECT_EQ(field->Text(), QString::fromLatin1(expected[i]));
    }
    EXPECT_EQ(field->timecode(), (1u << 16) | (23u << 8));
}

TEST_F(TimecodeTextFieldTest, RefusedKeysBeepAndNavigationKeysWork)
{
    QSignalSpy user(field, &TimecodeTextField::UserChanged);
    Type(QStringLiteral("a"));
    Key(Qt::Key_Delete);
    EXPECT_EQ(ui.beeps, 2);
    EXPECT_EQ(field->Text(), QStringLiteral("00:00:00:00"));
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(field->cursorPosition(), 2);
    // From caret 2 the digits fill indexes 3 and 4. Pairs are not limited to 59, so 99 is kept as
    // typed.
    Type(QStringLiteral("99"));
    EXPECT_EQ(field->Text(), QStringLiteral("00:99:00:00"));
    EXPECT_EQ(field->timecode(), 99u << 16);
    EXPECT_EQ(user.count(), 2);
}

TEST_F(TimecodeTextFieldTest, PasteTypesTheClipboardThroughTheEditMenu)
{
    QSignalSpy user(field, &TimecodeTextField::UserChanged);
    // The characters act like typed keys: after "12" the colon moves the caret from 2 to 3, and
    // "34" fills the second pair. The signal comes once for the whole paste, not per digit.
    QApplication::clipboard()->setText(QStringLiteral("12:34"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), QStringLiteral("12:34:00:00"));
    EXPECT_EQ(field->timecode(), (12u << 24) | (34u << 16));
    EXPECT_EQ(user.count(), 1);

    QApplication::clipboard()->setText(QStringLiteral("ab"));
    // A paste that changes nothing still counts as handled. It beeps once although two letters are
    // refused, and an empty clipboard beeps too.
    EXPECT_TRUE(field->EditPaste_Action());
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(field->Text(), QStringLiteral("12:34:00:00"));
    QApplication::clipboard()->clear();
    EXPECT_TRUE(field->EditPaste_Action());
    EXPECT_EQ(ui.beeps, 2);
}

TEST_F(TimecodeTextFieldTest, ShiftAtTheEnd)
{
    field->timecode((1u << 24) | (23u << 16) | (45u << 8) | 67u);
    // Behind the last digit there is nothing to overwrite, so the digits move one place left:
    // 01:23:45:67 loses its leading zero and takes the 8 at the end.
    field->setCursorPosition(11);
    Type(QStringLiteral("8"));
    EXPECT_EQ(field->Text(), QStringLiteral("12:34:56:78"));
    EXPECT_EQ(field->cursorPosition(), 11);
}

} // namespace
