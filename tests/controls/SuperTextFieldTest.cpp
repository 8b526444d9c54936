#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "TestWindow.h"
#include "controls/SuperTextField.h"
#include "platform/Keys.h"

namespace {

class SuperTextFieldTest : public testing::Test {
protected:
    void SetUp() override
    {
        field = new SuperTextField(window.get());
        field->setGeometry(10, 10, 150, 22);
        other = new SuperTextField(window.get());
        other->setGeometry(10, 50, 150, 22);
        window.Show();
        field->setFocus();
        ASSERT_TRUE(waitUntil([this] { return field->hasFocus(); }));
    }

    void Type(const QString &keys) { QTest::keyClicks(field, keys); }

    TestWindow window;
    SuperTextField *field = nullptr;
    SuperTextField *other = nullptr;
    ScriptedUi &ui = ScriptedUi::Instance();
};

TEST_F(SuperTextFieldTest, CodeChangesRaiseNoEventsButTypingDoes)
{
    QSignalSpy text(field, &platform::TextField::TextChange);
    QSignalSpy sel(field, &platform::TextField::SelChange);
    field->SetTextQuietly(QStringLiteral("hello"));
    field->numericValue(42);
    EXPECT_EQ(field->Text(), QStringLiteral("42"));
    EXPECT_EQ(text.count(), 0);
    EXPECT_EQ(sel.count(), 0);

    field->SetSelStart(2);
    sel.clear();
    Type(QStringLiteral("x"));
    EXPECT_EQ(field->Text(), QStringLiteral("42x"));
    EXPECT_EQ(text.count(), 1);
}

TEST_F(SuperTextFieldTest, OwnerCorrectionInsideHandlerRaisesNoSecondEvent)
{
    int events = 0;
    QObject::connect(field, &platform::TextField::TextChange, field, [&] {
        ++events;
        field->SetTextQuietly(field->Text().toUpper() + QStringLiteral("!"));
    });
    Type(QStringLiteral("a"));
    EXPECT_EQ(field->Text(), QStringLiteral("A!"));
    EXPECT_EQ(events, 1);
}

// A text that another client changed only in letter case is shown as it now is: a store of what the
// field shows would put the old case back. The same text is left alone, the caret with it.
TEST_F(SuperTextFieldTest, SetterShowsAChangeOfLetterCase)
{
    field->SetTextQuietly(QStringLiteral("Name"));
    field->setCursorPosition(2);
    QSignalSpy text(field, &platform::TextField::TextChange);
    field->SetTextQuietly(QStringLiteral("Name"));
    EXPECT_EQ(field->cursorPosition(), 2);
    field->SetTextQuietly(QStringLiteral("NAME"));
    EXPECT_EQ(field->Text(), QStringLiteral("NAME"));
    EXPECT_EQ(text.count(), 0);
}

TEST_F(SuperTextFieldTest, NumberFieldRefusesALetterWithABeepAndPutsTheGoodTextBack)
{
    field->allowNumbersOnly = true;
    QSignalSpy text(field, &platform::TextField::TextChange);
    Type(QStringLiteral("12"));
    ASSERT_EQ(field->Text(), QStringLiteral("12"));
    text.clear();
    Type(QStringLiteral("a"));
    EXPECT_EQ(field->Text(), QStringLiteral("12"));
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(text.count(), 1) << "one key, one change";
    // The field keeps working after the refusal.
    Type(QStringLiteral("3"));
    EXPECT_EQ(field->Text(), QStringLiteral("123"));
    EXPECT_EQ(ui.beeps, 1);
}

struct FilterCase {
    bool negatives;
    bool decimals;
    bool hex;
    const char *typed;
    const char *shown;
    int beeps;
};

class NumberFilterTest : public SuperTextFieldTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(NumberFilterTest, TypingEndsAsExpected)
{
    const FilterCase &c = GetParam();
    field->allowNumbersOnly = true;
    field->allowNegatives = c.negatives;
    field->allowDecimals = c.decimals;
    field->allowHexadecimal = c.hex;
    Type(QString::fromLatin1(c.typed));
    EXPECT_EQ(field->Text(), QString::fromLatin1(c.shown)) << c.typed;
    EXPECT_EQ(ui.beeps, c.beeps) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(Patterns, NumberFilterTest,
                         testing::Values(FilterCase{false, false, false, "-", "", 1},
                                         FilterCase{true, false, false, "-", "-", 0},
                                         FilterCase{false, true, false, ".", ".", 0},
                                         FilterCase{false, true, false, "1.2.3", "1.23", 1},
                                         FilterCase{true, false, false, "-12", "-12", 0},
                                         FilterCase{true, false, false, "12-", "12", 1},
                                         FilterCase{true, true, false, "-1.5", "-1.5", 0},
                                         FilterCase{false, false, true, "1fz", "1F", 1},
                                         FilterCase{false, false, true, "ab", "AB", 0}));

TEST_F(SuperTextFieldTest, EmptyingANumberFieldIsAccepted)
{
    field->allowNumbersOnly = true;
    Type(QStringLiteral("7"));
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->Text(), QString());
    EXPECT_EQ(ui.beeps, 0);
}

TEST_F(SuperTextFieldTest, PinningDuringEntryPutsInTheBoundWithTheCaretBehindIt)
{
    field->allowNumbersOnly = true;
    field->pinDuringEntry = true;
    field->pinMin = 1;
    field->pinMax = 512;
    QSignalSpy text(field, &platform::TextField::TextChange);
    Type(QStringLiteral("6"));
    Type(QStringLiteral("0"));
    EXPECT_EQ(ui.beeps, 0);
    Type(QStringLiteral("0"));
    EXPECT_EQ(field->Text(), QStringLiteral("512"));
    EXPECT_EQ(ui.beeps, 1);
    Type(QStringLiteral("0"));
    EXPECT_EQ(field->Text(), QStringLiteral("512"));
    EXPECT_EQ(ui.beeps, 2);
    EXPECT_EQ(field->cursorPosition(), 3);
    EXPECT_EQ(text.count(), 4) << "one change a key, the pinned ones too";

    field->SetTextQuietly(QString());
    Type(QStringLiteral("0"));
    EXPECT_EQ(field->Text(), QStringLiteral("1"));
}

// Refused instead of pinned: a key or a paste that would take the number outside the bounds beeps and
// puts back the last good text, as a refused character does; each refusal says why.
TEST_F(SuperTextFieldTest, OutsideTheBoundsIsRefusedWhenNotPinned)
{
    field->allowNumbersOnly = true;
    field->pinMin = 0;
    field->pinMax = 2147483647;
    field->refuseOutsidePins = true;
    QSignalSpy refused(field, &SuperTextField::EntryRefused);
    const auto last = [&] { return refused.last().at(0).value<SuperTextField::Refusal>(); };

    Type(QStringLiteral("2147483648"));
    EXPECT_EQ(field->Text(), QStringLiteral("214748364"));
    EXPECT_EQ(field->cursorPosition(), 9);
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(last(), SuperTextField::Refusal::OutOfRange);
    Type(QStringLiteral("7"));
    EXPECT_EQ(field->Text(), QStringLiteral("2147483647")) << "the largest number is taken";

    // A paste is one entry: refused whole, whatever part of it is digits.
    for (const char *pasted : {"99999999999999999999", "00:02:00:00"}) {
        field->selectAll();
        field->insert(QString::fromLatin1(pasted));
        EXPECT_EQ(field->Text(), QStringLiteral("2147483647")) << pasted;
    }
    ASSERT_EQ(refused.count(), 3);
    EXPECT_EQ(last(), SuperTextField::Refusal::NotANumber);
    EXPECT_EQ(ui.beeps, 3);

    // Pinning takes precedence, and says so.
    field->pinDuringEntry = true;
    field->pinMax = 512;
    field->selectAll();
    Type(QStringLiteral("600"));
    EXPECT_EQ(field->Text(), QStringLiteral("512"));
    EXPECT_EQ(last(), SuperTextField::Refusal::Pinned);
}

TEST_F(SuperTextFieldTest, PinningTruncatesBeforeItCompares)
{
    field->allowNumbersOnly = true;
    field->allowDecimals = true;
    field->pinDuringEntry = true;
    field->pinMax = 12;
    Type(QStringLiteral("12.7"));
    EXPECT_EQ(field->Text(), QStringLiteral("12.7"));
    EXPECT_EQ(field->numericValue(), 12);
}

TEST_F(SuperTextFieldTest, NumericValueReadsTheLeadingNumberAndPins)
{
    struct Case {
        const char *text;
        bool hex;
        int64_t min, max;
        int64_t value;
    };
    const Case cases[] = {
        {"abc", false, 0, 0, 0},  {"42abc", false, 0, 0, 42}, {"ff", true, 0, 0, 255},
        {"3", false, 5, 0, 5},    {"7", false, 5, 0, 0},      {"-9", false, 0, 0, -9},
        {"600", false, 1, 512, 512},
    };
    for (const Case &c : cases) {
        field->allowHexadecimal = c.hex;
        field->pinMin = c.min;
        field->pinMax = c.max;
        field->SetTextQuietly(QString::fromLatin1(c.text));
        EXPECT_EQ(field->numericValue(), c.value) << c.text;
    }
    field->allowHexadecimal = true;
    field->numericValue(255);
    EXPECT_EQ(field->Text(), QStringLiteral("FF"));
}

// A refused key puts back what the field shows, also when the program put it there (a value read
// from a file): never a text typed before it, which the owner would take as the user's.
TEST_F(SuperTextFieldTest, ARefusalAfterTheSetterPutsBackWhatTheSetterShowed)
{
    field->allowNumbersOnly = true;
    QSignalSpy changes(field, &platform::TextField::TextChange);
    for (const char *typed : {"", "5"}) {
        SCOPED_TRACE(typed);
        field->SetTextQuietly(QString());
        Type(QString::fromLatin1(typed));
        field->SetTextQuietly(QStringLiteral("77"));
        field->setCursorPosition(2);
        changes.clear();
        Type(QStringLiteral("x"));
        EXPECT_EQ(field->Text(), QStringLiteral("77"));
        ASSERT_EQ(changes.size(), 1) << "the key still reports one change";
    }
}

TEST_F(SuperTextFieldTest, UncommittedEntryIsPutBackInBlackWhenFocusLeaves)
{
    // An hour field: only two digits are a finished entry.
    QObject::connect(field, &platform::TextField::TextChange, field, [this] {
        field->ShouldCommitText(QString::number(field->Text().toInt()).rightJustified(2, QLatin1Char('0')));
    });
    field->SetTextQuietly(QStringLiteral("10"));
    other->setFocus();
    field->setFocus();
    ASSERT_TRUE(waitUntil([this] { return field->hasFocus(); }));
    field->selectAll();
    Type(QStringLiteral("7"));
    EXPECT_EQ(field->uncommittedText(), QStringLiteral("7"));
    field->SetTextWithUncommittedOverride(QStringLiteral("11"));
    EXPECT_EQ(field->Text(), QStringLiteral("7"));
    EXPECT_EQ(field->TextColor(), QColor(255, 0, 0));

    QSignalSpy lost(field, &platform::TextField::LostFocus);
    other->setFocus();
    ASSERT_TRUE(waitUntil([this] { return other->hasFocus(); }));
    EXPECT_EQ(field->Text(), QStringLiteral("10"));
    EXPECT_EQ(field->TextColor(), QColor(0, 0, 0));
    EXPECT_EQ(lost.count(), 1);
}

TEST_F(SuperTextFieldTest, CommittedEntryStays)
{
    QObject::connect(field, &platform::TextField::TextChange, field,
                     [this] { field->ShouldCommitText(QString::number(field->Text().toInt())); });
    Type(QStringLiteral("8"));
    other->setFocus();
    ASSERT_TRUE(waitUntil([this] { return other->hasFocus(); }));
    EXPECT_EQ(field->Text(), QStringLiteral("8"));
}

TEST_F(SuperTextFieldTest, SelectAllOnFocusKeepsTheSelectionOfTheFirstClick)
{
    other->selectAllOnFocus = true;
    other->SetTextQuietly(QStringLiteral("12345"));
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(other->SelLength(), 5);
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(other->SelLength(), 0);

    field->setFocus();
    ASSERT_TRUE(waitUntil([this] { return field->hasFocus(); }));
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(other->SelLength(), 5);
}

TEST_F(SuperTextFieldTest, StaticTextLooksReadOnly)
{
    field->staticText(true);
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_FALSE(field->hasFrame());
    EXPECT_EQ(field->BackgroundColor(), QColor(0xEE, 0xEE, 0xEE));
    field->staticText(false);
    EXPECT_TRUE(field->hasFrame());
    EXPECT_EQ(field->BackgroundColor(), QColor(Qt::white));
}

TEST_F(SuperTextFieldTest, IPv4KeysThroughTheOwnersKeyHandler)
{
    field->KeyDown = [this](const QString &key) { return field->CheckKey_IPv4(key); };
    Type(QStringLiteral("10a.0-:1"));
    EXPECT_EQ(field->Text(), QStringLiteral("10.01"));
    EXPECT_EQ(ui.beeps, 3);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Left);
    EXPECT_EQ(field->Text(), QStringLiteral("10.0"));
    for (char16_t code : {platform::Keys::Tab, platform::Keys::Return, platform::Keys::Enter,
                          platform::Keys::Escape, platform::Keys::Delete, platform::Keys::Down})
        EXPECT_FALSE(field->CheckKey_IPv4(platform::Keys::Key(code)));
    EXPECT_EQ(ui.beeps, 3);
}

TEST_F(SuperTextFieldTest, DictionaryIsSharedNotCopied)
{
    EXPECT_EQ(field->dictionary(), nullptr);
    auto entries = std::make_shared<core::JsonDictionary>();
    field->dictionary(entries);
    other->dictionary(entries);
    entries->insert(QStringLiteral("key"), QStringLiteral("fontSize"));
    EXPECT_EQ(other->dictionary()->value(QStringLiteral("key")).toString(), QStringLiteral("fontSize"));
    std::weak_ptr<core::JsonDictionary> watch = entries;
    entries.reset();
    field->dictionary(nullptr);
    EXPECT_FALSE(watch.expired());
    other->dictionary(nullptr);
    EXPECT_TRUE(watch.expired());
}

} // namespace
