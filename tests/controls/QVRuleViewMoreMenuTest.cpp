/*
 * Checks the menu behind a rule row's More button, from its layout to its effects. Lines flattens
 * a built menu into one string, so text, check mark, enabled state and tag are compared together.
 * Two tests build menus straight from a phrase, one hands a tagged item to the handler, and one
 * compares the command text of action phrases. The last test presses the button on a laid-out
 * rule, with popup choices queued beforehand, and follows the choice into the TestScript callback
 * and the rule's own parameters.
 */
#include <gtest/gtest.h>

#include "RuleViewTesting.h"
#include "ScriptedUi.h"

using namespace ruletest;

namespace {

// The menu as lines: text, then [x] when checked, (off) when disabled, #index when tagged.
QString Lines(const platform::ContextualMenu &menu)
{
    QStringList lines;
    for (const auto &item : menu.Items()) {
        QString line = item.text;
        if (item.checked)
            line += " [x]";
        // A separator can't be chosen, so its state is left out and it reads as a bare "-".
        if (!item.enabled && !item.IsSeparator())
            line += " (off)";
        // Tag 0 is a real index, so validity is tested rather than the value; the "(none)" line
        // has no tag at all.
        if (item.tag.isValid())
            line += " #" + QString::number(item.tag.toLongLong());
        lines << line;
    }
    return lines.join(" / ");
}

// The two fixed entries carry negative tags, which can't collide with the parameter indexes that
// count up from 0. Test this Action is off here because the view using this tail has no TestScript
// set.
const QString kTail = " / - / Test this Action (off) #-2 / Convert to Kelscript #-1";
const QString kHeader = "Additional Parameters: (off) / ";

} // namespace

TEST(QVRuleViewMoreMenu, OffersEachActionsOptionalParameters)
{
    struct Case {
        const char *phrase;
        QString items;
    };
    const QString e = QString::fromUtf8("\u2026");
    // A "*" leaves an option unticked, while any other text ticks it, even the empty one in
    // "912|". The tag counts options, not phrase positions: in "914|100|2|*" the 2 is option #0
    // and ticked, the "*" is option #1 and not. An id written "920.0" gets the same options as
    // 920.
    const Case cases[] = {
        {"910|1|*", "    In Playback" + e + " #0"},
        {"910|1|2", "    In Playback" + e + " [x] #0"},
        {"911|*", "    In Playback" + e + " #0"},
        {"912|", "    In Playback" + e + " [x] #0"},
        {"913|*", "    Playback" + e + " #0"},
        {"914|100|2|*", "    Of Playback" + e + " [x] #0 /     With Time" + e + " #1"},
        {"914|100|2|3", "    Of Playback" + e + " [x] #0 /     With Time" + e + " [x] #1"},
        {"916|1|", "    In Stack" + e + " [x] #0"},
        {"920.0|1|100|*|4", "    In Playback" + e + " #0 /     With Time" + e + " [x] #1"},
        {"921|1|*", "    In Playback" + e + " #0"},
        {"922|1|100|1|*", "    In Playback" + e + " [x] #0 /     With Time" + e + " #1"},
        {"923|1|3", "    In Playback" + e + " [x] #0"},
        {"930|1|*", "    In Zone" + e + " #0"},
        {"931|1|Z", "    In Zone" + e + " [x] #0"},
        {"932|1|*", "    In Zone" + e + " #0"},
        {"933|1|*", "    In Zone" + e + " #0"},
        {"940|1|ON|*", "    Of Station" + e + " #0"},
        {"941|1|ON|2", "    Of Station" + e + " [x] #0"},
        {"902|1", "    (none) (off)"},
        {"915|1", "    (none) (off)"},
        {"942|a|b", "    (none) (off)"},
        {"943|a|b", "    (none) (off)"},
        {"999", "    (none) (off)"},
    };
    QVRuleView view;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.phrase);
        // The prefix is split off by the parse, so param[0] holds the bare id.
        QVRulePhrase phrase(Phrase(QString("T:") + c.phrase));
        EXPECT_EQ(Lines(view.BuildMoreMenuForAction(phrase.param[0], phrase)), kHeader + c.items + kTail);
    }
    // A row that is already a script has nothing to convert, so both closing entries are off and
    // kTail doesn't fit.
    QVRulePhrase script(Phrase("T:901|GO"));
    EXPECT_EQ(Lines(view.BuildMoreMenuForAction("901", script)),
              kHeader + "    (none) (off) / - / Test this Action (off) #-2 / Convert to Kelscript (off) #-1");
}

TEST(QVRuleViewMoreMenu, TestThisActionFollowsThePanelsAnswer)
{
    QVRuleView view;
    QVRulePhrase phrase(Phrase("T:913|*"));
    QStringList asked;
    bool answer = true;
    // The answer is captured by reference, so changing it below affects the next menu that is
    // built.
    view.TestScript = [&](const QString &script) {
        asked << script;
        return answer;
    };
    // For 913 the items are the header (0), its one option (1), the separator (2) and Test this
    // Action (3).
    EXPECT_TRUE(view.BuildMoreMenuForAction("913", phrase).At(3).enabled);
    answer = false;
    EXPECT_FALSE(view.BuildMoreMenuForAction("913", phrase).At(3).enabled);
    // Each build asks once, with an empty script, merely to learn whether testing is possible.
    EXPECT_EQ(asked, (QStringList{"", ""}));
}

TEST(QVRuleViewMoreMenu, ChoicesSwitchOptionalParameters)
{
    struct Case {
        const char *before;
        int index;
        const char *after;
    };
    // A choice flips one option: a set value becomes "*", and "*" becomes a default, which is 1
    // for playback, time and station but empty for stack and zone. Index 1 in "920|1|2|*|*" is the
    // fourth parameter after the id. An index with no option behind it, as for 913 or 902, changes
    // nothing.
    const Case cases[] = {
        {"913|*", 0, "913|1"},          {"913|2", 0, "913|*"},           {"914|5|2|3", 1, "914|5|2|*"},
        {"916|1|*", 0, "916|1|"},       {"916|1|", 0, "916|1|*"},        {"930|1|*", 0, "930|1|"},
        {"920|1|2|*|*", 1, "920|1|2|*|1"}, {"940|1|ON|*", 0, "940|1|ON|1"}, {"913|*", 1, "913|*"},
        {"902|1", 0, "902|1"},
    };
    QVRuleView view;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        QVRulePhrase phrase(Phrase(QString("T:") + c.before));
        // The item's text is a dummy, so the handler has to go by the tag.
        platform::ContextualMenu::Item item{"x", QVariant::fromValue<qlonglong>(c.index)};
        view.HandleMoreMenuForAction(item, phrase.param[0], phrase);
        EXPECT_EQ(Params(phrase), c.after);
    }
}

TEST(QVRuleViewMoreMenu, CommandTextOfEveryAction)
{
    struct Case {
        const char *phrase;
        const char *text;
    };
    // An option set to "*" drops out together with its words, while an empty required value keeps
    // them, as in "Macro ". Indicator and output states are upper-cased, but a number takes "At":
    // "941|2|0|*" gives "Output 2 At 0".
    const Case cases[] = {
        {"901|Cue 1 Go\nCue 2 Go", "Cue 1 Go\nCue 2 Go"},
        {"902|4", "Macro 4"},
        {"902|", "Macro "},
        {"910|12|2", "Playback 2 Cue 12 Go"},
        {"910|12|*", "Cue 12 Go"},
        {"911|*", "Go"},
        {"911|3", "Playback 3 Go"},
        {"912|*", "Back"},
        {"912|1", "Playback 1 Back"},
        {"913|*", "Clear"},
        {"913|2", "Playback 2 Clear"},
        {"914|50|*|*", "At 50"},
        {"914|50|*|3", "Time 3 At 50"},
        {"914|50|2|*", "Playback 2 At 50"},
        {"914|50|2|3", "Playback 2 Time 3 At 50"},
        {"915|4", "Playback 4"},
        {"916|4|*", "Update Cue 4"},
        {"916|4|Main", "Update Cue Stack \"Main\" 4"},
        {"920|5|80|*|*", "Channel 5 At 80"},
        {"920|5|80|*|3", "Channel 5 Time 3 At 80"},
        {"920|5|80|2|*", "Playback 2 Channel 5 At 80"},
        {"920.0|5|80|2|3", "Playback 2 Channel 5 Time 3 At 80"},
        {"922|1|100|2|3", "Playback 2 Group 1 Time 3 At 100"},
        {"922|1|100|*|3", "Group 1 Time 3 At 100"},
        {"921|5|*", "Channel 5 Release"},
        {"921|5|2", "Playback 2 Channel 5 Release"},
        {"923|7|*", "Group 7 Release"},
        {"930|1|*", "Preset 1 On"},
        {"930|1|Stage", "Zone \"Stage\" Preset 1 On"},
        {"931|1|Stage", "Zone \"Stage\" Preset 1 Off"},
        {"932|1|*", "Preset 1 Toggle On"},
        {"933|1|Stage", "Update Preset Zone \"Stage\" 1"},
        {"933|1|*", "Update Preset 1"},
        {"940|1|ON|*", "Indicator 1 ON"},
        {"940|3|fl|*", "Indicator 3 FL"},
        {"940|3|50|2", "Station 2 Indicator 3 At 50"},
        {"941|2|Off|*", "Output 2 OFF"},
        {"941|2|0|*", "Output 2 At 0"},
        {"942|hello|10.0.1.99", "Write \"10.0.1.99\" \"hello\""},
        {"943|level|5", "\"level\" = \"5\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.phrase);
        QVRulePhrase phrase(Phrase(QString("T:") + c.phrase));
        EXPECT_EQ(QVRuleView::ActionCommandText(phrase).value_or("<none>"), QString::fromUtf8(c.text));
    }
    QVRulePhrase unknown(Phrase("T:999|1"));
    // An unknown id yields no value at all, which callers can tell apart from an empty text.
    EXPECT_FALSE(QVRuleView::ActionCommandText(unknown).has_value());
}

TEST(QVRuleViewMoreMenu, TestAndConvertFromTheMenu)
{
    QVRule rule(RuleText("W:101|1", {}, {"T:920|5|80|*|3"}));
    QVRuleView view;
    view.setRule(&rule);
    QList<bool> changes;
    QObject::connect(&view, &QVRuleView::UserChanged, [&](bool relayout) { changes << relayout; });
    QStringList tested;
    view.TestScript = [&](const QString &script) {
        tested << script;
        return true;
    };
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.Reset();
    // The answer is a position in the menu and must be queued before the press that opens it. Two
    // options for 920 put the separator at 3, Test at 4 and Convert at 5.
    ui.popupAnswers.enqueue(4); // Test this Action
    view.PressRowButton("920", QVRulePart::MoreMenu, -1);
    // The empty string is the menu's own question while being built; the command text follows once
    // the entry is chosen.
    EXPECT_EQ(tested, (QStringList{"", "Channel 5 Time 3 At 80"}));
    EXPECT_EQ(Params(rule.actions[0]), "920|5|80|*|3");

    ui.popupAnswers.enqueue(5); // Convert to Kelscript
    view.PressRowButton("920", QVRulePart::MoreMenu, -1);
    EXPECT_EQ(Params(rule.actions[0]), "901|Channel 5 Time 3 At 80");
    EXPECT_EQ(DescribeLine(view, 1), "'THEN' M0=Perform Script S1=Channel 5 Time 3 At 80 [More] [THEN]");
    EXPECT_EQ(changes, (QList<bool>{true, true}));

    // An unknown id neither tests nor converts.
    rule.actions[0].param = {"999", "x"};
    // The parameters were changed behind the view's back, so the row is laid out again before its
    // button is pressed by the new id.
    view.LayoutParts();
    // With a single "(none)" line in place of two options, Convert moves up from 5 to 4.
    ui.popupAnswers.enqueue(4); // Convert to Kelscript
    view.PressRowButton("999", QVRulePart::MoreMenu, -1);
    EXPECT_EQ(Params(rule.actions[0]), "999|x");
    // The first menu's question and its script make two; the two later menus add one question
    // each.
    EXPECT_EQ(tested.size(), 4); // only the questions of the menus
}
