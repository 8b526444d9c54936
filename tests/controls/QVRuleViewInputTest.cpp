/*
 * Sends Qt mouse and key events to a rule view in a shown window and checks what they do to the
 * rule, to the laid-out parts and to the UserChanged reports. ShownView sets this up, finds parts
 * by phrase or by row, and renders after a click so that the parts have valid places for the next
 * one. A change that lays the view out again makes new parts, so tests look a part up anew instead
 * of keeping its pointer. The later tests open the script editor, a window of its own that can
 * outlast the row or rule it was opened for.
 */
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "RuleViewTesting.h"
#include "ScriptedUi.h"
#include "TestWindow.h"
#include "controls/rules/RuleScriptPopup.h"

using namespace ruletest;

namespace {

// A shown view in an active window, with its reports recorded.
struct ShownView {
    TestWindow window{700, 300};
    // Owned by the window through Qt's parent link. The rule stays with the test and must live as
    // long as the view points to it.
    QVRuleView *view = new QVRuleView(window.get());
    QList<bool> changes;
    int sizes = 0;

    explicit ShownView(QVRule *rule)
    {
        // The ScriptedUi instance is shared by the tests, so it starts empty here. Answers
        // therefore have to be queued after the ShownView is made.
        ScriptedUi::Instance().Reset();
        view->setGeometry(0, 0, 700, 200);
        view->setRule(rule);
        QObject::connect(view, &QVRuleView::UserChanged, [this](bool relayout) { changes << relayout; });
        QObject::connect(view, &QVRuleView::SizeChanged, [this] { ++sizes; });
        window.Show();
        // Parts get their places when the view is drawn, and Click works from those places.
        view->Render();
    }

    // Matches the phrase by address, so it has to be the one inside the rule, not an equal copy.
    // Gives null if the line has no such part; the view keeps ownership.
    QVRulePart *Part(const QVRulePhrase &phrase, qsizetype k, QVRulePart::PartType type) const
    {
        for (const auto &part : view->Parts())
            if (part->phrase == &phrase && part->phraseIndex == k && part->type == type)
                return part.get();
        return nullptr;
    }

    // Row 0 is the whenever line, conditions are 1, 2 and up, and actions are -1, -2 and down. A
    // row button keeps its kind in variation.
    QVRulePart *Button(int64_t row, QVRulePart::ButtonType type) const
    {
        for (const auto &part : view->Parts())
            if (part->type == QVRulePart::RowButton && part->index == row && part->variation == type)
                return part.get();
        return nullptr;
    }

    void Click(const QVRulePart *part, Qt::KeyboardModifiers modifiers = {})
    {
        // Inside a helper a failed ASSERT leaves only the helper. The test itself goes on.
        ASSERT_NE(part, nullptr);
        QTest::mouseClick(view, Qt::LeftButton, modifiers, QPoint(int(part->x + 3), int(part->y + 5)));
        view->Render();
    }

    // Moves the pointer level with the part's line, then clicks the part.
    void HoverAndClick(const QVRulePart *part)
    {
        ASSERT_NE(part, nullptr);
        QTest::mouseMove(view, QPoint(2, 2)); // Qt drops a move to where the pointer already is
        QTest::mouseMove(view, QPoint(5, int(part->y + 5)));
        ASSERT_TRUE(part->visible);
        Click(part);
    }

    // The pointers serve to tell whether the parts are still the same objects. After a new layout
    // the old ones may be gone, so compare them and do not follow them.
    QList<const QVRulePart *> PartList() const
    {
        QList<const QVRulePart *> list;
        for (const auto &part : view->Parts())
            list << part.get();
        return list;
    }
};

} // namespace

TEST(QVRuleViewInput, KeysWriteAtOnceAndTabWrapsOverTextFields)
{
    QVRule rule(RuleText("W:121|5|1", {"A:541|v|0|9"}, {"T:902|3"}));
    ShownView s(&rule);
    const auto before = s.PartList();
    QVRulePart *first = s.Part(rule.whenever, 1, QVRulePart::TextField);
    s.Click(first);
    EXPECT_EQ(s.view->focusPart(), first);
    EXPECT_TRUE(first->selectAllText);

    // The click selected the whole "5", so the 7 replaces it and the 8 is added to it, which gives
    // "78".
    QTest::keyClick(s.view, Qt::Key_7);
    QTest::keyClick(s.view, Qt::Key_8);
    EXPECT_EQ(rule.whenever.param[1], "78");
    EXPECT_EQ(s.changes, (QList<bool>{false, false}));
    EXPECT_EQ(s.PartList(), before); // no new layout

    QTest::keyClick(s.view, Qt::Key_Tab);
    EXPECT_EQ(s.view->focusPart(), s.Part(rule.conditions[0], 1, QVRulePart::TextField));
    // Parameter 2 of this condition is passed over because it is not a text field, so Tab goes
    // from 1 to 3.
    QTest::keyClick(s.view, Qt::Key_Tab);
    EXPECT_EQ(s.view->focusPart(), s.Part(rule.conditions[0], 3, QVRulePart::TextField));
    QTest::keyClick(s.view, Qt::Key_Tab);
    EXPECT_EQ(s.view->focusPart(), s.Part(rule.actions[0], 1, QVRulePart::TextField));
    QTest::keyClick(s.view, Qt::Key_Tab); // past the last field to the first
    EXPECT_EQ(s.view->focusPart(), first);
    QTest::keyClick(s.view, Qt::Key_Backtab, Qt::ShiftModifier); // and back
    EXPECT_EQ(s.view->focusPart(), s.Part(rule.actions[0], 1, QVRulePart::TextField));
    EXPECT_TRUE(s.view->hasFocus());

    // Arriving by Backtab selected the whole field, so one Backspace empties it.
    QTest::keyClick(s.view, Qt::Key_Backspace); // the whole selected text
    EXPECT_EQ(rule.actions[0].param[1], "");
    QTest::keyClick(s.view, Qt::Key_Return);
    EXPECT_EQ(s.view->focusPart(), nullptr);
    QTest::keyClick(s.view, Qt::Key_5); // no field: not used
    // Three reports in all: the 7, the 8 and the Backspace. Tab, Return and the unused 5 add none.
    EXPECT_EQ(s.changes, (QList<bool>{false, false, false}));
    EXPECT_EQ(s.PartList(), before);
}

TEST(QVRuleViewInput, AKeyThatOnlyChangesLetterCaseIsWritten)
{
    QVRule rule(RuleText("W:101|1", {}, {"T:943|A|b"}));
    ShownView s(&rule);
    s.Click(s.Part(rule.actions[0], 1, QVRulePart::TextField));
    // The click selected "A", so the key replaces it with "a". A comparison that ignores case
    // would lose this change.
    QTest::keyClicks(s.view, "a");
    EXPECT_EQ(rule.actions[0].param[1], "a");
    EXPECT_EQ(s.changes, QList<bool>{false});
}

TEST(QVRuleViewInput, ChoosingAKindAppliesItsDefaultsFromTheClock)
{
    struct Case {
        QDateTime at;
        int line; // of the condition menu
        const char *params;
    };
    // Hours follow the twelve-hour clock, with 0 or 1 after them for the half of the day: 0:30:15
    // gives 12, 30, 15, 0, and 13:05:09 gives 1, 5, 9, 1. Noon is 12 with 1. Dates are written as
    // month, day, year.
    const Case cases[] = {
        {QDateTime(QDate(2025, 2, 3), QTime(0, 30, 15)), 0, "501|0|12|30|15|0"},
        {QDateTime(QDate(2025, 2, 3), QTime(13, 5, 9)), 0, "501|0|1|5|9|1"},
        {QDateTime(QDate(2025, 2, 3), QTime(12, 0, 0)), 1, "507|0|12|1"},
        {QDateTime(QDate(2025, 2, 3), QTime(9, 7, 4)), 2, "508|0|7"},
        {QDateTime(QDate(2025, 2, 3), QTime(9, 7, 4)), 3, "509|0|4"},
        {QDateTime(QDate(2025, 2, 3), QTime(13, 5, 9)), 5, "503|0|2|3|2025"},
        {QDateTime(QDate(2025, 2, 3), QTime(13, 5, 9)), 6, "504|0|2"},
        {QDateTime(QDate(2025, 2, 3), QTime(13, 5, 9)), 7, "505|0|3"},
        {QDateTime(QDate(2025, 2, 3), QTime(13, 5, 9)), 8, "506|0|2025"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.params);
        // The clock has to stand still before the click, since the defaults are read from it when
        // the kind is chosen.
        FixedClock clock(c.at);
        // The condition has no kind yet, so every choice in the table is a new one and brings its
        // defaults.
        QVRule rule(RuleText("W:101|1", {"A:"}, {"T:911|*"}));
        ShownView s(&rule);
        ScriptedUi::Instance().popupAnswers.enqueue(c.line);
        s.Click(s.Part(rule.conditions[0], 0, QVRulePart::Menu));
        EXPECT_EQ(Params(rule.conditions[0]), c.params);
        EXPECT_EQ(s.changes, QList<bool>{true});
    }
}

TEST(QVRuleViewInput, TheSameKindAgainChangesNothingAndAnotherKindStartsAfresh)
{
    QVRule rule(RuleText("W:101|1", {}, {"T:920|5|80|2|3"}));
    ShownView s(&rule);
    ScriptedUi::Instance().popupAnswers.enqueue(10); // "Set Channel", as shown
    s.Click(s.Part(rule.actions[0], 0, QVRulePart::Menu));
    EXPECT_EQ(Params(rule.actions[0]), "920|5|80|2|3");
    EXPECT_TRUE(s.changes.isEmpty());

    ScriptedUi::Instance().popupAnswers.enqueue(4); // "Next Cue"
    s.Click(s.Part(rule.actions[0], 0, QVRulePart::Menu));
    // The parameters are replaced as a whole: 911 has a single default, so nothing of 5, 80, 2 and
    // 3 is left.
    EXPECT_EQ(Params(rule.actions[0]), "911|*");
    ScriptedUi::Instance().popupAnswers.enqueue(10);
    s.Click(s.Part(rule.actions[0], 0, QVRulePart::Menu));
    // Coming back to the first kind gives its defaults, not the values it had before.
    EXPECT_EQ(Params(rule.actions[0]), "920|1|100|*|*");
    EXPECT_EQ(s.changes, (QList<bool>{true, true}));
    EXPECT_EQ(DescribeLine(*s.view, 1), "'THEN' M0=Set Channel F1=1 'to' F2=100 [More] [THEN]");
}

TEST(QVRuleViewInput, DefaultsOfEveryKind)
{
    FixedClock clock(QDateTime(QDate(2025, 2, 3), QTime(13, 5, 9)));
    const QStringList cases = {
        "101|1", "102|1", "111|1", "112|1", "113|0", "114|0", "115|0", "121|1|1", "122|1|1", "161|1|1",
        "162|1|1", "502|1", "521|1|1", "522|1|1", "523|1|1", "524|1|1", "531|0", "532|0", "541|x|0|y",
        "801|1", "804|1", "901|", "902|1", "915|1", "910|1|*", "916|1|*", "911|*", "912|*", "913|*",
        "914|100|*|*", "920|1|100|*|*", "922|1|100|*|*", "921|1|*", "923|1|*", "930|1|*", "933|1|*",
        "940|1|ON|*", "941|1|ON|*", "942|<string>|10.0.1.99", "943|<variable>|<value>"};
    QVRuleView view;
    for (const QString &expected : cases) {
        // Starts with more old parameters than any kind in the list has, so a default that only
        // overwrote the front would leave some "old" behind.
        QStringList params = {expected.section('|', 0, 0), "old", "old", "old", "old", "old", "old"};
        view.SetDefaultParameters(params);
        EXPECT_EQ(params.join('|'), expected);
    }
    // A kind that is not known leaves the list as it is, including the parameters after it.
    for (const char *unknown : {"0", "", "x", "999"}) {
        QStringList params = {unknown, "kept"};
        view.SetDefaultParameters(params);
        EXPECT_EQ(params, (QStringList{unknown, "kept"}));
    }
}

TEST(QVRuleViewInput, RowButtonsShowOnTheirLineAndChangeTheRule)
{
    QVRule rule(RuleText("W:101|1", {"A:502|1", "O:502|5"}, {"T:911|*"}));
    ShownView s(&rule);
    // And on the whenever line, row 0, puts the new condition at index 0, before the older ones.
    s.HoverAndClick(s.Button(0, QVRulePart::And));
    ASSERT_EQ(rule.conditions.size(), 3);
    EXPECT_EQ(Params(rule.conditions[0]), "");
    EXPECT_EQ(rule.conditions[0].type, QVRulePhrase::And);

    // Row 2 is the older "502|1", now at index 1. The new condition goes in after it, at index 2,
    // which moves "502|5" to index 3.
    s.HoverAndClick(s.Button(2, QVRulePart::Or)); // after the first of the older conditions
    ASSERT_EQ(rule.conditions.size(), 4);
    EXPECT_EQ(rule.conditions[2].type, QVRulePhrase::Or);
    EXPECT_EQ(Params(rule.conditions[1]), "502|1");
    EXPECT_EQ(Params(rule.conditions[3]), "502|5");

    EXPECT_EQ(s.Button(-1, QVRulePart::Delete), nullptr); // a single action stays
    s.HoverAndClick(s.Button(-1, QVRulePart::Then));
    ASSERT_EQ(rule.actions.size(), 2);
    EXPECT_EQ(Params(rule.actions[1]), "");
    EXPECT_NE(s.Button(-1, QVRulePart::Delete), nullptr);

    // Deleting the first condition makes an OR that comes first an AND.
    s.HoverAndClick(s.Button(1, QVRulePart::Delete));
    // The second condition has become row 1, so the button is looked up again. This removes
    // "502|1" and leaves the empty OR at the front.
    s.HoverAndClick(s.Button(1, QVRulePart::Delete));
    ASSERT_EQ(rule.conditions.size(), 2);
    EXPECT_EQ(rule.conditions[0].type, QVRulePhrase::And);
    EXPECT_EQ(DescribeLine(*s.view, 1), "'    AND' M0= [del] [AND] [OR]");
    // One report for each of the five clicks: And, Or, Then and two times Delete.
    EXPECT_EQ(s.changes, (QList<bool>(5, true)));

    // A press released outside its button does nothing.
    const QVRulePart *then = s.Button(-1, QVRulePart::Then);
    QTest::mouseMove(s.view, QPoint(5, int(then->y + 5)));
    QTest::mousePress(s.view, Qt::LeftButton, {}, QPoint(int(then->x + 3), int(then->y + 5)));
    // The pointer leaves the button while the mouse is still down, which takes the highlight away
    // but does not end the press.
    QTest::mouseMove(s.view, QPoint(int(then->x + 3), int(then->y + 60)));
    EXPECT_FALSE(then->highlighted);
    QTest::mouseRelease(s.view, Qt::LeftButton, {}, QPoint(int(then->x + 3), int(then->y + 60)));
    EXPECT_EQ(rule.actions.size(), 2);
    EXPECT_EQ(s.view->trackPart, nullptr);
}

TEST(QVRuleViewInput, OnlyTheHoveredLineShowsItsButtons)
{
    QVRule rule(RuleText("W:101|1", {"A:502|1"}, {"T:911|*"}));
    ShownView s(&rule);
    const QVRulePart *conditionAnd = s.Button(1, QVRulePart::And);
    QTest::mouseMove(s.view, QPoint(5, int(conditionAnd->y + 5)));
    for (const auto &part : s.view->Parts()) {
        if (part->type == QVRulePart::RowButton) {
            EXPECT_EQ(part->visible, part->index == 1);
        }
    }
    s.view->Render();
    // The Leave event is sent by hand, so the test does not depend on where the real pointer is.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(s.view, &leave);
    for (const auto &part : s.view->Parts())
        EXPECT_FALSE(part->type == QVRulePart::RowButton && part->visible);
}

TEST(QVRuleViewInput, ADismissedMoreMenuStillReportsOnce)
{
    QVRule rule(RuleText("W:101|1", {}, {"T:913|*"}));
    ShownView s(&rule);
    // No answer is queued, so the menu is dismissed. The button still reports a change with a new
    // layout, though the parameters stay the same.
    s.HoverAndClick(s.Button(-1, QVRulePart::MoreMenu));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("popup"), 1);
    EXPECT_EQ(Params(rule.actions[0]), "913|*");
    EXPECT_EQ(s.changes, QList<bool>{true});
}

TEST(QVRuleViewInput, ADeleteButtonRemovesItsOwnRow)
{
    QVRule rule(RuleText("W:101|1", {"A:502|1", "A:502|5"}, {"T:911|*"}));
    ShownView s(&rule);
    // The click removes the row that its own button belongs to, so the view must not go on
    // tracking that button afterwards.
    s.HoverAndClick(s.Button(2, QVRulePart::Delete));
    ASSERT_EQ(rule.conditions.size(), 1);
    EXPECT_EQ(s.view->trackPart, nullptr);
    EXPECT_EQ(s.changes, QList<bool>{true});
}

TEST(QVRuleViewInput, ANewRuleDropsTheFocusOfTheOldOne)
{
    // On the heap, so that the test can free it while the view lives on.
    auto *old = new QVRule(RuleText("W:121|5|1", {}, {"T:911|*"}));
    ShownView s(old);
    s.Click(s.Part(old->whenever, 1, QVRulePart::TextField));
    ASSERT_NE(s.view->focusPart(), nullptr);
    QVRule next(RuleText("W:122|6|1", {}, {"T:911|*"}));
    // The new rule has to be set before the old one is freed, because the focused field points
    // into the old rule.
    s.view->setRule(&next);
    delete old; // the panel frees the rule it replaced
    QTest::keyClicks(s.view, "9");
    QTest::keyClick(s.view, Qt::Key_Tab);
    EXPECT_EQ(s.view->focusPart(), nullptr);
    EXPECT_EQ(Params(next.whenever), "122|6|1");
    EXPECT_TRUE(s.changes.isEmpty());
}

TEST(QVRuleViewInput, AFieldKeepsItsPhraseWhenRowsAreAddedBeforeIt)
{
    QVRule rule(RuleText("W:101|1", {"A:523|4|1"}, {"T:911|*"}));
    ShownView s(&rule);
    s.Click(s.Part(rule.conditions[0], 1, QVRulePart::TextField));
    // A row added by code while the field still has the focus.
    s.view->PressRowButton({}, QVRulePart::And, 0);
    // The new row moved the phrase from index 0 to index 1. The field follows its phrase, so the 7
    // lands in "523|4|1" and not in the new, empty condition.
    QTest::keyClicks(s.view, "7");
    EXPECT_EQ(Params(rule.conditions[1]), "523|7|1");
    EXPECT_EQ(Params(rule.conditions[0]), "");
    // Its phrase removed, the field lets go.
    s.view->PressRowButton({}, QVRulePart::Delete, 2);
    QTest::keyClicks(s.view, "8");
    EXPECT_EQ(s.view->focusPart(), nullptr);
    EXPECT_EQ(rule.conditions.size(), 1);
}

TEST(QVRuleViewInput, TypedSeparatorsNeverReachTheRuleText)
{
    QVRule rule(RuleText("W:101|1", {}, {"T:943|a|b"}));
    QVRuleView view;
    view.setRule(&rule);
    // Characters 29, 30 and 31 are separators in the rule text, so they are taken out before the
    // value is stored.
    view.ChangeData(&rule.actions[0], 1, QString("x") + QChar(29) + "y" + QChar(30) + QChar(31) + "z", false);
    EXPECT_EQ(rule.actions[0].param[1], "xyz");
    // Reading the text back checks the result: a separator left in the value would cut the rule in
    // the wrong place.
    QVRule again(rule.StringValue());
    EXPECT_EQ(again.actions.size(), 1);
}

// Script editor ---------------------------------------------------------------------------------

namespace {

// Clicks the script button of an action and gives the editor window, or null if none of this class
// opened. It waits until the editor is the active window, so that going to another window
// afterwards is a real loss of activation.
RuleScriptPopup *OpenEditor(ShownView &s, const QVRulePhrase &phrase)
{
    s.Click(s.Part(phrase, 1, QVRulePart::ScriptButton));
    auto *popup = qobject_cast<RuleScriptPopup *>(s.view->ScriptWindow());
    if (popup) {
        EXPECT_TRUE(waitUntil([popup] { return QApplication::activeWindow() == popup; }, 2000));
    }
    return popup;
}

} // namespace

TEST(QVRuleViewScript, OKWritesTheScriptAndCancelNothing)
{
    QVRule rule(RuleText("W:101|1", {}, {"T:901|GO 1"}));
    ShownView s(&rule);
    RuleScriptPopup *popup = OpenEditor(s, rule.actions[0]);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Text(), "GO 1");
    EXPECT_FALSE(popup->TestButton()->isEnabled()); // no TestScript handler
    // The editor is not necessarily deleted within the click that closes it. QPointer turns null
    // when it is, so the test can wait for that without touching a freed window.
    QPointer<RuleScriptPopup> watched = popup;
    // The separator at the end is dropped on the way into the rule, while the line feed is kept.
    popup->SetText("Cue 2 Go\nCue 3 Go" + QString(QChar(30)));
    QTest::mouseClick(popup->OKButton(), Qt::LeftButton);
    EXPECT_EQ(rule.actions[0].param[1], "Cue 2 Go\nCue 3 Go");
    EXPECT_EQ(s.changes, QList<bool>{true});
    EXPECT_EQ(s.view->EditorPart(), nullptr);
    EXPECT_EQ(s.view->ScriptWindow(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return watched.isNull(); }));

    // The accepted script brought a new layout, so the parts need places again before the next
    // click.
    s.view->Render();
    popup = OpenEditor(s, rule.actions[0]);
    ASSERT_NE(popup, nullptr);
    popup->SetText("lost");
    QTest::mouseClick(popup->CancelButton(), Qt::LeftButton);
    EXPECT_EQ(rule.actions[0].param[1], "Cue 2 Go\nCue 3 Go");
    EXPECT_EQ(s.changes, QList<bool>{true});
    EXPECT_EQ(s.view->ScriptWindow(), nullptr);
}

TEST(QVRuleViewScript, ClickingElsewhereActsAsOKOnce)
{
    QVRule rule(RuleText("W:101|1", {}, {"T:901|GO 1"}));
    ShownView s(&rule);
    RuleScriptPopup *popup = OpenEditor(s, rule.actions[0]);
    ASSERT_NE(popup, nullptr);
    QPointer<RuleScriptPopup> watched = popup;
    popup->SetText("GO 1"); // unchanged still reports
    // Bringing the main window to the front takes activation from the editor, which then writes
    // its text and closes. A single report shows that closing does not write a second time.
    s.window.Show();
    EXPECT_TRUE(waitUntil([&] { return watched.isNull(); }));
    EXPECT_EQ(s.changes, QList<bool>{true});
    EXPECT_EQ(s.view->ScriptWindow(), nullptr);
}

TEST(QVRuleViewScript, TheTestButtonAsksThePanel)
{
    QVRule rule(RuleText("W:101|1", {}, {"T:901|GO 1"}));
    ShownView s(&rule);
    QStringList asked;
    // Has to be set before the editor opens, because its Test button is enabled or not according
    // to this handler.
    s.view->TestScript = [&](const QString &script) {
        asked << script;
        return true;
    };
    RuleScriptPopup *popup = OpenEditor(s, rule.actions[0]);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->TestButton()->isEnabled());
    QTest::mouseClick(popup->TestButton(), Qt::LeftButton);
    EXPECT_EQ(asked.last(), "GO 1");
    // The handler is first called with an empty script, before the button is clicked, which asks
    // whether testing is possible at all. It must therefore cope with empty text and not take it
    // for a script to run.
    EXPECT_EQ(asked.first(), "");
    popup->Cancel();
}

TEST(QVRuleViewScript, AnOptionClickTestsInsteadOfEditing)
{
    QVRule rule(RuleText("W:101|1", {}, {"T:901|GO 1"}));
    ShownView s(&rule);
    QStringList asked;
    s.view->TestScript = [&](const QString &script) {
        asked << script;
        return false;
    };
    // The view takes the modifier from ScriptedUi, so it is set around the click and put back
    // afterwards.
    ScriptedUi::Instance().modifiers = Qt::AltModifier;
    s.Click(s.Part(rule.actions[0], 1, QVRulePart::ScriptButton));
    ScriptedUi::Instance().modifiers = Qt::NoModifier;
    // One call only, with the script itself: without an editor there is no empty question
    // beforehand.
    EXPECT_EQ(asked, QStringList{"GO 1"});
    EXPECT_EQ(s.view->ScriptWindow(), nullptr);
}

TEST(QVRuleViewScript, AnOpenEditorKeepsItsScriptAndANewRuleDetachesIt)
{
    QVRule rule(RuleText("W:101|1", {}, {"T:901|A", "T:901|B"}));
    ShownView s(&rule);
    RuleScriptPopup *popup = OpenEditor(s, rule.actions[0]);
    ASSERT_NE(popup, nullptr);
    QVRulePart *first = s.view->EditorPart();
    // Asked again for another script while open: the editor stays on the first.
    for (const auto &part : s.view->Parts())
        if (part->phrase == &rule.actions[1] && part->type == QVRulePart::ScriptButton)
            s.view->OpenScriptEditor(part);
    // A second request does not move the open editor. Otherwise text typed for the first script
    // could be written to the other one.
    EXPECT_EQ(s.view->EditorPart(), first);
    EXPECT_EQ(s.view->ScriptWindow(), popup);

    auto *next = new QVRule(RuleText("W:101|1", {}, {"T:901|C"}));
    s.view->setRule(next);
    popup->SetText("written nowhere");
    // The editor window is still there after the rule was changed, so it can still commit. Its
    // link to a part is gone, so neither the old rule nor the new one gets the text.
    popup->Commit();
    EXPECT_EQ(Params(rule.actions[0]), "901|A");
    EXPECT_EQ(Params(rule.actions[1]), "901|B");
    EXPECT_EQ(Params(next->actions[0]), "901|C");
    EXPECT_TRUE(s.changes.isEmpty());
    // The view lives until the end of the test, so it has to let go of the rule before the rule is
    // freed.
    s.view->setRule(nullptr);
    delete next;
}

TEST(QVRuleViewScript, AnEditorWhoseRowWasDeletedWritesNothingAndIsForgotten)
{
    QVRule rule(RuleText("W:101|1", {}, {"T:901|A", "T:901|B"}));
    ShownView s(&rule);
    RuleScriptPopup *popup = OpenEditor(s, rule.actions[0]);
    ASSERT_NE(popup, nullptr);
    // Row -1 is the first action, the one being edited. "901|B" moves up to index 0, so an editor
    // that wrote by position would overwrite it.
    s.view->PressRowButton({}, QVRulePart::Delete, -1);
    EXPECT_EQ(s.view->EditorPart(), nullptr);
    popup->SetText("written nowhere");
    popup->Commit();
    EXPECT_EQ(Params(rule.actions[0]), "901|B");
    // The commit also makes the view forget the old window, which lets the next click open a new
    // editor for the script now in that row.
    EXPECT_EQ(s.view->ScriptWindow(), nullptr);
    s.view->Render();
    RuleScriptPopup *again = OpenEditor(s, rule.actions[0]);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Text(), "B");
    again->Cancel();
}
