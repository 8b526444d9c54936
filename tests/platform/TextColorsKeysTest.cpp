/*
 * Pins down small conversions by value: text comparison without regard to case, colours to and
 * from a 32-bit value, key events to one-character texts, and socket errors to numeric codes. The
 * expected numbers are written as literals, so that a changed constant shows up as a failure.
 */
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "base/SocketErrors.h"
#include "base/Text.h"
#include "platform/Colors.h"
#include "platform/Keys.h"

TEST(Text, EqualityIgnoresCase)
{
    EXPECT_TRUE(platform::SameText("CueResource", "cueresource"));
    EXPECT_TRUE(platform::SameText("", ""));
    EXPECT_FALSE(platform::SameText("cue", "cues"));
    // A letter outside ASCII must match its other case too, which a comparison of ASCII letters
    // alone would miss.
    EXPECT_TRUE(platform::SameText(QString::fromUtf8("Ärger"), QString::fromUtf8("ärger")));
    EXPECT_LT(platform::CompareText("apple", "Banana"), 0);
    EXPECT_TRUE(platform::StartsWithText("LOAD ZONES", "load"));
    EXPECT_TRUE(platform::EndsWithText("show.CFG", ".cfg"));
    // The index counts from 0 in the searched text: "dmx," takes 0 to 3, so "Ports" starts at 4.
    EXPECT_EQ(platform::IndexOfText("dmx,Ports,0", "ports"), 4);
    EXPECT_TRUE(platform::ListContainsText({"Cues", "Zones"}, "zones"));
}

TEST(Colors, TransparencyIsTheReverseOfAlpha)
{
    QColor opaque = platform::ColorFromRGBT(0x12, 0x34, 0x56, 0);
    EXPECT_EQ(opaque.alpha(), 255);
    // The top byte holds transparency, so an opaque colour has 00 there and the rest reads as red,
    // green, blue.
    EXPECT_EQ(platform::ColorValue(opaque), 0x00123456u);

    QColor clear = platform::ColorFromValue(0xFF000000u);
    EXPECT_EQ(clear.alpha(), 0);
    EXPECT_EQ(platform::Transparency(clear), 255);
    EXPECT_EQ(platform::ColorValue(clear), 0xFF000000u);

    // Partly transparent values must survive both ways: 0x80 in the top byte is transparency 128,
    // hence alpha 127, and turns back into 0x80.
    for (uint32_t value : {0x00FF8800u, 0x80010203u, 0x7FFFFFFFu})
        EXPECT_EQ(platform::ColorValue(platform::ColorFromValue(value)), value);
}

TEST(Keys, TableGivesTheOneCharacterKeys)
{
    using platform::Keys::KeyText;
    // The codes the handlers compare against, written out: a wrong constant must not pass its own check.
    struct Case {
        int qtKey;
        int expected;
    } cases[] = {{Qt::Key_Home, 1},      {Qt::Key_Enter, 3},  {Qt::Key_End, 4},     {Qt::Key_Backspace, 8},
                 {Qt::Key_Tab, 9},       {Qt::Key_PageUp, 11}, {Qt::Key_PageDown, 12}, {Qt::Key_Return, 13},
                 {Qt::Key_Escape, 27},   {Qt::Key_Left, 28},  {Qt::Key_Right, 29},  {Qt::Key_Up, 30},
                 {Qt::Key_Down, 31},     {Qt::Key_Delete, 127}};
    for (const Case &c : cases) {
        // The event carries no text of its own, so the character can come only from the key code.
        QKeyEvent event(QEvent::KeyPress, c.qtKey, Qt::NoModifier);
        EXPECT_EQ(KeyText(event), QString(QChar(c.expected))) << c.qtKey;
    }
    // The keypad's Enter carries a carriage return as its text, as Return does: told apart by the key.
    QKeyEvent keypad(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, "\r");
    EXPECT_EQ(KeyText(keypad), QString(QChar(3)));
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(KeyText(ret), QString(QChar(13)));
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
    EXPECT_EQ(KeyText(typed), "A");
    // A modifier alone has neither text nor a place in the table, so the result is empty.
    QKeyEvent shiftAlone(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(KeyText(shiftAlone), "");
}

TEST(SocketErrors, CodesTheListenersUse)
{
    using namespace platform::SocketErrors;
    // Two different errors share 102: a listener cannot tell a closed connection from a refused
    // one by the code.
    EXPECT_EQ(Code(QAbstractSocket::RemoteHostClosedError), 102);
    EXPECT_EQ(Code(QAbstractSocket::ConnectionRefusedError), 102);
    EXPECT_EQ(Code(QAbstractSocket::HostNotFoundError), 103);
    EXPECT_EQ(Code(QAbstractSocket::AddressInUseError), 105);
    EXPECT_EQ(Code(QAbstractSocket::SocketResourceError), 108);
    EXPECT_EQ(Code(QAbstractSocket::UnknownSocketError), 100);
}
