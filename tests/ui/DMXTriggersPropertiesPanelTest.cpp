// The properties pane of a DMX trigger driven by keys and clicks: the fields of each type, what they
// store, the rule rows (made, placed, added, deleted, unreadable, capped) and the pane's height.
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "DMXPageTesting.h"
#include "ScriptedUi.h"
#include "UiTesting.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "controls/rules/QVRuleView.h"
#include "editors/dmx/DMXTriggersPropertiesPanel.h"
#include "model/DMXTrigResource.h"

namespace {

// Whenever this DMX trigger enters its range (code), then one command line.
QString DMXTrigRule(int code)
{
    // Character 29 parts the sections of a rule and character 31 parts an event or action from its
    // parameter. For code 1 this gives W:114<31>1<29><29>T:, where the empty middle section means
    // that the rule has no conditions.
    return "W:114" + QString(QChar(31)) + QString::number(code) + QChar(29) + QChar(29) + "T:";
}

// Test fixture that owns one pane and counts the signals it raises. GoogleTest builds a new
// fixture object for each test, so the counters start at 0 without being reset.
class DMXTriggersPropertiesPanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The scripted UI is one object for the whole process, so beeps, queued answers or
        // modifier keys from an earlier test must be cleared before the pane is used.
        ScriptedUi::Instance().Reset();
        pane = new DMXTriggersPropertiesPanel;
        pane->resize(580, 404);
        // Connected before a trigger is shown, so signals raised while loading are counted too.
        // That is what gives the later check for 0 changes its meaning.
        QObject::connect(pane, &DMXTriggersPropertiesPanel::DataChanged, pane,
                         [this](const std::shared_ptr<Resource> &, bool refresh) {
                             ++changes;
                             lastRefresh = refresh;
                         });
        QObject::connect(pane, &DMXTriggersPropertiesPanel::SizeChanged, pane, [this] { ++sizes; });
        pane->show();
    }
    void TearDown() override
    {
        // The pane goes first, then the windows left open. No event loop runs between tests, so
        // objects waiting in deleteLater are freed by hand on the last line.
        delete pane;
        UiTesting::CloseAllWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A trigger as the page makes a new one, shown in the pane.
    std::shared_ptr<DMXTrigResource> ShowNew(const QStringList &rules = {}, int64_t mode = 0)
    {
        // The pane edits this same object, so a test can read through the returned pointer what
        // the fields have stored. The number 4 set here is the one the tests expect to see.
        auto trig = std::make_shared<DMXTrigResource>();
        trig->resID = 4;
        trig->valid = true;
        trig->name = "Untitled DMX Trigger";
        trig->rules = rules;
        trig->mode = mode;
        // The pointer is converted to the base type before it is wrapped, because a QVariant
        // remembers the exact type it was made with and a lookup by another pointer type would not
        // match.
        pane->CopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(trig)), false);
        return trig;
    }

    // Replaces the text as a user would: the Backspace empties the field even when the new text is
    // empty, and the keys arrive one at a time, so the field can react after each digit.
    static void Retype(SuperTextField *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // As the user chooses: the menu pressed open, the row taken with Return.
    void ChooseMode(int64_t mode) { DMXPageTesting::ChooseRow(pane->ModeMenu, mode); }

    DMXTriggersPropertiesPanel *pane = nullptr;
    int changes = 0;
    int sizes = 0;
    // Holds the flag of the latest DataChanged alone, so it has to be read straight after the
    // action under test.
    bool lastRefresh = false;
};

TEST_F(DMXTriggersPropertiesPanelTest, ANewTriggerShowsItsDefaultsAndTheFieldsStoreWhatTheyRead)
{
    const auto trig = ShowNew();
    EXPECT_EQ(pane->NumberField->Text(), "4");
    EXPECT_EQ(pane->NameField->Text(), "Untitled DMX Trigger");
    EXPECT_EQ(pane->ChannelField->Text(), "1");
    EXPECT_EQ(pane->ModeMenu->itemIndex(), 0);
    EXPECT_EQ(pane->RangeLowField->Text(), "128");
    EXPECT_EQ(pane->RangeHighField->Text(), "255");
    EXPECT_TRUE(pane->NoRulesLabel->isVisibleTo(pane));
    EXPECT_TRUE(pane->RuleAddFirstButton->isVisibleTo(pane));
    EXPECT_FALSE(pane->SubmasterField->isVisibleTo(pane));
    EXPECT_EQ(pane->height(), 307);
    // SetUp left the pane 404 high, so fitting it to 307 raises SizeChanged once.
    EXPECT_EQ(sizes, 1);
    EXPECT_EQ(changes, 0) << "showing raises nothing";

    ScriptedUi &ui = ScriptedUi::Instance();
    struct Case {
        SuperTextField *field;
        const char *typed;
        const char *shown;
        // A pointer to member lets one table check different values of the trigger.
        int64_t DMXTrigResource::*stored;
        int64_t value;
        int beeps;
    };
    // The cases run in order on one trigger. Channels are shown from 1 and stored from 0, so 10 is
    // stored as 9. Typing 20000 beeps once, at the fifth digit, because 2000 is still in range. An
    // empty channel stores 0 silently and stays empty. A high end of 20 is accepted although the
    // low end has just become 255: neither field corrects the other.
    const Case cases[] = {
        {pane->ChannelField, "0", "1", &DMXTrigResource::channel, 0, 1},
        {pane->ChannelField, "20000", "16384", &DMXTrigResource::channel, 16383, 1},
        {pane->ChannelField, "10", "10", &DMXTrigResource::channel, 9, 0},
        {pane->ChannelField, "", "", &DMXTrigResource::channel, 0, 0},
        {pane->RangeLowField, "300", "255", &DMXTrigResource::rangeLow, 255, 1},
        {pane->RangeHighField, "20", "20", &DMXTrigResource::rangeHigh, 20, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " into " + c.field->objectName().toStdString());
        // Beeps add up over the cases, so each case is measured by difference.
        const int beeps = ui.beeps;
        Retype(c.field, c.typed);
        EXPECT_EQ(c.field->Text(), c.shown);
        EXPECT_EQ((*trig).*c.stored, c.value);
        EXPECT_EQ(ui.beeps - beeps, c.beeps);
    }
    EXPECT_TRUE(lastRefresh);

    // The number typed is the pending one; the trigger's own number typed back clears it.
    Retype(pane->NumberField, "12");
    EXPECT_EQ(trig->newResID, 12);
    Retype(pane->NumberField, "4");
    // -1 stands for no pending number. Typing the current number back gives -1, not 4.
    EXPECT_EQ(trig->newResID, -1);
    Retype(pane->NameField, "Fader");
    EXPECT_EQ(trig->name, "Fader");

    // Act on Change: the delay shows what was typed and stores at least 25.
    ASSERT_NO_FATAL_FAILURE(ChooseMode(2));
    EXPECT_EQ(trig->mode, 2);
    EXPECT_TRUE(pane->DelayField->isVisibleTo(pane));
    EXPECT_FALSE(pane->RangeLowField->isVisibleTo(pane));
    EXPECT_EQ(pane->DelayField->Text(), "0");
    Retype(pane->DelayField, "5");
    EXPECT_EQ(pane->DelayField->Text(), "5");
    // The minimum applies to the stored value and not to the field. If the field corrected itself
    // as well, the 7 that begins 70000 would turn into 25 before the next digit arrived.
    EXPECT_EQ(trig->delay, 25);
    Retype(pane->DelayField, "70000");
    EXPECT_EQ(trig->delay, 65535);
}

TEST_F(DMXTriggersPropertiesPanelTest, ASubmasterTheDeviceLacksShowsAsTheFirst)
{
    auto trig = std::make_shared<DMXTrigResource>();
    trig->resID = 2;
    trig->valid = true;
    trig->mode = 1;
    // Stored from 0, so 39 means submaster 40, which is beyond the 32 accepted below. Loading puts
    // the trigger back to 0 and raises no DataChanged.
    trig->playback = 39;
    trig->invert = true;
    pane->CopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(trig)), false);
    EXPECT_EQ(pane->SubmasterField->Text(), "1");
    EXPECT_EQ(trig->playback, 0);
    EXPECT_TRUE(pane->SubmasterInvertCheckbox->selected());
    EXPECT_EQ(changes, 0);
    QTest::mouseClick(pane->SubmasterInvertCheckbox, Qt::LeftButton);
    EXPECT_FALSE(trig->invert);
    // Typing too high a number is handled differently from loading one: it goes to the nearest
    // valid number, 32 (stored as 31), and not to the first.
    Retype(pane->SubmasterField, "40");
    EXPECT_EQ(pane->SubmasterField->Text(), "32");
    EXPECT_EQ(trig->playback, 31);

    // An invalid record and an unknown type show nothing of a type.
    trig->mode = 3;
    pane->CopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(trig)), false);
    EXPECT_EQ(pane->ModeMenu->itemIndex(), -1);
    // The casts give the list a single element type, without which the loop over a braced list
    // would not compile.
    for (QWidget *w : {static_cast<QWidget *>(pane->SubmasterField), static_cast<QWidget *>(pane->DelayField),
                       static_cast<QWidget *>(pane->RangeLowField), static_cast<QWidget *>(pane->NoRulesLabel)})
        EXPECT_FALSE(w->isVisibleTo(pane)) << w->objectName().toStdString();
    pane->ClearFields();
    EXPECT_FALSE(pane->NumberField->isEnabled());
    EXPECT_EQ(pane->NumberField->Text(), "");
    EXPECT_FALSE(pane->ModeMenu->isEnabled());
}

TEST_F(DMXTriggersPropertiesPanelTest, RuleRowsArePlacedTwelveApartAddedAfterTheirRowAndDeleted)
{
    const auto trig = ShowNew();
    QTest::mouseClick(pane->RuleAddFirstButton, Qt::LeftButton);
    ASSERT_EQ(trig->rules, QStringList{DMXTriggersPropertiesPanel::NewRuleText()});
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(lastRefresh);
    // Rows are numbered from 1, and a row that does not exist gives a null pointer, so this check
    // must come before the pointer is used.
    ASSERT_TRUE(pane->RuleViewTemplate(1));
    EXPECT_EQ(pane->RuleViewTemplate(1)->y(), 250);
    EXPECT_EQ(pane->RuleDeleteButtonTemplate(1)->y(), 274);
    EXPECT_EQ(pane->RuleAddButtonTemplate(1)->x(), 544);
    // The pane ends 24 below the bottom of its last row.
    EXPECT_EQ(pane->height(), 250 + pane->RuleViewTemplate(1)->height() + 24);
    EXPECT_FALSE(pane->NoRulesLabel->isVisibleTo(pane));

    // Writing to the trigger does not tell the pane anything, so it has to be loaded again to
    // build the three rows.
    trig->rules = {DMXTrigRule(1), DMXTrigRule(2), DMXTrigRule(3)};
    pane->CopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(trig)), false);
    QTest::mouseClick(pane->RuleAddButtonTemplate(2), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_EQ(trig->rules.size(), 4);
    // Row 2 is index 1 of the list, so the rule added after it lands at index 2 and the old third
    // rule moves to index 3.
    EXPECT_EQ(trig->rules[2], DMXTriggersPropertiesPanel::NewRuleText());
    EXPECT_EQ(trig->rules[3], DMXTrigRule(3));
    int y = 250;
    for (int k = 1; k <= 4; ++k) {
        ASSERT_TRUE(pane->RuleViewTemplate(k));
        EXPECT_EQ(pane->RuleViewTemplate(k)->y(), y);
        EXPECT_EQ(pane->RuleDeleteButtonTemplate(k)->y(), y + 24);
        y += pane->RuleViewTemplate(k)->height() + 12;
    }
    EXPECT_FALSE(pane->RuleViewTemplate(5));
    // The loop has already added a gap of 12 after the last row, so 12 more makes the same 24
    // below it as with a single row.
    EXPECT_EQ(pane->height(), y + 12);

    // A row's own delete button takes its row away: asked first, Cancel keeps it, Option skips the question.
    ScriptedUi &ui = ScriptedUi::Instance();
    // The answer is queued before the click because the question is asked while the click is being
    // handled.
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    const int before = changes;
    QTest::mouseClick(pane->RuleDeleteButtonTemplate(2), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(ui.LastMessage(), "Are you sure you want to delete rule 2?");
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(ui.messages.last().title, "Confirm Delete");
    EXPECT_EQ(trig->rules.size(), 4);
    EXPECT_EQ(changes, before);
    ui.modifiers = Qt::AltModifier;
    QTest::mouseClick(pane->RuleDeleteButtonTemplate(2), Qt::LeftButton, {}, QPoint(8, 8));
    // Runs the deletions that the click has deferred before the rows are looked up again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(trig->rules, QStringList({DMXTrigRule(1), DMXTriggersPropertiesPanel::NewRuleText(), DMXTrigRule(3)}));
    EXPECT_TRUE(pane->RuleViewTemplate(3));
    EXPECT_FALSE(pane->RuleViewTemplate(4));

    // Another type keeps the rules and the height; back to the range, the rows come back.
    const int height = pane->height();
    const int sized = sizes;
    ASSERT_NO_FATAL_FAILURE(ChooseMode(1));
    EXPECT_FALSE(pane->RuleViewTemplate(1));
    EXPECT_FALSE(pane->NoRulesLabel->isVisibleTo(pane));
    EXPECT_EQ(pane->height(), height);
    EXPECT_EQ(sizes, sized);
    EXPECT_EQ(trig->rules.size(), 3);
    ASSERT_NO_FATAL_FAILURE(ChooseMode(0));
    EXPECT_TRUE(pane->RuleViewTemplate(3));
    EXPECT_EQ(pane->height(), height);
}

TEST_F(DMXTriggersPropertiesPanelTest, ARuleEditorThatGrowsMovesTheRowsBelowAtOnce)
{
    // The first rule performs macro 3: a field to type in.
    const QChar next(31);
    // Action 902 carries the parameter 3 after character 31. The conditions section is empty at
    // first.
    const QString macro = "W:114" + QString(next) + "1" + QChar(29) + QChar(29) + "T:902" + next + "3";
    const auto trig = ShowNew({macro, DMXTrigRule(2)});
    QVRuleView *first = pane->RuleViewTemplate(1);
    ASSERT_TRUE(first);
    const int secondTop = pane->RuleViewTemplate(2)->y();
    const int height = pane->height();
    const int firstHeight = first->height();
    const int sized = sizes;
    // AND gives the first rule a condition line.
    UserChoices::ClickRuleRowButton(first, 0, QVRulePart::And);
    // The growth is measured rather than fixed, so the test checks that the row below and the pane
    // both move by the same amount, whatever the height of a condition line.
    const int grown = first->height() - firstHeight;
    EXPECT_GT(grown, 0);
    EXPECT_EQ(pane->RuleViewTemplate(2)->y(), secondTop + grown);
    EXPECT_EQ(pane->height(), height + grown);
    EXPECT_EQ(sizes, sized + 1);
    EXPECT_EQ(pane->RuleViewTemplate(1), first) << "placed again, not made anew";
    // The new, still empty condition turns the empty middle section into A: and leaves the event
    // and the action as they were.
    EXPECT_EQ(trig->rules[0], "W:114" + QString(next) + "1" + QChar(29) + "A:" + QChar(29) + "T:902" + next + "3");
    EXPECT_TRUE(lastRefresh);

    // Typing in a rule writes its text back without making the rows anew.
    const int edits = changes;
    UserChoices::TypeInRuleField(first, &first->rule()->actions[0], 1, "7");
    EXPECT_EQ(changes, edits + 1);
    // Typing reports false here, whereas adding the condition reported true: the rows keep their
    // shape.
    EXPECT_FALSE(lastRefresh);
    EXPECT_EQ(trig->rules[0], "W:114" + QString(next) + "1" + QChar(29) + "A:" + QChar(29) + "T:902" + next + "7");
    EXPECT_EQ(pane->RuleViewTemplate(1), first);
}

TEST_F(DMXTriggersPropertiesPanelTest, AnUnreadableRuleKeepsItsRowAndTheTwoHundredFiftySixthIsRefused)
{
    // One separator instead of two leaves two sections where a rule has three, so it cannot be
    // read.
    const QString broken = "W:114" + QString(QChar(29)) + "T:";
    const auto trig = ShowNew({DMXTrigRule(1), broken, DMXTrigRule(3)});
    EXPECT_TRUE(pane->RuleViewTemplate(1));
    ASSERT_TRUE(pane->UnreadableRule(2));
    // The separator has no visible form, so the row spells it out as <29>.
    EXPECT_TRUE(pane->UnreadableRule(2)->text().contains("W:114<29>T:"));
    ASSERT_TRUE(pane->RuleViewTemplate(3)) << "the rows after it are made too";
    EXPECT_GT(pane->RuleViewTemplate(3)->y(), pane->UnreadableRule(2)->y());
    EXPECT_EQ(trig->rules[1], broken) << "kept as stored";

    QStringList full;
    for (int i = 0; i < DMXTriggersPropertiesPanel::kMaxRules; ++i)
        full << DMXTrigRule(i);
    trig->rules = full;
    pane->CopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(trig)), false);
    ScriptedUi &ui = ScriptedUi::Instance();
    const int beeps = ui.beeps;
    const int before = changes;
    // With 255 rules stored, an add from any row would exceed the limit. The first row is used
    // here, and the refusal is a beep with no DataChanged.
    QTest::mouseClick(pane->RuleAddButtonTemplate(1), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(ui.beeps, beeps + 1);
    EXPECT_EQ(trig->rules.size(), 255);
    EXPECT_EQ(changes, before) << "nothing changed";
    // The record holds all of them.
    DMXTrigResource back;
    // A round trip through the stored text: one overload writes the record and the other reads it
    // into a fresh trigger.
    back.StringValue(trig->StringValue());
    EXPECT_EQ(back.rules.size(), 255);
}

} // namespace
