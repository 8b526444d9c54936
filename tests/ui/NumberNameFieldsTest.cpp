// The Number and Name fields of the numbered records' panes: what a field reads, how a record's
// number and name are shown and taken back, and, pane by pane, that a record shown after another
// reads as it is stored and that a refused key never brings back the earlier record's number.
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <type_traits>

#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "controls/SuperTextField.h"
#include "editors/dmx/DMXTriggersPropertiesPanel.h"
#include "editors/groups/GroupPropertiesPanel.h"
#include "editors/macros/MacroPropertiesPanel.h"
#include "editors/rules/RulePropertiesPanel.h"
#include "editors/stations/forms/PagePropertiesPanel.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "editors/timecode/TimecodePropertiesPanel.h"
#include "model/DMXTrigResource.h"
#include "model/GroupResource.h"
#include "model/MacroResource.h"
#include "model/PageResource.h"
#include "model/RuleResource.h"
#include "model/StationResource.h"
#include "model/TimecodeResource.h"
#include "model/TriggerResource.h"
#include "panels/NumberNameFields.h"

namespace {

// ---------------------------------------------------------------- the fields on their own

TEST(NumberNameFieldsTest, TypingTheRecordsOwnNumberLeavesNothingPendingAndAnEmptyFieldReadsZero)
{
    // Each row gives a record's own number, the text in its field, and what newResID must hold
    // afterwards, where -1 means that no renumbering is pending.
    struct Case {
        int64_t resID;
        const char *typed;
        int64_t pending;
    };
    // The text is read as a number before it is compared: "005" reads as 5, the record's own
    // number, so it leaves -1. An empty field reads as 0, which is a pending 0 for record 5 but
    // nothing pending for record 0, whose own number that is.
    const Case cases[] = {
        {5, "5", -1}, {5, "005", -1}, {5, "6", 6}, {5, "0", 0}, {5, "", 0}, {0, "", -1}, {5, "2147483647", 2147483647},
    };
    QWidget pane;
    SuperTextField *field = NumberNameFields::MakeNumberField(&pane, QRect(124, 39, 80, 22));
    for (const Case &c : cases) {
        MacroResource record(c.resID);
        // An earlier pending number is planted first, so a row expecting -1 proves that TakeNumber
        // withdraws it and does not merely leave newResID alone.
        record.newResID = 9;
        field->SetTextQuietly(QString::fromLatin1(c.typed));
        NumberNameFields::TakeNumber(record, field);
        EXPECT_EQ(record.newResID, c.pending) << c.resID << " " << c.typed;
        // Taking the field changes only the pending number; the record keeps the number it is
        // stored under.
        EXPECT_EQ(record.resID, c.resID);
    }
}

TEST(NumberNameFieldsTest, TheNumberShownIsThePendingOneInPlainDecimal)
{
    QWidget pane;
    SuperTextField &field = *NumberNameFields::MakeNumberField(&pane, QRect(124, 39, 80, 22));
    // Disabled beforehand so that the check below shows ShowNumber itself enabling the field.
    field.setEnabled(false);
    MacroResource record(12);
    NumberNameFields::ShowNumber(&field, record);
    EXPECT_TRUE(field.isEnabled());
    EXPECT_EQ(field.Text(), "12");
    // With nothing pending the record's own 12 was shown; from here the pending 30 takes its
    // place.
    record.newResID = 30;
    NumberNameFields::ShowNumber(&field, record);
    EXPECT_EQ(field.Text(), "30");
    // Zeros typed in front go once the record is shown again.
    field.SetTextQuietly(QStringLiteral("030"));
    // "030" and 30 are equal as numbers, so the text has to be rewritten even though the number
    // has not changed.
    NumberNameFields::ShowNumber(&field, record);
    EXPECT_EQ(field.Text(), "30");
}

// Why the field refused what came is said beside it, in the words of its kind of refusal, until the
// field loses the focus or is cleared; a refusal of another kind says its own words.
TEST(NumberNameFieldsTest, TheNoteBesideTheFieldSaysWhyUntilTheFieldIsLeft)
{
    // Beeps are counted over the whole run of steps below, so the count has to start from zero.
    ScriptedUi::Instance().Reset();
    QWidget pane;
    // The note's expected geometry follows from this width: it starts 8 past the field, at 124 +
    // 80 + 8 = 212, and ends 12 short of the pane's edge, so it is 580 - 12 - 212 = 356 wide.
    pane.resize(580, 120);
    SuperTextField *field = NumberNameFields::MakeNumberField(&pane, QRect(124, 39, 80, 22));
    SuperTextField *other = NumberNameFields::MakeNameField(&pane, QRect(124, 72, 436, 22));
    QLabel *note = NumberNameFields::NoteOf(field);
    ASSERT_TRUE(note);
    // A field made as a name field has no note, and NoteOf answers null for it.
    EXPECT_EQ(NumberNameFields::NoteOf(other), nullptr);
    EXPECT_EQ(note->geometry(), QRect(212, 39, 356, 22)) << "beside the field, to the pane's margin";
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    // A widget has the focus only while its window is active, and the note depends on the focus,
    // so both are settled before any key is sent.
    pane.activateWindow();
    field->setFocus();
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
    EXPECT_EQ(note->text(), "");

    // A step types onto the text the step before left, then gives the whole text and the note
    // expected after it.
    struct Step {
        const char *typed;
        const char *text;
        const char *note;
    };
    // An accepted key does not take the note away: "2" makes 42 while "Digits only" stays. Of the
    // eight nines, seven are accepted, giving 429999999; the eighth would make 4299999999, above
    // 2147483647, and is refused. The refusals are the colon, that eighth nine, the single 9 and
    // the x, hence four beeps in all.
    const Step steps[] = {
        {"4", "4", ""},
        {":", "4", "Digits only"},
        {"2", "42", "Digits only"},
        {"99999999", "429999999", "Up to 2147483647"},
        {"9", "429999999", "Up to 2147483647"},
        {"x", "429999999", "Digits only"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.typed);
        QTest::keyClicks(field, QString::fromLatin1(step.typed));
        EXPECT_EQ(field->Text(), QString::fromLatin1(step.text));
        EXPECT_EQ(note->text(), QString::fromLatin1(step.note));
    }
    EXPECT_EQ(ScriptedUi::Instance().beeps, 4);

    other->setFocus();
    ASSERT_TRUE(waitUntil([&] { return other->hasFocus(); }));
    EXPECT_EQ(note->text(), "") << "said in passing";

    // A pane's own numbers are pinned, and the note names them.
    NumberNameFields::PinNumbers(field, 1, 999);
    field->setFocus();
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
    // With everything selected the 0 replaces the old text. It lies below the lower bound, so the
    // field shows 1 and the note gives the range.
    field->selectAll();
    QTest::keyClicks(field, "0");
    EXPECT_EQ(field->Text(), "1");
    EXPECT_EQ(note->text(), "From 1 to 999");
    // Clearing empties the note too, with no other field being given the focus.
    NumberNameFields::Clear({field});
    EXPECT_EQ(note->text(), "");
}

TEST(NumberNameFieldsTest, TextIsShownLetterForLetterWithoutATextChange)
{
    SuperTextField field;
    int changes = 0;
    QObject::connect(&field, &SuperTextField::TextChange, &field, [&] { ++changes; });
    // Neighbours that differ only in case would expose a setter that takes them for equal and
    // keeps the old letters; the repeated "lobby" and the empty text cover showing the same again
    // and showing nothing.
    const char *const shown[] = {"Lobby", "LOBBY", "lobby", "lobby", "", "Stage"};
    for (const char *text : shown) {
        NumberNameFields::ShowExactText(&field, QString::fromLatin1(text));
        EXPECT_EQ(field.Text(), QString::fromLatin1(text));
    }
    // A record being shown must not look like an edit by the user, so the signal may not fire even
    // once.
    EXPECT_EQ(changes, 0);

    field.setEnabled(false);
    // The field still reads "Stage" here, so this again differs only in case, now through
    // ShowName, which also enables the field.
    NumberNameFields::ShowName(&field, QStringLiteral("STAGE"));
    EXPECT_TRUE(field.isEnabled());
    EXPECT_EQ(field.Text(), "STAGE");
}

TEST(NumberNameFieldsTest, ClearedFieldsAreEmptyAndDisabled)
{
    QWidget pane;
    SuperTextField *number = NumberNameFields::MakeNumberField(&pane, QRect(124, 39, 80, 22));
    SuperTextField *name = NumberNameFields::MakeNameField(&pane, QRect(124, 72, 436, 22));
    // These object names are what findChild looks for when a test needs the field of a whole page.
    EXPECT_EQ(number->objectName(), "NumberField");
    EXPECT_EQ(name->objectName(), "NameField");
    // Both fields are filled first, so that finding them empty afterwards is the work of Clear.
    number->SetTextQuietly(QStringLiteral("4"));
    name->SetTextQuietly(QStringLiteral("Four"));
    NumberNameFields::Clear({number, name});
    for (SuperTextField *field : {number, name}) {
        EXPECT_FALSE(field->isEnabled());
        EXPECT_EQ(field->Text(), "");
    }
}

// ---------------------------------------------------------------- the panes

// One pane as the tests drive it: it shows records of its kind, numbered and named.
struct PaneDriver {
    // Owns the pane. The three pointers below lead to that same object and its fields, so they are
    // good only while this driver lives; moving the driver leaves them valid, because the pane
    // itself stays where it is.
    std::unique_ptr<QWidget> widget;
    ResourceViewDelegate *pane = nullptr;
    SuperTextField *number = nullptr; // none where the number is not typed as digits
    SuperTextField *name = nullptr;
    std::function<std::shared_ptr<Resource>(int64_t number, const QString &name)> record;
    // Reads the name back from the record, not from the field, to show what typing has stored.
    std::function<QString(const std::shared_ptr<Resource> &)> nameOf;
    // Whether a record whose file held none empties the pane; a station's panes never get one.
    bool clearsUnread = true;

    // The variant holds a std::shared_ptr<Resource> whatever the record's class, because its type
    // is deduced from res.
    void Show(const std::shared_ptr<Resource> &res) { pane->CopyToFields(QVariant::fromValue(res), false); }
};

// A station's record keeps its name behind accessors, and only it needs a kind to show its rows.
std::shared_ptr<Resource> NamedRecord(std::shared_ptr<StationResource> station, const QString &text)
{
    station->driverID(4);
    // The setters answer whether they took the value, so a refusal fails here and not later as a
    // puzzling name in a field.
    EXPECT_TRUE(station->style(QStringLiteral("Custom")));
    EXPECT_TRUE(station->name(text));
    return station;
}
// Serves the records whose name is a plain member. For a station both overloads match equally
// well, and the one that is not a template wins. valid is set because panes empty their fields for
// a record without it.
template <class Record> std::shared_ptr<Resource> NamedRecord(std::shared_ptr<Record> record, const QString &text)
{
    record->name = text;
    record->valid = true;
    return record;
}
QString NameOf(const StationResource &station)
{
    return station.name();
}
// Chosen in the same way as NamedRecord: a station goes to the plain function above, any other
// record comes here.
template <class Record> QString NameOf(const Record &record)
{
    return record.name;
}

// Builds a pane of one class and ties it to the record class it shows. What differs between panes
// is decided at compile time, so the tests can treat them all alike through PaneDriver.
template <class Pane, class Record> PaneDriver DrivePane()
{
    std::unique_ptr<Pane> pane;
    // Some panes can be made without arguments and others need one, given here as null; the branch
    // that does not suit the class is never instantiated.
    if constexpr (std::is_constructible_v<Pane>)
        pane = std::make_unique<Pane>();
    else
        pane = std::make_unique<Pane>(nullptr);
    PaneDriver driver;
    // The raw pointers have to be taken before the move into widget further down, which leaves the
    // local pointer null.
    driver.pane = pane.get();
    // A pane class without a NumberField member still compiles, and its number stays null; the
    // tests check for that before they use it.
    if constexpr (requires { pane->NumberField; })
        driver.number = pane->NumberField;
    driver.name = pane->NameField;
    driver.clearsUnread = !std::is_base_of_v<StationObjectPanel, Pane>;
    driver.widget = std::move(pane);
    driver.widget->show();
    driver.record = [](int64_t id, const QString &text) { return NamedRecord(std::make_shared<Record>(id), text); };
    // The record must be of the class this driver makes: for another the cast gives null, which is
    // dereferenced at once.
    driver.nameOf = [](const std::shared_ptr<Resource> &res) { return NameOf(*std::dynamic_pointer_cast<Record>(res)); };
    return driver;
}

// Holds a function and not a pane, so each test gets a fresh pane, and no widget is built during
// static initialisation, before the application object exists.
struct PaneCase {
    const char *pane;
    PaneDriver (*make)();
};

const PaneCase kPaneCases[] = {
    {"macro", DrivePane<MacroPropertiesPanel, MacroResource>},
    {"rule", DrivePane<RulePropertiesPanel, RuleResource>},
    {"group", DrivePane<GroupPropertiesPanel, GroupResource>},
    {"timecode event", DrivePane<TimecodePropertiesPanel, TimecodeResource>},
    {"DMX trigger", DrivePane<DMXTriggersPropertiesPanel, DMXTrigResource>},
    {"station", DrivePane<StationPropertiesPanel, StationResource>},
    {"station's button", DrivePane<TriggerPropertiesPanel, TriggerResource>},
    {"station's page", DrivePane<PagePropertiesPanel, PageResource>},
};

class NumberNameFieldsPaneTest : public testing::Test {
protected:
    // ScriptedUi is one shared instance, so it is reset on both sides of a test to keep beeps from
    // carrying over.
    void SetUp() override { ScriptedUi::Instance().Reset(); }
    void TearDown() override { ScriptedUi::Instance().Reset(); }
};

TEST_F(NumberNameFieldsPaneTest, ANameDifferingOnlyInCaseFromTheLastShownReadsAsStored)
{
    for (const PaneCase &c : kPaneCases) {
        SCOPED_TRACE(c.pane);
        PaneDriver driver = c.make();
        driver.Show(driver.record(3, QStringLiteral("Lobby")));
        EXPECT_EQ(driver.name->Text(), "Lobby");
        // Kept in a variable because its name is read again after the typing below.
        const std::shared_ptr<Resource> other = driver.record(4, QStringLiteral("LOBBY"));
        driver.Show(other);
        EXPECT_TRUE(driver.name->isEnabled());
        EXPECT_EQ(driver.name->Text(), "LOBBY");
        if (driver.number) {
            EXPECT_EQ(driver.number->Text(), "4");
        }

        // A letter typed now goes onto the name as shown, and into the record as typed.
        driver.name->setCursorPosition(int(driver.name->Text().size()));
        QTest::keyClicks(driver.name, "x");
        // Had the field kept the earlier record's letters, this would read "Lobbyx".
        EXPECT_EQ(driver.nameOf(other), "LOBBYx");
    }
}

TEST_F(NumberNameFieldsPaneTest, ARefusedKeyInTheNumberPutsBackTheShownRecordsNumber)
{
    for (const PaneCase &c : kPaneCases) {
        PaneDriver driver = c.make();
        if (!driver.number)
            continue;
        SCOPED_TRACE(c.pane);
        const std::shared_ptr<Resource> first = driver.record(3, QStringLiteral("One"));
        driver.Show(first);
        // Selected so that the 7 replaces the 3 and is not added to it.
        driver.number->selectAll();
        QTest::keyClicks(driver.number, "7");
        // Typing reaches the record's pending number at once; nothing has been applied.
        EXPECT_EQ(first->newResID, 7);

        const std::shared_ptr<Resource> second = driver.record(4, QStringLiteral("Two"));
        driver.Show(second);
        // The loop runs over several panes without a reset, so the beep is measured against the
        // count just before the key.
        const int beeps = ScriptedUi::Instance().beeps;
        driver.number->selectAll();
        QTest::keyClicks(driver.number, "x");
        EXPECT_EQ(ScriptedUi::Instance().beeps, beeps + 1) << "a letter is refused";
        // A refused key brings back the last good text. That has to be the 4 just shown, although
        // the last number typed into this field was the first record's 7.
        EXPECT_EQ(driver.number->Text(), "4");
        // A restored 7 would also have become this record's pending number.
        EXPECT_EQ(second->newResID, -1) << "the shown record keeps its own number";
        EXPECT_EQ(first->newResID, 7) << "the earlier record is not touched";
    }
}

// Every pane leaves the note beside its Number field room for the longest words it can say.
TEST_F(NumberNameFieldsPaneTest, TheNoteHasRoomForItsWords)
{
    for (const PaneCase &c : kPaneCases) {
        PaneDriver driver = c.make();
        if (!driver.number)
            continue;
        SCOPED_TRACE(c.pane);
        QLabel *note = NumberNameFields::NoteOf(driver.number);
        ASSERT_TRUE(note);
        EXPECT_EQ(note->y(), driver.number->y());
        EXPECT_GT(note->x(), driver.number->x() + driver.number->width());
        EXPECT_LE(note->x() + note->width(), driver.widget->width());
        // A pinned field names its own range, such as "From 1 to 999"; for the others the longest
        // words are those of the upper limit.
        const QString longest = driver.number->pinDuringEntry
                                    ? QStringLiteral("From %1 to %2").arg(driver.number->pinMin).arg(driver.number->pinMax)
                                    : QStringLiteral("Up to 2147483647");
        // Measured in the note's own font against the area inside its margins, since text wider
        // than that would be cut.
        EXPECT_LE(note->fontMetrics().horizontalAdvance(longest), note->contentsRect().width()) << longest.toStdString();
    }
}

TEST_F(NumberNameFieldsPaneTest, AnInvalidRecordEmptiesAndDisablesTheFields)
{
    for (const PaneCase &c : kPaneCases) {
        SCOPED_TRACE(c.pane);
        PaneDriver driver = c.make();
        if (!driver.clearsUnread)
            continue;
        // A valid record goes first, so the fields are filled and enabled before the invalid one
        // arrives.
        driver.Show(driver.record(3, QStringLiteral("One")));
        std::shared_ptr<Resource> unread = driver.record(5, QStringLiteral("Five"));
        // The record still has its number and name, so it is this flag alone that has to empty the
        // fields.
        unread->valid = false;
        driver.Show(unread);
        for (SuperTextField *field : {driver.number, driver.name}) {
            if (!field)
                continue;
            EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
            EXPECT_EQ(field->Text(), "") << field->objectName().toStdString();
        }
    }
}

} // namespace
