/*
 * Drives a CuePropertiesPanel, largely through simulated keys and clicks, and checks both what its
 * controls show and what ends up in the CueResource behind it. The test holds the same shared
 * record as the panel, so an edit can be read straight from the record. An edit travels from a
 * control to the record and out through DataChanged, and the fixture answers a set refresh flag
 * with CopyToFields, so typed text, focus and rule rows are tested across the refill that follows.
 * Tests call Make once to choose the cue or preset form and then Show for a record. ScriptedUi
 * stands in for dialogs, modifier keys and beeps, and is reset before each test because it is a
 * shared instance.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "ScriptedUi.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "controls/QVFadeWindow.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "controls/rules/QVRuleView.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "model/CueResource.h"

namespace {

// Red marks text that is not the accepted spelling of the value in the record, black text that is.
// Red does not mean nothing was stored: "12.50" is red although 1250 went in at "12.5".
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlack(0x00, 0x00, 0x00);

// Char 31 separates the parameters inside one phrase. The text is taken by value because replace
// works in place. "W:113|0" becomes "W:113", char 31, "0".
QString CuePanelPhrase(QString text)
{
    return text.replace(QLatin1Char('|'), QChar(31));
}

// A rule of its whenever phrase, conditions and actions, '|' between parameters.
QString CuePanelRule(const QString &whenever, const QStringList &conditions, const QStringList &actions)
{
    // Char 29 splits the rule into whenever, conditions and actions, and char 30 splits the
    // phrases inside the last two. With no conditions the two 29s stand side by side, so there are
    // three sections however short the rule is.
    QStringList c, a;
    for (const QString &phrase : conditions)
        c << CuePanelPhrase(phrase);
    for (const QString &phrase : actions)
        a << CuePanelPhrase(phrase);
    return CuePanelPhrase(whenever) + QChar(29) + c.join(QChar(30)) + QChar(29) + a.join(QChar(30));
}

// The rule an add button inserts. Its action is a bare "T:" with no number or parameters, which
// makes it easy to tell from the rules the tests put in themselves.
const QString kStartingRule = CuePanelRule(QStringLiteral("W:113|0"), {}, {QStringLiteral("T:")});
// Two lines (whenever, one action) and three lines (with a condition).
const QString kShortRule = CuePanelRule(QStringLiteral("W:113|0"), {}, {QStringLiteral("T:902|3")});
// The extra condition makes this rule's view taller than kShortRule's, which the row stacking test
// relies on.
const QString kLongRule =
    CuePanelRule(QStringLiteral("W:113|0"), {QStringLiteral("A:504|0|5")}, {QStringLiteral("T:902|3")});
// An action with a text part to type into.
const QString kTypedRule = CuePanelRule(QStringLiteral("W:113|0"), {},
                                        {QStringLiteral("T:920|5|80|*|*"), QStringLiteral("T:943|name|value")});

// The record is marked valid because the panel treats an invalid one like no record at all.
// newResID is left at its default, which the tests see as -1, meaning the number has not been
// changed from the id.
std::shared_ptr<CueResource> CuePanelRecord(int64_t id, int64_t type = CueResource::kCue, QStringList rules = {})
{
    auto cue = std::make_shared<CueResource>(id);
    cue->type = type;
    cue->valid = true;
    cue->rules = std::move(rules);
    return cue;
}

// The cast to the base pointer matters: a QVariant remembers the exact type it was given, so a
// shared_ptr<CueResource> inside would not be found as a shared_ptr<Resource>. Ownership is
// shared, so no second record is made.
QVariant CuePanelData(const std::shared_ptr<CueResource> &cue)
{
    return QVariant::fromValue(std::shared_ptr<Resource>(cue));
}

// The panel in a shown window, hosted as the cue list page hosts it: a DataChanged with its flag
// set hands the record back for a refill.
class CuePropertiesPanelTest : public testing::Test {
protected:
    // The reset drops beeps, messages, queued answers and modifiers left by an earlier test. The
    // panel is not built here because its form depends on the argument to Make.
    void SetUp() override
    {
        ui.Reset();
        window = std::make_unique<QWidget>();
        window->resize(640, 700);
    }

    // A held Option key must not leak into the next test. Destroying the window destroys the panel
    // as its child, and the posted deletions are then run by hand, since no event loop is left to
    // process objects given to deleteLater.
    void TearDown() override
    {
        ui.modifiers = Qt::NoModifier;
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window owns the panel, so the raw pointer stays good until TearDown. Make has to run
    // before Show and before any use of panel.
    void Make(bool cueIdiom)
    {
        panel = new CuePropertiesPanel(cueIdiom, nullptr, window.get());
        // Each signal is logged before the refill, so changes holds the flags in the order they
        // were sent. The panel is also the context object, so the connection ends with it.
        QObject::connect(panel, &CuePropertiesPanel::DataChanged, panel,
                         [this](CuePropertiesPanel *sender, const std::shared_ptr<Resource> &record, bool refresh) {
                             EXPECT_EQ(sender, panel);
                             changes << refresh;
                             // A refill is given only for the record the panel still holds; a
                             // signal about some other record is logged and goes no further.
                             if (refresh && record == std::shared_ptr<Resource>(panel->cue()))
                                 panel->CopyToFields(QVariant::fromValue(record), true);
                         });
        QObject::connect(panel, &CuePropertiesPanel::SizeChanged, panel, [this] { ++sizeChanges; });
        window->show();
        window->activateWindow();
        // Qt gives keyboard focus only inside the active window, so the focus waits in Type and
        // Erase would time out if the test went on before activation.
        ASSERT_TRUE(waitUntil([this] { return QApplication::activeWindow() == window.get(); }, 2000));
    }

    // Passes false, which means a new record rather than a refill: the panel switches to it and
    // drops pending text. changes and sizeChanges are not cleared, so a test that counts after
    // several records must clear or remember them itself.
    void Show(const std::shared_ptr<CueResource> &shown)
    {
        cue = shown;
        panel->CopyToFields(CuePanelData(cue), false);
    }

    // Focus into the field with its text selected, then the keys as typed.
    void Type(SuperTextField *field, const QString &keys)
    {
        // The selection is made after focus has arrived, so that the first key replaces the old
        // text. The keys go in one at a time, and each intermediate text passes through the
        // panel's handler: "12.5" is also seen as "1", "12" and "12.".
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitUntil([field] { return field->hasFocus(); }));
        field->selectAll();
        QTest::keyClicks(field, keys);
    }

    void Erase(SuperTextField *field)
    {
        // One Backspace on the full selection empties the field in a single change, without
        // passing through shorter numbers that could be committed on the way.
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitUntil([field] { return field->hasFocus(); }));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
    }

    // One instance serves the whole process, so tests compare beeps with an earlier count where
    // typing may already have caused some.
    ScriptedUi &ui = ScriptedUi::Instance();
    std::unique_ptr<QWidget> window;
    // Null until Make has run; owned by window, never deleted here.
    CuePropertiesPanel *panel = nullptr;
    // The record last given to Show. It can differ from panel->cue(), which becomes null when the
    // panel is cleared.
    std::shared_ptr<CueResource> cue;
    // The refresh flag of each DataChanged, oldest first. Comparing the whole list checks the
    // number of signals and their flags together.
    QList<bool> changes;
    int sizeChanges = 0;
};

// ---- Fields ----

struct NumberCase {
    // typed is entered key by key, so newResID is the last value accepted along the way, not
    // necessarily the value of the finished text.
    const char *typed;
    int64_t newResID;
    bool red;
};

// Cue numbers are stored as hundredths, so "12.5" gives 1250. "12.555" stops at 1255, taken at
// "12.55", and turns red on the third decimal. "1" is 100, the record's own id, and is stored as
// -1 for unchanged. "." never makes a number, so -1 stays.
TEST_F(CuePropertiesPanelTest, CueNumberTakesOnlyItsCanonicalText)
{
    const NumberCase cases[] = {
        {"12.5", 1250, false},  {"12.50", 1250, true}, {"12.555", 1255, true},
        {"1", -1, false},       {".", -1, true},       {"1.234", 123, true},
    };
    Make(true);
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.typed);
        Show(CuePanelRecord(100));
        // Signals from the previous case would otherwise be counted with this one.
        changes.clear();
        Type(panel->NumberField, QString::fromLatin1(c.typed));
        EXPECT_EQ(cue->newResID, c.newResID);
        // The refill after each key must not rewrite the field being typed in: turning "12.50"
        // into "12.5" under the user's hands would make further typing impossible.
        EXPECT_EQ(panel->NumberField->Text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(panel->NumberField->TextColor(), c.red ? kRed : kBlack);
        // Every keystroke that reached the handler asked for a refill, committed or not.
        EXPECT_EQ(changes, QList<bool>(qsizetype(strlen(c.typed)), true));
    }
}

TEST_F(CuePropertiesPanelTest, EmptiedNumberCommitsZeroAndRedTextGivesWayOnFocusLoss)
{
    Make(true);
    Show(CuePanelRecord(100));
    Erase(panel->NumberField);
    // An emptied cue number counts as 0, unlike a preset's, which leaves newResID at -1.
    EXPECT_EQ(cue->newResID, 0);

    Show(CuePanelRecord(100));
    Type(panel->NumberField, QStringLiteral("12.50"));
    ASSERT_EQ(panel->NumberField->TextColor(), kRed);
    // Leaving the field only tidies the display. The value was stored at "12.5", so the text goes
    // back to that spelling and no further DataChanged is sent.
    const qsizetype before = changes.size();
    panel->NameField->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([this] { return panel->NameField->hasFocus(); }));
    EXPECT_EQ(panel->NumberField->Text(), QStringLiteral("12.5"));
    EXPECT_EQ(panel->NumberField->TextColor(), kBlack);
    EXPECT_EQ(changes.size(), before);
    EXPECT_EQ(cue->newResID, 1250);
}

// A preset's number erased and typed anew is the number typed: the emptied field is not filled with a
// 0 that the digits would follow ("04"), and the preset keeps its number meanwhile.
TEST_F(CuePropertiesPanelTest, APresetNumberErasedAndTypedAnewIsTheNumberTyped)
{
    Make(false);
    // Preset numbers are not scaled: id 3 is preset 3, and typing "4" stores 4, not 400.
    Show(CuePanelRecord(3, CueResource::kPreset));
    Erase(panel->NumberField);
    EXPECT_EQ(panel->NumberField->Text(), QString());
    EXPECT_EQ(cue->newResID, -1);
    QTest::keyClicks(panel->NumberField, QStringLiteral("4"));
    EXPECT_EQ(panel->NumberField->Text(), QStringLiteral("4"));
    EXPECT_EQ(panel->NumberField->TextColor(), kBlack);
    EXPECT_EQ(cue->newResID, 4);
}

TEST_F(CuePropertiesPanelTest, FollowAndLinkFields)
{
    Make(true);
    auto shown = CuePanelRecord(100);
    shown->followTime = 2;
    shown->linkCue = 500;
    Show(shown);

    // A typed "0" is refused and the old time of 2 stays, because no follow time is written as an
    // empty field. The same "0" is then accepted as the start of "0.5", so a refused text must
    // remain in the field.
    Type(panel->FollowField, QStringLiteral("0"));
    EXPECT_EQ(cue->followTime, 2.0f);
    EXPECT_EQ(panel->FollowField->TextColor(), kRed);
    Type(panel->FollowField, QStringLiteral("0.5"));
    EXPECT_EQ(cue->followTime, 0.5f);
    EXPECT_EQ(panel->FollowField->TextColor(), kBlack);
    Erase(panel->FollowField);
    // Emptying the field is the way to store zero.
    EXPECT_EQ(cue->followTime, 0.0f);
    EXPECT_EQ(panel->FollowField->placeholderText(), QStringLiteral("None"));

    // A lone point becomes "0." with the caret after it.
    Type(panel->FollowField, QStringLiteral("."));
    EXPECT_EQ(panel->FollowField->Text(), QStringLiteral("0."));
    EXPECT_EQ(panel->FollowField->cursorPosition(), 2);
    QTest::keyClicks(panel->FollowField, QStringLiteral("25"));
    EXPECT_EQ(cue->followTime, 0.25f);

    // Links use hundredths like cue numbers: "3" is 300. "3.10" gets its 310 from "3.1" and turns
    // red at the trailing zero.
    Type(panel->LinkField, QStringLiteral("3"));
    EXPECT_EQ(cue->linkCue, 300);
    Type(panel->LinkField, QStringLiteral("3.10"));
    EXPECT_EQ(cue->linkCue, 310);
    EXPECT_EQ(panel->LinkField->TextColor(), kRed);
    Erase(panel->LinkField);
    // An empty link is -1, the next cue. It is distinct from 0, which is a stored link and is
    // shown as "0".
    EXPECT_EQ(cue->linkCue, -1);
    EXPECT_EQ(panel->LinkField->placeholderText(), QStringLiteral("Next Cue"));
}

struct FadeCase {
    const char *typed;
    ResourceExtensions::FadeTimes fades; // up time, up delay, down time, down delay
    bool red;
};

// The text reads as delay-up/down: "1-3/5" waits 1, goes up in 3 and down in 5. One number serves
// both directions, so "3" is 3 up and 3 down. "0" is refused because zero fades are written as an
// empty field.
TEST_F(CuePropertiesPanelTest, FadeFieldTakesCanonicalFadesOnly)
{
    // None of the typed texts gives 7, so finding 7 afterwards proves that nothing was committed.
    const ResourceExtensions::FadeTimes opening{7, 0, 7, 0};
    const FadeCase cases[] = {
        {"3", {3, 0, 3, 0}, false},
        {"1-3/5", {3, 1, 5, 0}, false},
        {"2/4", {2, 0, 4, 0}, false},
        // "3" committed on the way; "3/3" reads the same but is not how it is written.
        {"3/3", {3, 0, 3, 0}, true},
        {"0", opening, true},
    };
    Make(true);
    for (const FadeCase &c : cases) {
        SCOPED_TRACE(c.typed);
        auto shown = CuePanelRecord(100);
        shown->fadeTimes(opening);
        Show(shown);
        Type(panel->FadeField, QString::fromLatin1(c.typed));
        EXPECT_TRUE(ResourceExtensions::FadeTimesEqual(cue->fadeTimes(), c.fades));
        EXPECT_EQ(panel->FadeField->Text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(panel->FadeField->TextColor(), c.red ? kRed : kBlack);
    }

    // An emptied field is zero fades, shown empty under the placeholder.
    Erase(panel->FadeField);
    EXPECT_TRUE(ResourceExtensions::FadeTimesEqual(cue->fadeTimes(), {}));
    EXPECT_EQ(panel->FadeField->Text(), QString());
    EXPECT_EQ(panel->FadeField->placeholderText(), QStringLiteral("None"));
}

TEST_F(CuePropertiesPanelTest, FadeKeysOutsideTheFadeCharactersBeep)
{
    Make(true);
    Show(CuePanelRecord(100));
    Type(panel->FadeField, QStringLiteral("2"));
    // The count is taken after the "2", so only the three refused keys are measured.
    const int beeps = ui.beeps;
    QTest::keyClicks(panel->FadeField, QStringLiteral("a"));
    QTest::keyClick(panel->FadeField, Qt::Key_Delete);
    QTest::keyClick(panel->FadeField, Qt::Key_Return);
    // A letter, Delete and Return each beep once and leave the text alone. The "/4" that follows
    // is accepted without a beep, so a refused key does not block the field.
    EXPECT_EQ(ui.beeps, beeps + 3);
    EXPECT_EQ(panel->FadeField->Text(), QStringLiteral("2"));
    QTest::keyClicks(panel->FadeField, QStringLiteral("/4"));
    EXPECT_EQ(ui.beeps, beeps + 3);
    EXPECT_EQ(panel->FadeField->Text(), QStringLiteral("2/4"));
}

TEST_F(CuePropertiesPanelTest, PendingFadeTextSurvivesARefillButNotANewRecord)
{
    Make(true);
    Show(CuePanelRecord(100));
    // "1-" is a delay with its time still to come, a stage the user must pass to reach something
    // like "1-3". It is red but must not be erased.
    Type(panel->FadeField, QStringLiteral("1-"));
    ASSERT_EQ(panel->FadeField->TextColor(), kRed);
    // A refill with another record in hand keeps the record and the pending text.
    panel->CopyToFields(CuePanelData(CuePanelRecord(900)), true);
    // With the refresh flag set the panel refills from the record it already has, so record 900 is
    // ignored. Taking it would move the user's pending text onto another cue.
    EXPECT_EQ(panel->cue(), cue);
    EXPECT_EQ(panel->FadeField->Text(), QStringLiteral("1-"));
    EXPECT_EQ(panel->FadeField->TextColor(), kRed);

    auto next = CuePanelRecord(200);
    next->fadeTimes({4, 0, 4, 0});
    // Show passes a false flag, and the pending "1-" gives way to the new record's fade even
    // though the field still has focus.
    Show(next);
    EXPECT_EQ(panel->FadeField->Text(), QStringLiteral("4"));
    EXPECT_EQ(panel->FadeField->TextColor(), kBlack);
}

TEST_F(CuePropertiesPanelTest, FadePopupChangesTheRecordAndCancelPutsItBack)
{
    Make(true);
    auto shown = CuePanelRecord(100);
    shown->fadeTimes({2, 0, 2, 0});
    Show(shown);
    changes.clear();
    panel->FadeMoreButton_Action();
    QVFadeWindow *popup = nullptr;
    // The popup is a window of its own, so it is looked for among the top level widgets. Returning
    // at the first match keeps popup set; going on would overwrite it with the next cast result.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if ((popup = qobject_cast<QVFadeWindow *>(w)) && w->isVisible())
                return true;
        return false;
    }));
    popup->UpTimeField->selectAll();
    QTest::keyClicks(popup->UpTimeField, QStringLiteral("5"));
    // Edits in the popup reach the record at once, before it is closed. Only the up time changes,
    // so {2, 0, 2, 0} becomes 5 up and 2 down, shown as "5/2".
    EXPECT_EQ(cue->fadeTimes().upTime, 5.0f);
    EXPECT_EQ(panel->FadeField->Text(), QStringLiteral("5/2"));
    const qsizetype edits = changes.size();
    // The exact number of signals while typing is left open; what matters is that Cancel adds
    // exactly one more.
    EXPECT_GE(edits, 1);

    // A QPointer turns null when its object is deleted, so the wait below ends only when the popup
    // is really gone, not merely hidden.
    QPointer<QVFadeWindow> watched = popup;
    QTest::mouseClick(popup->CancelButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return watched.isNull(); }));
    EXPECT_TRUE(ResourceExtensions::FadeTimesEqual(cue->fadeTimes(), {2, 0, 2, 0}));
    EXPECT_EQ(changes.size(), edits + 1);
    EXPECT_EQ(panel->FadeField->Text(), QStringLiteral("2"));
}

// For a stream the fade controls give way to a menu in the same place, and the label changes with
// them. Showing an ordinary cue afterwards has to undo all of it.
TEST_F(CuePropertiesPanelTest, ModeMenuOfAStreamCue)
{
    Make(true);
    auto stream = CuePanelRecord(100, CueResource::kStream);
    stream->streamMode = 3;
    Show(stream);
    EXPECT_EQ(panel->FadeLabel->text(), QStringLiteral("End of Stream Action:"));
    EXPECT_TRUE(panel->FadeField->isHidden());
    EXPECT_TRUE(panel->FadeMoreButton->isHidden());
    EXPECT_FALSE(panel->ModePopupMenu->isHidden());
    EXPECT_EQ(panel->ModePopupMenu->currentText(), QStringLiteral("Release"));
    // Setting the menu to the record's mode while filling must not look like a user's choice, or
    // merely viewing a stream would mark it as changed.
    EXPECT_TRUE(changes.isEmpty());

    // The user picks "None" (id 2, the first row) from the open menu.
    SuperPopupMenu *menu = panel->ModePopupMenu;
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(waitUntil([menu] { return menu->view()->isVisible(); }));
    QAbstractItemView *list = menu->view();
    const QRect row = list->visualRect(list->model()->index(0, 0));
    // The pointer goes one row lower first, so that the move onto row 0 is a real change of
    // position and makes that row current. Return then picks the current row.
    QTest::mouseMove(list->viewport(), row.center() + QPoint(0, row.height()));
    QTest::mouseMove(list->viewport(), row.center());
    ASSERT_TRUE(waitUntil([list] { return list->currentIndex().row() == 0; }));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([menu] { return !menu->view()->isVisible(); }));
    // The record stores the menu item's id, not its row: row 0 gives 2.
    EXPECT_EQ(cue->streamMode, 2);
    EXPECT_EQ(changes, QList<bool>{true});

    Show(CuePanelRecord(200));
    EXPECT_EQ(panel->FadeLabel->text(), QStringLiteral("Fade:"));
    EXPECT_FALSE(panel->FadeField->isHidden());
    EXPECT_FALSE(panel->FadeMoreButton->isHidden());
    EXPECT_TRUE(panel->ModePopupMenu->isHidden());
}

TEST_F(CuePropertiesPanelTest, NameGoesIntoTheRecordAsTyped)
{
    Make(true);
    Show(CuePanelRecord(100));
    Type(panel->NameField, QStringLiteral("Opening Look"));
    EXPECT_EQ(cue->name, QStringLiteral("Opening Look"));
    // Twelve characters, the space included, make twelve signals, and focus survives the twelve
    // refills.
    EXPECT_EQ(changes.size(), 12);
    EXPECT_TRUE(panel->NameField->hasFocus());
}

// ---- Filling ----

TEST_F(CuePropertiesPanelTest, FillShowsNumbersTimesAndPlaceholders)
{
    Make(true);
    auto shown = CuePanelRecord(150);
    shown->linkCue = 1050;
    shown->followTime = 2.5f;
    Show(shown);
    EXPECT_EQ(panel->NumberField->Text(), QStringLiteral("1.5"));
    EXPECT_EQ(panel->FollowField->Text(), QStringLiteral("2.5"));
    EXPECT_EQ(panel->LinkField->Text(), QStringLiteral("10.5"));
    EXPECT_EQ(panel->FadeField->Text(), QString());
    // One fill announces its size once, however many controls it sets.
    EXPECT_EQ(sizeChanges, 1);

    shown = CuePanelRecord(150);
    // A pending new number takes precedence over the id: the record is still 150, but the field
    // shows 200 as "2".
    shown->newResID = 200;
    shown->linkCue = 0;
    Show(shown);
    EXPECT_EQ(panel->NumberField->Text(), QStringLiteral("2"));
    EXPECT_EQ(panel->FollowField->Text(), QString());
    // 0 is shown as a number; only -1 leaves the field empty under "Next Cue".
    EXPECT_EQ(panel->LinkField->Text(), QStringLiteral("0"));

    // The hundredths keep their leading zero: 105 is "1.05", not "1.5".
    Show(CuePanelRecord(105));
    EXPECT_EQ(panel->NumberField->Text(), QStringLiteral("1.05"));
    EXPECT_EQ(panel->LinkField->Text(), QString());
    EXPECT_EQ(panel->LinkField->placeholderText(), QStringLiteral("Next Cue"));
    EXPECT_TRUE(panel->NumberField->isEnabled());
    EXPECT_TRUE(panel->FadeMoreButton->isEnabled());
}

// An invalid record is handled like a null one. The rows and the "no rules" message both go, since
// nothing is known about the rules, while the panel keeps its height so that the page around it
// does not jump.
TEST_F(CuePropertiesPanelTest, NothingOrAnUnreadRecordClearsTheTab)
{
    Make(true);
    Show(CuePanelRecord(100, CueResource::kCue, {kShortRule}));
    const int height = panel->height();
    const int sized = sizeChanges;
    auto unread = CuePanelRecord(300);
    unread->valid = false;
    // The null record comes last, so the check after the loop sees the state it leaves.
    for (const auto &record : {unread, std::shared_ptr<CueResource>()}) {
        Show(record);
        EXPECT_EQ(sizeChanges, sized);
        EXPECT_EQ(panel->height(), height);
        EXPECT_EQ(panel->RuleRowCount(), 0);
        EXPECT_TRUE(panel->NoRulesLabel->isHidden());
        EXPECT_TRUE(panel->RuleAddFirstButton->isHidden());
        for (SuperTextField *field : {panel->NumberField, panel->NameField, panel->FadeField, panel->FollowField,
                                      panel->LinkField}) {
            EXPECT_FALSE(field->isEnabled());
            EXPECT_EQ(field->Text(), QString());
        }
        EXPECT_FALSE(panel->FadeMoreButton->isEnabled());
    }
    // Cleared with nothing in hand: nothing there to edit.
    EXPECT_EQ(panel->cue(), nullptr);
}

// The refused "0" left the time at 4, so a refill that simply copied the record would put "4" over
// the user's text and hide that it was not accepted.
TEST_F(CuePropertiesPanelTest, UncommittedFollowTextStaysRedThroughARefill)
{
    Make(true);
    auto shown = CuePanelRecord(100);
    shown->followTime = 4;
    Show(shown);
    Type(panel->FollowField, QStringLiteral("0"));
    // Another field's edit refills the tab while the follow field still holds "0".
    cue->name = QStringLiteral("x");
    panel->CopyToFields(CuePanelData(cue), true);
    EXPECT_EQ(panel->FollowField->Text(), QStringLiteral("0"));
    EXPECT_EQ(panel->FollowField->TextColor(), kRed);
}

// The preset form has no follow and link fields, and what lies below them moves up by 57: the
// rules label stands at 144 here and at 201 in the cue form.
TEST_F(CuePropertiesPanelTest, PresetForm)
{
    Make(false);
    EXPECT_EQ(panel->NoRulesLabel->text(), QStringLiteral("No rules are defined for this preset."));
    for (QWidget *hidden : {static_cast<QWidget *>(panel->FollowLabel), static_cast<QWidget *>(panel->FollowField),
                            static_cast<QWidget *>(panel->LinkLabel), static_cast<QWidget *>(panel->LinkField)})
        EXPECT_TRUE(hidden->isHidden());
    EXPECT_EQ(panel->RulesLabel->y(), 144);
    // Index 0 is the pattern for the rows; real rows count from 1. The pattern's own position,
    // 169, is not where row 1 goes, which is 176.
    EXPECT_EQ(panel->RuleViewTemplate(0)->y(), 169);
    EXPECT_EQ(panel->NoRulesLabel->y(), 169);
    EXPECT_EQ(panel->RuleAddButtonTemplate(0)->y(), 169);
    EXPECT_EQ(panel->RuleDeleteButtonTemplate(0)->y(), 193);
    EXPECT_EQ(panel->RuleAddFirstButton->y(), 194);
    EXPECT_EQ(panel->FadeField->y(), 103);
    EXPECT_FALSE(panel->RuleViewTemplate(0)->cueIdiom);

    auto preset = CuePanelRecord(7, CueResource::kPreset);
    Show(preset);
    EXPECT_EQ(panel->NumberField->Text(), QStringLiteral("7"));
    EXPECT_FALSE(panel->NoRulesLabel->isHidden());
    // 194 is the top of RuleAddFirstButton, and the sum is 238. The cue form's 295 is the same
    // height plus the 57 of the extra fields.
    EXPECT_EQ(panel->height(), 194 + 20 + 24);

    Type(panel->NumberField, QStringLiteral("12"));
    EXPECT_EQ(cue->newResID, 12);
    // A preset number has no decimals: the point is refused by the field.
    const int beeps = ui.beeps;
    QTest::keyClicks(panel->NumberField, QStringLiteral("."));
    EXPECT_EQ(ui.beeps, beeps + 1);
    EXPECT_EQ(panel->NumberField->Text(), QStringLiteral("12"));
    Type(panel->NumberField, QStringLiteral("7"));
    // 7 is the preset's own number, so typing it takes back the pending 12 and leaves -1, no
    // change.
    EXPECT_EQ(cue->newResID, -1);

    // A preset leaves the follow and link fields as they were.
    panel->FollowField->SetTextQuietly(QStringLiteral("kept"));
    Show(CuePanelRecord(8, CueResource::kPreset));
    EXPECT_EQ(panel->FollowField->Text(), QStringLiteral("kept"));

    Show(CuePanelRecord(9, CueResource::kPreset, {kStartingRule}));
    ASSERT_NE(panel->RuleViewTemplate(1), nullptr);
    // The first row starts 32 below the rules label: 144 + 32 here, 201 + 32 = 233 in the cue
    // form.
    EXPECT_EQ(panel->RuleViewTemplate(1)->y(), 176);
    EXPECT_FALSE(panel->RuleViewTemplate(1)->cueIdiom);
}

TEST_F(CuePropertiesPanelTest, CueFormKeepsItsDesign)
{
    Make(true);
    EXPECT_EQ(panel->NoRulesLabel->text(), QStringLiteral("No rules are defined for this cue."));
    EXPECT_EQ(panel->RulesLabel->y(), 201);
    EXPECT_TRUE(panel->RuleViewTemplate(0)->cueIdiom);
    Show(CuePanelRecord(100));
    EXPECT_FALSE(panel->FollowField->isHidden());
    EXPECT_FALSE(panel->NoRulesLabel->isHidden());
    EXPECT_FALSE(panel->RuleAddFirstButton->isHidden());
    EXPECT_EQ(panel->height(), 295);
    // The height the panel reports must agree with the height it takes, so that its host can size
    // to either.
    EXPECT_EQ(panel->contentHeight(), 295);
}

// ---- Rules ----

TEST_F(CuePropertiesPanelTest, AddRuleOnAnEmptyListMakesTheStartingRule)
{
    Make(true);
    Show(CuePanelRecord(100));
    QTest::mouseClick(panel->RuleAddFirstButton, Qt::LeftButton);
    EXPECT_EQ(cue->rules, QStringList{kStartingRule});
    // The flag is true because the list of rows has changed and must be rebuilt by the refill.
    EXPECT_EQ(changes, QList<bool>{true});
    ASSERT_EQ(panel->RuleRowCount(), 1);
    EXPECT_NE(panel->RuleViewTemplate(1), nullptr);
    EXPECT_TRUE(panel->NoRulesLabel->isHidden());
    EXPECT_TRUE(panel->RuleAddFirstButton->isHidden());
    EXPECT_EQ(panel->RuleViewTemplate(1)->y(), 233);
}

TEST_F(CuePropertiesPanelTest, AddButtonsInsertBelowTheirRow)
{
    Make(true);
    const QString a = CuePanelRule(QStringLiteral("W:113|0"), {}, {QStringLiteral("T:902|1")});
    const QString b = CuePanelRule(QStringLiteral("W:113|0"), {}, {QStringLiteral("T:902|2")});
    const QString c = CuePanelRule(QStringLiteral("W:113|0"), {}, {QStringLiteral("T:902|3")});
    Show(CuePanelRecord(100, CueResource::kCue, {a, b, c}));
    // The button of row k inserts at list index k, just after its own row. Button 1 turns a, b, c
    // into a, new, b, c.
    QTest::mouseClick(panel->RuleAddButtonTemplate(1), Qt::LeftButton);
    EXPECT_EQ(cue->rules, (QStringList{a, kStartingRule, b, c}));
    // The rows were rebuilt after the first press, so row 4 is now c, and inserting at index 4 of
    // a list of four appends.
    QTest::mouseClick(panel->RuleAddButtonTemplate(4), Qt::LeftButton);
    EXPECT_EQ(cue->rules, (QStringList{a, kStartingRule, b, c, kStartingRule}));
    EXPECT_EQ(panel->RuleRowCount(), 5);
    EXPECT_EQ(changes, (QList<bool>{true, true}));
}

TEST_F(CuePropertiesPanelTest, DeleteAsksUnlessOptionIsHeld)
{
    Make(true);
    const QString a = CuePanelRule(QStringLiteral("W:113|0"), {}, {QStringLiteral("T:902|1")});
    const QString b = CuePanelRule(QStringLiteral("W:113|0"), {}, {QStringLiteral("T:902|2")});
    Show(CuePanelRecord(100, CueResource::kCue, {a, b, kShortRule}));

    // The answer has to be queued before the click, because the dialog is answered while the click
    // is being handled.
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    QTest::mouseClick(panel->RuleDeleteButtonTemplate(2), Qt::LeftButton);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Confirm Delete"));
    EXPECT_EQ(ui.messages[0].message, QStringLiteral("Are you sure you want to delete rule 2?"));
    EXPECT_EQ(ui.messages[0].explanation, QStringLiteral("This operation cannot be undone."));
    EXPECT_EQ(ui.messages[0].actionText, QStringLiteral("Delete"));
    EXPECT_EQ(ui.messages[0].icon, platform::MessageDialog::Icon::Stop);
    // Cancel must leave the list untouched and send no signal.
    EXPECT_EQ(cue->rules.size(), 3);
    EXPECT_TRUE(changes.isEmpty());

    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    QTest::mouseClick(panel->RuleDeleteButtonTemplate(2), Qt::LeftButton);
    EXPECT_EQ(cue->rules, (QStringList{a, kShortRule}));
    EXPECT_EQ(changes, QList<bool>{true});

    // The modifier is read from the scripted state, not from the simulated click, and it stays
    // held for both deletions below.
    ui.modifiers = Qt::AltModifier;
    QTest::mouseClick(panel->RuleDeleteButtonTemplate(1), Qt::LeftButton);
    // Still the two earlier messages: with Option held no dialog was opened.
    EXPECT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(cue->rules, QStringList{kShortRule});
    QTest::mouseClick(panel->RuleDeleteButtonTemplate(1), Qt::LeftButton);
    EXPECT_TRUE(cue->rules.isEmpty());
    EXPECT_EQ(panel->RuleRowCount(), 0);
    // Deleting the last rule brings back the message and the first add button; without that button
    // there would be no way to add a rule again.
    EXPECT_FALSE(panel->NoRulesLabel->isHidden());
    EXPECT_FALSE(panel->RuleAddFirstButton->isHidden());
}

TEST_F(CuePropertiesPanelTest, RowsStackBelowTheRulesLabel)
{
    Make(true);
    Show(CuePanelRecord(100, CueResource::kCue, {kShortRule, kLongRule, kShortRule}));
    ASSERT_EQ(panel->RuleRowCount(), 3);
    // Rows as high as their rules ask, 12 apart, the panel ending 36 below the last.
    int top = 233;
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        QVRuleView *view = panel->RuleViewTemplate(k);
        EXPECT_EQ(view->y(), top);
        EXPECT_EQ(view->width(), panel->RuleViewTemplate(0)->width());
        EXPECT_EQ(panel->RuleAddButtonTemplate(k)->y(), top);
        EXPECT_EQ(panel->RuleDeleteButtonTemplate(k)->y(), top + 24);
        EXPECT_EQ(panel->RuleAddButtonTemplate(k)->x(), 544);
        // top ends as the place where a fourth row would go, which already includes a gap of 12.
        // The final check therefore adds 24 to reach 36 below the last view.
        top += view->height() + 12;
    }
    EXPECT_GT(panel->RuleViewTemplate(2)->height(), panel->RuleViewTemplate(1)->height());
    EXPECT_EQ(panel->height(), top + 24);

    // Views of 65, 89 and 65.
    panel->RuleViewTemplate(1)->resize(496, 65);
    panel->RuleViewTemplate(2)->resize(496, 89);
    panel->RuleViewTemplate(3)->resize(496, 65);
    // 233 + 65 + 12 = 310, 310 + 89 + 12 = 411 and 411 + 65 + 12 = 488. The returned height
    // includes the gap after the last row; adding 24 gives the panel height of 512.
    EXPECT_EQ(panel->LayoutControlsAndReturnHeight(), 488);
    EXPECT_EQ(panel->RuleViewTemplate(1)->y(), 233);
    EXPECT_EQ(panel->RuleViewTemplate(2)->y(), 310);
    EXPECT_EQ(panel->RuleViewTemplate(3)->y(), 411);
    EXPECT_EQ(panel->RuleDeleteButtonTemplate(1)->y(), 257);
    EXPECT_EQ(panel->RuleDeleteButtonTemplate(2)->y(), 334);
    EXPECT_EQ(panel->RuleDeleteButtonTemplate(3)->y(), 435);
    EXPECT_EQ(panel->LayoutControlsAndReturnHeight() + 24, 512);

    // The next record of one rule leaves one row.
    Show(CuePanelRecord(200, CueResource::kCue, {kLongRule}));
    EXPECT_EQ(panel->RuleRowCount(), 1);
    // Rows past the new count must be gone from the lookup too, not just hidden.
    EXPECT_EQ(panel->RuleViewTemplate(2), nullptr);
    EXPECT_EQ(panel->RuleAddButtonTemplate(2), nullptr);
}

TEST_F(CuePropertiesPanelTest, RowsFollowThePanelsWidth)
{
    Make(true);
    Show(CuePanelRecord(100, CueResource::kCue, {kShortRule}));
    panel->resize(680, panel->height());
    // The view is 84 narrower than the panel, and the buttons start 48 to the right of the view's
    // width: 680 gives 596 and 644.
    EXPECT_EQ(panel->RuleViewTemplate(1)->width(), 596);
    EXPECT_EQ(panel->RuleAddButtonTemplate(1)->x(), 644);
    Show(CuePanelRecord(100, CueResource::kCue, {kShortRule, kShortRule}));
    // A row built after the widening must take the current width as well, not the pattern's 496.
    EXPECT_EQ(panel->RuleViewTemplate(2)->width(), 596);
    EXPECT_EQ(panel->RuleDeleteButtonTemplate(2)->x(), 644);
}

// The text part of the second action of kTypedRule.
std::shared_ptr<QVRulePart> CuePanelTextPart(QVRuleView *view)
{
    // The part is recognised by the address of its phrase, which lies in the view's own rule.
    // Index 2 of "T:943|name|value" is "value", counting "T:943" as 0. The result is null when no
    // part matches.
    for (const auto &part : view->Parts())
        if (part->type == QVRulePart::TextField && part->phrase == &view->rule()->actions[1] && part->phraseIndex == 2)
            return part;
    return nullptr;
}

// Typing inside a rule sends DataChanged with a false flag, so the fixture does not refill. A
// refill would replace the view being typed in and lose its focus and caret.
TEST_F(CuePropertiesPanelTest, TypingInARuleKeepsItsRowAndFocus)
{
    Make(true);
    Show(CuePanelRecord(100, CueResource::kCue, {kTypedRule}));
    QPointer<QVRuleView> view = panel->RuleViewTemplate(1);
    ASSERT_NE(view, nullptr);
    auto part = CuePanelTextPart(view);
    ASSERT_NE(part, nullptr);
    // The click on "value" selects it; the key replaces it.
    UserChoices::TypeInRuleField(view, &view->rule()->actions[1], 2, QStringLiteral("x"));
    // Runs any pending deletion now, so that the null check below would notice a view that was
    // replaced and is merely waiting to be deleted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QString typed = CuePanelRule(QStringLiteral("W:113|0"), {},
                                       {QStringLiteral("T:920|5|80|*|*"), QStringLiteral("T:943|name|x")});
    EXPECT_EQ(changes, QList<bool>{false});
    EXPECT_EQ(cue->rules.size(), 1);
    ASSERT_FALSE(view.isNull());
    // The record and the view must hold the same text, or the next refill would bring back an
    // older rule.
    EXPECT_EQ(cue->rules[0], view->rule()->StringValue());
    EXPECT_EQ(cue->rules[0], typed);
    EXPECT_EQ(panel->RuleViewTemplate(1), view.data());
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(view->focusPart(), part.get());

    // A keystroke in Name rebuilds the rows but leaves the focus in Name.
    Type(panel->NameField, QStringLiteral("N"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The Name edit does ask for a refill, which builds new views from the record. The typed rule
    // survives because it was already stored there.
    EXPECT_TRUE(view.isNull());
    EXPECT_NE(panel->RuleViewTemplate(1), nullptr);
    EXPECT_TRUE(panel->NameField->hasFocus());
    EXPECT_EQ(cue->rules[0], typed);
}

// Deleting a sender inside its own signal would return into a destroyed object, so replaced rows
// have to outlive the handler and be deleted later from the event loop. The waits confirm that
// they do go away.
TEST_F(CuePropertiesPanelTest, RowsCloseSafelyFromTheirOwnHandlers)
{
    Make(true);
    ui.modifiers = Qt::AltModifier;
    Show(CuePanelRecord(100, CueResource::kCue, {kShortRule, kLongRule}));
    // Each press rebuilds every row, the pressed button's own among them, while its handler runs.
    QPointer<SuperSpriteButton> pressed = panel->RuleDeleteButtonTemplate(1);
    QTest::mouseClick(pressed, Qt::LeftButton);
    EXPECT_EQ(cue->rules, QStringList{kLongRule});
    ASSERT_TRUE(waitUntil([&] { return pressed.isNull(); }));

    pressed = panel->RuleAddButtonTemplate(1);
    QTest::mouseClick(pressed, Qt::LeftButton);
    EXPECT_EQ(cue->rules, (QStringList{kLongRule, kStartingRule}));
    ASSERT_TRUE(waitUntil([&] { return pressed.isNull(); }));

    // A menu choice in a rule view refills the tab from inside the view's own signal: "Perform Macro"
    // as the new rule's action.
    QPointer<QVRuleView> view = panel->RuleViewTemplate(2);
    ASSERT_TRUE(view);
    // The choice fills the starting rule's bare "T:" with an action and its parameter, giving
    // "T:902|1".
    UserChoices::ChooseRuleMenuRow(view, &view->rule()->actions[0], 0, 1);
    EXPECT_EQ(cue->rules[1], CuePanelRule(QStringLiteral("W:113|0"), {}, {QStringLiteral("T:902|1")}));
    ASSERT_TRUE(waitUntil([&] { return view.isNull(); }));
    EXPECT_EQ(panel->RuleRowCount(), 2);
}

TEST_F(CuePropertiesPanelTest, AStoredRuleTheModelRefusesIsShownAndKept)
{
    Make(true);
    // Written out by hand because CuePanelRule always puts in two 29s. With a single one there are
    // two sections instead of three, which the model does not accept as a rule.
    const QString broken = QStringLiteral("W:113") + QChar(31) + QStringLiteral("0") + QChar(29) + QStringLiteral("T:");
    Show(CuePanelRecord(100, CueResource::kCue, {kShortRule, broken, kLongRule}));
    EXPECT_EQ(sizeChanges, 1);
    ASSERT_EQ(panel->RuleRowCount(), 3);
    EXPECT_NE(panel->RuleViewTemplate(1), nullptr);
    // The unreadable rule still takes up row 2, so the row numbers keep matching the list indexes.
    // There is no view for it, only a label, and callers must expect null here.
    EXPECT_EQ(panel->RuleViewTemplate(2), nullptr);
    EXPECT_NE(panel->RuleViewTemplate(3), nullptr);
    QLabel *unreadable = panel->UnreadableRuleLabel(2);
    ASSERT_NE(unreadable, nullptr);
    EXPECT_TRUE(unreadable->isVisible());
    // The separators are unprintable, so the label spells them out by number.
    EXPECT_TRUE(unreadable->text().contains(QStringLiteral("W:113<31>0<29>T:")));
    EXPECT_TRUE(panel->NoRulesLabel->isHidden());
    EXPECT_GT(panel->RuleViewTemplate(3)->y(), unreadable->y() + unreadable->height());
    EXPECT_EQ(cue->rules[1], broken);

    // Another edit leaves the text as stored; the row can be deleted.
    Type(panel->NameField, QStringLiteral("A"));
    // Other edits must not write the rules back from their views, as this one has no view and
    // would be lost.
    EXPECT_EQ(cue->rules[1], broken);
    ui.modifiers = Qt::AltModifier;
    QTest::mouseClick(panel->RuleDeleteButtonTemplate(2), Qt::LeftButton);
    EXPECT_EQ(cue->rules, (QStringList{kShortRule, kLongRule}));
}

// A record stores 255 rules: a 256th would be lost on the way to the device, so it is refused.
TEST_F(CuePropertiesPanelTest, TheTwoHundredFiftySixthRuleIsRefusedWithABeep)
{
    Make(true);
    QStringList rules;
    for (int i = 0; i < CuePropertiesPanel::kMaxRules; ++i)
        rules << kShortRule;
    Show(CuePanelRecord(100, CueResource::kCue, rules));
    // The literal 255 also pins kMaxRules: raising the constant alone makes this fail.
    ASSERT_EQ(panel->RuleRowCount(), 255);
    const int beeps = ui.beeps;
    QTest::mouseClick(panel->RuleAddButtonTemplate(1), Qt::LeftButton);
    EXPECT_EQ(ui.beeps, beeps + 1);
    EXPECT_EQ(cue->rules, rules);
    // A refusal sends no signal, since nothing in the record changed.
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(panel->RuleRowCount(), 255);

    // With one deleted there is room again.
    ui.modifiers = Qt::AltModifier;
    QTest::mouseClick(panel->RuleDeleteButtonTemplate(255), Qt::LeftButton);
    QTest::mouseClick(panel->RuleAddButtonTemplate(1), Qt::LeftButton);
    EXPECT_EQ(ui.beeps, beeps + 1);
    // Deleting leaves 254, so the add is accepted and brings the list back to exactly the limit,
    // with no new beep.
    ASSERT_EQ(cue->rules.size(), 255);
    EXPECT_EQ(cue->rules[1], kStartingRule);
    EXPECT_EQ(changes, (QList<bool>{true, true}));
}

TEST_F(CuePropertiesPanelTest, ScriptTestsGoToTheHost)
{
    Make(true);
    Show(CuePanelRecord(100, CueResource::kCue, {kShortRule}));
    QVRuleView *view = panel->RuleViewTemplate(1);
    ASSERT_TRUE(view->TestScript);
    // The view has a handler even while the panel has none, and the answer is then false.
    EXPECT_FALSE(view->TestScript(QStringLiteral("Cue 1 Go")));
    QStringList asked;
    // The handler is set after the row was built and the existing view still reaches it, so the
    // view asks the panel at the time of the call and does not keep an earlier copy.
    panel->TestScript = [&](const QString &script) {
        asked << script;
        return true;
    };
    EXPECT_TRUE(view->TestScript(QStringLiteral("Cue 1 Go")));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Cue 1 Go")});
}

TEST_F(CuePropertiesPanelTest, WithNoRecordEditsDoNothing)
{
    Make(true);
    // A stream's mode list open when the record goes closes with its menu.
    auto stream = CuePanelRecord(100, CueResource::kStream);
    stream->streamMode = 3;
    Show(stream);
    SuperPopupMenu *menu = panel->ModePopupMenu;
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(waitUntil([menu] { return menu->view()->isVisible(); }));
    // An empty QVariant is passed directly because Show would wrap a null pointer, which is a
    // different kind of nothing. The panel must accept both.
    panel->CopyToFields(QVariant(), false);
    EXPECT_TRUE(menu->isHidden());
    // The open list is a separate popup window, so hiding the menu has to close it too; otherwise
    // a choice could still arrive for a record that has gone.
    EXPECT_FALSE(menu->view()->isVisible());
    EXPECT_FALSE(panel->NumberField->isEnabled());
    EXPECT_FALSE(panel->NameField->isEnabled());
    EXPECT_FALSE(panel->FadeField->isEnabled());
    EXPECT_TRUE(panel->RuleAddFirstButton->isHidden());

    // So no user reaches the handlers now; a control's late signal is sent here by calling them.
    panel->NameField_TextChange();
    panel->NumberField_TextChange();
    panel->FadeField_TextChange();
    panel->ModePopupMenu_UserChanged();
    panel->RuleAddFirstButton_Action();
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(panel->RuleRowCount(), 0);
    // The test's own pointer keeps the stream alive, so it can be seen that the late handlers did
    // not write to the record the panel had let go.
    EXPECT_EQ(stream->streamMode, 3);
    EXPECT_TRUE(stream->rules.isEmpty());
}

} // namespace
