// The Number and Name fields of the numbered records' panes: what a field reads, how a record's
// number and name are shown and taken back, and, pane by pane, that a record shown after another
// reads as it is stored and that a refused key never brings back the earlier record's number.
#include <QColor>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <type_traits>

#include "ScriptedUi.h"
#include "controls/SuperTextField.h"
#include "editors/dmx/DMXTriggersPropertiesPanel.h"
#include "editors/groups/GroupPropertiesPanel.h"
#include "editors/macros/MacroPropertiesPanel.h"
#include "editors/rules/RulePropertiesPanel.h"
#include "editors/stations/PagePropertiesPanel.h"
#include "editors/stations/StationPropertiesPanel.h"
#include "editors/stations/TriggerPropertiesPanel.h"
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

TEST(NumberNameFieldsTest, ANumberFieldReadsOnlyAWholeNumberItCanTake)
{
    struct Case {
        const char *text;
        std::optional<int64_t> number;
    };
    const Case cases[] = {
        {"0", 0},
        {"007", 7},
        {"99999", 99999},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"12x", std::nullopt},
        {"00:02:00:00", std::nullopt},
        {" 5", std::nullopt},
        {"-5", std::nullopt},
        {"1.5", std::nullopt},
    };
    QWidget pane;
    SuperTextField *field = NumberNameFields::MakeNumberField(&pane, QRect(124, 39, 80, 22));
    for (const Case &c : cases) {
        field->SetTextQuietly(QString::fromLatin1(c.text));
        EXPECT_EQ(NumberNameFields::TypedNumber(field), c.number) << c.text;
    }
    // A pane's own range: a station's page is numbered from 1 to 999.
    field->pinMin = 1;
    field->pinMax = 999;
    for (const auto &[text, number] : {std::pair{"0", std::optional<int64_t>()}, std::pair{"1", std::optional<int64_t>(1)},
                                       std::pair{"999", std::optional<int64_t>(999)},
                                       std::pair{"1000", std::optional<int64_t>()}}) {
        field->SetTextQuietly(QString::fromLatin1(text));
        EXPECT_EQ(NumberNameFields::TypedNumber(field), number) << text;
    }
}

TEST(NumberNameFieldsTest, TypingTheRecordsOwnNumberLeavesNothingPendingAndAnUnreadNumberNothingTaken)
{
    struct Case {
        const char *typed;
        int64_t pending;
        const char *why; // empty: taken
    };
    const Case cases[] = {
        {"5", -1, ""},
        {"005", -1, ""},
        {"6", 6, ""},
        {"0", 0, ""},
        {"", 9, "The Number is empty. It takes digits only, as in 7."},
        {"6a", 9, "The Number \"6a\" is not a whole number from 0 to 2147483647: it holds \"a\", which is not a digit. "
                  "It takes digits only, as in 7."},
    };
    QWidget pane;
    SuperTextField *field = NumberNameFields::MakeNumberField(&pane, QRect(124, 39, 80, 22));
    for (const Case &c : cases) {
        MacroResource record(5);
        record.newResID = 9;
        field->SetTextQuietly(QString::fromLatin1(c.typed));
        NumberNameFields::TakeNumber(record, field);
        EXPECT_EQ(record.newResID, c.pending) << c.typed;
        EXPECT_EQ(record.resID, 5);
        EXPECT_EQ(NumberNameFields::NumberRefusal(record), QString::fromLatin1(c.why)) << c.typed;
        EXPECT_EQ(record.unreadNumber, *c.why ? QString::fromLatin1(c.typed) : QString()) << c.typed;
    }
}

TEST(NumberNameFieldsTest, TheNumberShownIsThePendingOneAndUnforcedKeepsWhatWasTyped)
{
    QWidget pane;
    SuperTextField &field = *NumberNameFields::MakeNumberField(&pane, QRect(124, 39, 80, 22));
    field.setEnabled(false);
    MacroResource record(12);
    NumberNameFields::ShowNumber(&field, record);
    EXPECT_TRUE(field.isEnabled());
    EXPECT_EQ(field.Text(), "12");
    record.newResID = 30;
    NumberNameFields::ShowNumber(&field, record);
    EXPECT_EQ(field.Text(), "30");

    field.SetTextQuietly(QStringLiteral("030"));
    NumberNameFields::ShowNumber(&field, record, false);
    EXPECT_EQ(field.Text(), "030") << "the same number as typed stays";
    NumberNameFields::ShowNumber(&field, record, true);
    EXPECT_EQ(field.Text(), "30");
    record.newResID = 31;
    NumberNameFields::ShowNumber(&field, record, false);
    EXPECT_EQ(field.Text(), "31") << "another number is written";

    // Typed for this record, the text stays even when the record is shown again by force, as a page
    // shows its record after every edit; another record gets its own number.
    field.SetTextQuietly(QStringLiteral("0031"));
    NumberNameFields::TakeNumber(record, &field);
    NumberNameFields::ShowNumber(&field, record, true);
    EXPECT_EQ(field.Text(), "0031");
    MacroResource other(31);
    NumberNameFields::ShowNumber(&field, other, true);
    EXPECT_EQ(field.Text(), "31");
}

TEST(NumberNameFieldsTest, TextIsShownLetterForLetterWithoutATextChange)
{
    SuperTextField field;
    int changes = 0;
    QObject::connect(&field, &SuperTextField::TextChange, &field, [&] { ++changes; });
    const char *const shown[] = {"Lobby", "LOBBY", "lobby", "lobby", "", "Stage"};
    for (const char *text : shown) {
        NumberNameFields::ShowExactText(&field, QString::fromLatin1(text));
        EXPECT_EQ(field.Text(), QString::fromLatin1(text));
    }
    EXPECT_EQ(changes, 0);

    field.setEnabled(false);
    NumberNameFields::ShowName(&field, QStringLiteral("STAGE"));
    EXPECT_TRUE(field.isEnabled());
    EXPECT_EQ(field.Text(), "STAGE");
}

TEST(NumberNameFieldsTest, ClearedFieldsAreEmptyAndDisabled)
{
    QWidget pane;
    SuperTextField *number = NumberNameFields::MakeNumberField(&pane, QRect(124, 39, 80, 22));
    SuperTextField *name = NumberNameFields::MakeNameField(&pane, QRect(124, 72, 436, 22));
    EXPECT_EQ(number->objectName(), "NumberField");
    EXPECT_EQ(name->objectName(), "NameField");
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
    std::unique_ptr<QWidget> widget;
    ResourceViewDelegate *pane = nullptr;
    SuperTextField *number = nullptr; // none where the number is not typed as digits
    SuperTextField *name = nullptr;
    std::function<std::shared_ptr<Resource>(int64_t number, const QString &name)> record;
    std::function<QString(const std::shared_ptr<Resource> &)> nameOf;
    // Whether a record whose file held none empties the pane; a station's panes never get one.
    bool clearsUnread = true;

    void Show(const std::shared_ptr<Resource> &res) { pane->CopyToFields(QVariant::fromValue(res), false); }
};

// A station's record keeps its name behind accessors, and only it needs a kind to show its rows.
std::shared_ptr<Resource> NamedRecord(std::shared_ptr<StationResource> station, const QString &text)
{
    station->driverID(4);
    EXPECT_TRUE(station->style(QStringLiteral("Custom")));
    EXPECT_TRUE(station->name(text));
    return station;
}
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
template <class Record> QString NameOf(const Record &record)
{
    return record.name;
}

template <class Pane, class Record> PaneDriver DrivePane()
{
    std::unique_ptr<Pane> pane;
    if constexpr (std::is_constructible_v<Pane>)
        pane = std::make_unique<Pane>();
    else
        pane = std::make_unique<Pane>(nullptr);
    PaneDriver driver;
    driver.pane = pane.get();
    if constexpr (requires { pane->NumberField; })
        driver.number = pane->NumberField;
    driver.name = pane->NameField;
    driver.clearsUnread = !std::is_base_of_v<StationObjectPanel, Pane>;
    driver.widget = std::move(pane);
    driver.widget->show();
    driver.record = [](int64_t id, const QString &text) { return NamedRecord(std::make_shared<Record>(id), text); };
    driver.nameOf = [](const std::shared_ptr<Resource> &res) { return NameOf(*std::dynamic_pointer_cast<Record>(res)); };
    return driver;
}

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
        EXPECT_EQ(driver.nameOf(other), "LOBBYx");
    }
}

// A text the Number cannot take stays in the field, in red, and is kept for the record shown only; the
// record keeps its number, and shown again later it reads what was typed for it.
TEST_F(NumberNameFieldsPaneTest, AnUnreadNumberStaysWithTheShownRecordOnly)
{
    for (const PaneCase &c : kPaneCases) {
        PaneDriver driver = c.make();
        if (!driver.number)
            continue;
        SCOPED_TRACE(c.pane);
        const std::shared_ptr<Resource> first = driver.record(3, QStringLiteral("One"));
        driver.Show(first);
        driver.number->selectAll();
        QTest::keyClicks(driver.number, "7");
        EXPECT_EQ(first->newResID, 7);

        const std::shared_ptr<Resource> second = driver.record(4, QStringLiteral("Two"));
        driver.Show(second);
        const int beeps = ScriptedUi::Instance().beeps;
        driver.number->selectAll();
        QTest::keyClicks(driver.number, "4x");
        EXPECT_EQ(ScriptedUi::Instance().beeps, beeps) << "not refused as a key";
        EXPECT_EQ(driver.number->Text(), "4x");
        EXPECT_EQ(driver.number->TextColor(), QColor(Qt::red));
        EXPECT_EQ(second->newResID, -1) << "the shown record keeps its own number";
        EXPECT_EQ(second->unreadNumber, "4x");
        EXPECT_EQ(first->newResID, 7) << "the earlier record is not touched";
        EXPECT_TRUE(first->unreadNumber.isEmpty());

        driver.Show(first);
        EXPECT_EQ(driver.number->Text(), "7");
        EXPECT_EQ(driver.number->TextColor(), QColor(Qt::black));
        driver.Show(second);
        EXPECT_EQ(driver.number->Text(), "4x") << "what was typed for it comes back";
    }
}

TEST_F(NumberNameFieldsPaneTest, AnInvalidRecordEmptiesAndDisablesTheFields)
{
    for (const PaneCase &c : kPaneCases) {
        SCOPED_TRACE(c.pane);
        PaneDriver driver = c.make();
        if (!driver.clearsUnread)
            continue;
        driver.Show(driver.record(3, QStringLiteral("One")));
        std::shared_ptr<Resource> unread = driver.record(5, QStringLiteral("Five"));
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
