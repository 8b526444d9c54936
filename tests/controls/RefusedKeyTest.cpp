/*
 * Checks that text controls pass a refused key to one replaceable, program-wide answer and make no
 * sound themselves. An environment installs a beep as that answer before the tests run, and a
 * scoped counter takes its place while a test counts refusals. As the answer is shared, whoever
 * replaces it has to put the former one back.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "TestWindow.h"
#include "controls/RefusedKey.h"
#include "controls/SuperTextField.h"
#include "controls/TimecodeTextField.h"
#include "platform/Ui.h"

namespace {

// The controls only report a refusal; support makes the sound. Here the report goes to the scripted
// window seam, so the tests of the controls hear each refusal as the program's user does.
class RefusedKeySoundEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        RefusedKey::SetAnswer([] { platform::Ui::Current().Beep(); });
    }
};

// The variable exists for its initialiser, which registers the environment before main starts.
// GoogleTest takes ownership of the object and deletes it.
[[maybe_unused]] const testing::Environment *const kRefusedKeySound =
    testing::AddGlobalTestEnvironment(new RefusedKeySoundEnvironment);

// Counts the refusals that reach the answer while it lives, then puts the previous answer back.
class CountedRefusals {
public:
    // The installed answer holds a pointer to this object, so it must be taken out again before
    // the object goes away; the destructor does that.
    CountedRefusals() : mPrevious(RefusedKey::SetAnswer([this] { ++count; })) {}
    ~CountedRefusals() { RefusedKey::SetAnswer(std::move(mPrevious)); }
    int count = 0;

private:
    RefusedKey::Answer mPrevious;
};

class RefusedKeyTest : public testing::Test {
protected:
    void SetUp() override { window.Show(); }

    void Focus(QWidget *widget)
    {
        widget->setFocus();
        // The window system may grant focus only after some events have run, hence the wait before
        // keys are sent.
        ASSERT_TRUE(waitUntil([widget] { return widget->hasFocus(); }));
    }

    TestWindow window;
};

TEST_F(RefusedKeyTest, ARefusedKeyReachesTheAnswerOnceAndMakesNoSoundOfItsOwn)
{
    auto *numbers = new SuperTextField(window.get());
    numbers->setGeometry(10, 10, 150, 22);
    numbers->allowNumbersOnly = true;
    auto *timecode = new TimecodeTextField(window.get());
    timecode->setGeometry(10, 50, 150, 22);
    numbers->show();
    timecode->show();
    // The counter replaces the beeping answer below, so any beep after this point could only come
    // from a control.
    const int beeps = ScriptedUi::Instance().beeps;
    CountedRefusals refusals;

    Focus(numbers);
    QTest::keyClicks(numbers, QStringLiteral("12"));
    EXPECT_EQ(refusals.count, 0) << "digits are accepted";
    QTest::keyClicks(numbers, QStringLiteral("x"));
    EXPECT_EQ(refusals.count, 1);
    EXPECT_EQ(numbers->Text(), QStringLiteral("12"));

    Focus(timecode);
    timecode->setCursorPosition(0);
    QTest::keyClicks(timecode, QStringLiteral("1"));
    EXPECT_EQ(refusals.count, 1) << "a digit is accepted";
    QTest::keyClicks(timecode, QStringLiteral("a"));
    EXPECT_EQ(refusals.count, 2);

    // True means refused. The check itself reports the refusal, which takes the count from 2 to 3,
    // while the accepted 7 adds nothing.
    EXPECT_TRUE(numbers->CheckKey_IPv4(QStringLiteral("z")));
    EXPECT_FALSE(numbers->CheckKey_IPv4(QStringLiteral("7")));
    EXPECT_EQ(refusals.count, 3);
    EXPECT_EQ(ScriptedUi::Instance().beeps, beeps) << "the controls themselves never beep";
}

TEST(RefusedKey, WithNoAnswerInstalledARefusalIsSilentAndAnAnswerCanBePutBack)
{
    RefusedKey::Answer previous = RefusedKey::SetAnswer({});
    RefusedKey::Refuse();
    int calls = 0;
    // SetAnswer returns the answer it replaces, here the empty one, which converts to false.
    EXPECT_FALSE(RefusedKey::SetAnswer([&] { ++calls; }));
    RefusedKey::Refuse();
    EXPECT_EQ(calls, 1);
    // This also removes the lambda that refers to the local counter before that counter goes out
    // of scope.
    RefusedKey::SetAnswer(std::move(previous));
}

} // namespace
