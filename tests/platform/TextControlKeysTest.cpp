/*
 * Sends key events to the text field and the text area and checks who gets them: the menu
 * handlers, the KeyDown hook or the control's own editing. The fixture shows a window, gives the
 * control focus and registers handlers that note the names of the chosen items, so a test compares
 * that list with the control's text. A separate test compares pixels to see how a field's
 * background behaves when it is disabled.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "platform/MenuDispatcher.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"

namespace {

// The one-line field and the text area share their key handling: each case runs on both.
template <typename Control> class TextControlKeysTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        control = new Control(&window);
        control->setGeometry(10, 10, 200, 100);
        window.show();
        window.activateWindow();
        // Activation and focus arrive through the event loop, so each is waited for before going
        // on. A failed assertion here makes the test body be skipped.
        ASSERT_TRUE(waitUntil([this] { return QApplication::activeWindow() == &window; }));
        control->setFocus();
        ASSERT_TRUE(waitUntil([this] { return control->hasFocus(); }));
        for (const char *item : {"EditCut", "EditCopy", "EditPaste", "EditSelectAll", "EditUndo"}) {
            const QString name = QString::fromLatin1(item);
            // The name is captured by value, since the loop's copy is gone by the time a key is
            // pressed.
            platform::MenuDispatcher::Register(control, name, [this, name] {
                chosen.append(name);
                return true;
            });
        }
    }

    QWidget window;
    Control *control = nullptr;
    QStringList chosen;
};

using TextControls = testing::Types<platform::TextField, platform::TextArea>;
TYPED_TEST_SUITE(TextControlKeysTest, TextControls);

TYPED_TEST(TextControlKeysTest, EditKeysChooseTheirMenuItems)
{
    const std::pair<Qt::Key, QString> cases[] = {
        {Qt::Key_X, "EditCut"},       {Qt::Key_C, "EditCopy"}, {Qt::Key_V, "EditPaste"},
        {Qt::Key_A, "EditSelectAll"}, {Qt::Key_Z, "EditUndo"},
    };
    // In a typed test the fixture is a dependent base class, so its members are reached through
    // this.
    this->control->SetText("abc");
    for (const auto &[key, item] : cases) {
        // Cleared for each key, so that a handler run twice or a wrong item shows against a list
        // of exactly one name.
        this->chosen.clear();
        QTest::keyClick(this->control, key, Qt::ControlModifier);
        EXPECT_EQ(this->chosen, QStringList{item}) << item.toStdString();
    }
    // The handlers took them all: the control itself did nothing.
    EXPECT_EQ(this->control->Text(), "abc");
}

TYPED_TEST(TextControlKeysTest, KeyDownTakesOrLeavesEachKey)
{
    QStringList offered;
    this->control->KeyDown = [&](const QString &key) {
        offered.append(key);
        // True takes the key away from the control, false leaves it to be typed. Of "aqb" and
        // Return, q and Return are taken, which leaves "ab".
        return key == "q" || key == QString(QChar(13));
    };
    QTest::keyClicks(this->control, "aqb");
    QTest::keyClick(this->control, Qt::Key_Return);
    QTest::keyClick(this->control, Qt::Key_Shift); // no one-character text: not offered
    EXPECT_EQ(offered, QStringList({"a", "q", "b", QString(QChar(13))}));
    EXPECT_EQ(this->control->Text(), "ab");
    EXPECT_TRUE(this->chosen.isEmpty());
}

TYPED_TEST(TextControlKeysTest, EditKeysOverrideTheWindowsShortcuts)
{
    QKeyEvent copy(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    // A key event starts out accepted, so it is ignored first: only the control can then have
    // accepted it.
    copy.ignore();
    QApplication::sendEvent(this->control, &copy);
    EXPECT_TRUE(copy.isAccepted());

    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_R, Qt::ControlModifier);
    other.ignore();
    QApplication::sendEvent(this->control, &other);
    EXPECT_FALSE(other.isAccepted());
}

} // namespace

// A field given its own background keeps it while it can be edited; disabled, it looks like any
// disabled field, so that a user does not take it for one to type in.
TEST(TextFieldBackground, ADisabledFieldLooksDisabledWhateverItsBackground)
{
    // The centre of a field of 200 by 22, away from the frame. The fields hold no text, so the
    // pixel shows the background.
    const auto middle = [](platform::TextField &field) { return field.grab().toImage().pixelColor(100, 11); };
    platform::TextField plain;
    plain.resize(200, 22);
    plain.setEnabled(false);
    const QColor disabled = middle(plain);
    // Without a visible difference in this style the comparisons below would prove nothing.
    ASSERT_NE(disabled, QColor(Qt::white)) << "the style draws disabled fields as enabled ones";

    platform::TextField white;
    white.resize(200, 22);
    white.SetBackgroundColor(Qt::white);
    EXPECT_EQ(middle(white), QColor(Qt::white));
    EXPECT_EQ(white.BackgroundColor(), QColor(Qt::white));
    white.setEnabled(false);
    EXPECT_EQ(middle(white), disabled);
    // The given colour must outlast the disabled state without being set again.
    white.setEnabled(true);
    EXPECT_EQ(middle(white), QColor(Qt::white));
}
