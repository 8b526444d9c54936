/*
 * Lays out rules and compares the resulting rows as text, along with the menus, heights and
 * signals that come with them. The large table feeds one phrase at a time through RuleAround,
 * reads its row with DescribeLine, and then reads the phrase back from the rule, because the
 * layout may correct parameters in place. The later tests cover what a single row can't show:
 * wording switches, menus that depend on another row, rows built without a rule or editor window,
 * and the order of signals.
 */
#include <gtest/gtest.h>

#include "RuleViewTesting.h"
#include "ScriptedUi.h"

using namespace ruletest;

namespace {

// To is an action row as well, but one that stands under a SET line instead of a WHENEVER line.
enum Section { Whenever, Condition, Action, To };

// In the expected row, quoted text is a label, M a menu, F a field and S a script, each followed
// by the index of the phrase parameter it edits. Bracketed words are row buttons. An index may be
// skipped or come out of order, as the row follows the wording and not the phrase.
struct RowCase {
    Section section;
    const char *phrase;
    const char *row;
    const char *paramsAfter; // nullptr: unchanged
};

// The rule around the phrase: the phrase stands in its section's first row.
QString RuleAround(const RowCase &c)
{
    // The other rows are kept as short as possible, and a whenever phrase is tested with no
    // conditions. For To, the S: line makes the second row read 'TO'.
    switch (c.section) {
    case Whenever: return RuleText(c.phrase, {}, {"T:911|*"});
    case Condition: return RuleText("W:101|1", {c.phrase}, {"T:911|*"});
    case Action: return RuleText("W:101|1", {}, {c.phrase});
    case To: return RuleText("S:111|0", {}, {c.phrase});
    }
    // Every section returns above; this satisfies the compiler, since an enum variable could hold
    // another value.
    return {};
}

// Missing hold times are filled in ("111|2" becomes "111|2|3", "115|2" gets 15) and surplus ones
// cut off ("111|1|10" becomes "111|1"), though 122 is left alone. A missing parameter ends the row
// with *ERROR* and no buttons. In an optional place "*" hides the field and its words, while an
// empty value shows a blank field: "910|12|*" against "910|12|". A value the menu doesn't know,
// such as month 13, leaves the menu blank but stays in the phrase. Unknown stacks and zones stay
// visible in red.
const RowCase kRows[] = {
    // Whenever phrases, fixed names and hold times.
    {Whenever, "W:", "'WHENEVER' M0= [AND]", nullptr},
    {Whenever, "W:101|1", "'WHENEVER' M0=The System M1=Has Powered On [AND]", nullptr},
    {Whenever, "W:102|0", "'WHENEVER' M0=The Show M1=Will Be Unloaded [AND]", nullptr},
    {Whenever, "W:111|2", "'WHENEVER' 'This Button'/5 M1=Is Held 'for' F2=3 'seconds' [AND]", "111|2|3"},
    {Whenever, "W:111|2|10", "'WHENEVER' 'This Button'/5 M1=Is Held 'for' F2=10 'seconds' [AND]", nullptr},
    {Whenever, "W:111|1|10", "'WHENEVER' 'This Button'/5 M1=Is Pressed [AND]", "111|1"},
    {Whenever, "W:111|", "'WHENEVER' 'This Button'/5 M1= [AND]", nullptr},
    {Whenever, "W:111|2.0", "'WHENEVER' 'This Button'/5 M1=Is Held 'for' F2=3 'seconds' [AND]", "111|2.0|3"},
    {Whenever, "W:112|2", "'WHENEVER' 'This Contact'/5 M1=Is Held 'for' F2=3 'seconds' [AND]", "112|2|3"},
    {Whenever, "S:112|0", "'SET' 'This Contact's'/5 M1=Indicator", nullptr},
    {Whenever, "S:111|0", "'SET' 'This Button's'/5 M1=Indicator", nullptr},
    {Whenever, "W:113|0", "'WHENEVER' 'This Preset'/5 M1=Is Activated [AND]", nullptr},
    {Whenever, "W:114|1", "'WHENEVER' 'This DMX Trigger'/5 M1=Exits Range [AND]", nullptr},
    {Whenever, "W:115|2", "'WHENEVER' 'This Page'/5 M1=Is Idle 'for' F2=15 'seconds' [AND]", "115|2|15"},
    {Whenever, "W:115|3|9", "'WHENEVER' 'This Page'/5 M1=Cancels Authentication [AND]", "115|3"},
    {Whenever, "W:121|1|2", "'WHENEVER' M0=Button F1=1 M2=Is Held 'for' F3=3 'seconds' [AND]", "121|1|2|3"},
    {Whenever, "W:121|1|1|3|x", "'WHENEVER' M0=Button F1=1 M2=Is Pressed [AND]", "121|1|1"},
    {Whenever, "W:122|1|2", "'WHENEVER' M0=Contact F1=1 M2=Is Held [AND]", nullptr},
    {Whenever, "W:122|1|1|5", "'WHENEVER' M0=Contact F1=1 M2=Is Closed [AND]", nullptr},
    {Whenever, "W:161|4|1", "'WHENEVER' M0=DMX Universe F1=4 M2=Begins Receiving Data [AND]", nullptr},
    {Whenever, "W:162|2|0", "'WHENEVER' M0=DMX Port F1=2 M2=Stops Receiving Data [AND]", nullptr},
    {Whenever, "W:121|1", "'WHENEVER' M0=Button F1=1 '*ERROR*'/9", nullptr},
    {Whenever, "W:101", "'WHENEVER' M0=The System '*ERROR*'/9", nullptr},
    // Conditions.
    {Condition, "A:", "'    AND' M0= [del] [AND] [OR]", nullptr},
    {Condition, "A:501|2|9|5|0|1",
     "'    AND' M0=The Time M1=Is After F2=9 ':' F3=5 ':' F4=0 M5=PM [del] [AND] [OR]", nullptr},
    {Condition, "A:501|0|12", "'    AND' M0=The Time M1=Is F2=12 ':' '*ERROR*'/9", nullptr},
    {Condition, "O:507|0|12|0", "'        OR' M0=The Hour M1=Is F2=12 M3=AM [del] [AND] [OR]", nullptr},
    {Condition, "A:508|1|30", "'    AND' M0=The Minute M1=Is Not F2=30 [del] [AND] [OR]", nullptr},
    {Condition, "A:509|3|7", "'    AND' M0=The Second M1=Is or After F2=7 [del] [AND] [OR]", nullptr},
    {Condition, "A:503|4|2|3|2025",
     "'    AND' M0=The Date M1=Is Before M2=February F3=3 ',' F4=2025 [del] [AND] [OR]", nullptr},
    {Condition, "A:504.0|5|13", "'    AND' M0=The Month M1=Is or Before M2= [del] [AND] [OR]", nullptr},
    {Condition, "A:505|0|31", "'    AND' M0=The Day M1=Is F2=31 [del] [AND] [OR]", nullptr},
    {Condition, "A:506|x|2030", "'    AND' M0=The Year M1=Is F2=2030 [del] [AND] [OR]", nullptr},
    {Condition, "A:502|5", "'    AND' M0=The Sun Brightness M1=Is Daylight [del] [AND] [OR]", nullptr},
    {Condition, "A:502|3", "'    AND' M0=The Sun Brightness M1= [del] [AND] [OR]", nullptr},
    {Condition, "A:521|3|0", "'    AND' M0=Button F1=3 M2=Is Released [del] [AND] [OR]", nullptr},
    {Condition, "A:522|2|2", "'    AND' M0=Contact F1=2 M2=Is Held [del] [AND] [OR]", nullptr},
    {Condition, "A:523|4|1", "'    AND' M0=Indicator F1=4 M2=Is On [del] [AND] [OR]", nullptr},
    {Condition, "A:524|1|0", "'    AND' M0=Output F1=1 M2=Is Off [del] [AND] [OR]", nullptr},
    {Condition, "A:541|v|4|9", "'    AND' M0=Variable F1=v M2=< F3=9 [del] [AND] [OR]", nullptr},
    {Condition, "A:531|1", "'    AND' M0= M1=Was Held [del] [AND] [OR]", nullptr},
    {Condition, "A:532|0", "'    AND' M0= M1=Was Not Held [del] [AND] [OR]", nullptr},
    {Condition, "A:111|2", "'    AND' 'This Button'/5 [del] [AND] [OR]", nullptr},
    // State-of rows.
    {To, "V:802|7", "'    TO' M0=The State of Preset F1=7", nullptr},
    {To, "V:801|1", "'    TO' M0=The State of Cue F1=1", nullptr},
    {To, "V:803|9", "'    TO' M0=The State of Channel F1=9", nullptr},
    {To, "V:804|1", "'    TO' M0= F1=1", nullptr},
    {To, "V:", "'    TO' M0=", nullptr},
    // Actions.
    {Action, "T:901|GO 1", "'THEN' M0=Perform Script S1=GO 1 [More] [THEN]", nullptr},
    {Action, "T:902|3", "'THEN' M0=Perform Macro F1=3 [More] [THEN]", nullptr},
    {Action, "T:910|12|*", "'THEN' M0=Execute Cue F1=12 [More] [THEN]", nullptr},
    {Action, "T:910|12|", "'THEN' M0=Execute Cue F1=12 'in playback' F2= [More] [THEN]", nullptr},
    {Action, "T:910|12", "'THEN' M0=Execute Cue F1=12 '*ERROR*'/9", nullptr},
    {Action, "T:911|*", "'THEN' M0=Next Cue [More] [THEN]", nullptr},
    {Action, "T:911.0|2", "'THEN' M0=Next Cue 'in playback' F1=2 [More] [THEN]", nullptr},
    {Action, "T:912|3", "'THEN' M0= 'in playback' F1=3 [More] [THEN]", nullptr},
    {Action, "T:913|*", "'THEN' M0=Clear Playback [More] [THEN]", nullptr},
    {Action, "T:913|2", "'THEN' M0=Clear Playback F1=2 [More] [THEN]", nullptr},
    {Action, "T:914|50|2|3",
     "'THEN' M0=Set Submaster 'of playback' F2=2 'to' F1=50 'with time' F3=3 [More] [THEN]", nullptr},
    {Action, "T:914|50|*|*", "'THEN' M0=Set Submaster 'to' F1=50 [More] [THEN]", nullptr},
    {Action, "T:915|1", "'THEN' M0=Select Playback F1=1 [More] [THEN]", nullptr},
    {Action, "T:916|4|Main", "'THEN' M0=Update Cue F1=4 'in stack' M2=Main [More] [THEN]", nullptr},
    {Action, "T:916|4|main", "'THEN' M0=Update Cue F1=4 'in stack' M2=main [More] [THEN]", nullptr},
    {Action, "T:916|4|Gone", "'THEN' M0=Update Cue F1=4 'in stack' M2=Gone(red) [More] [THEN]", nullptr},
    {Action, "T:916|4|", "'THEN' M0=Update Cue F1=4 'in stack' M2= [More] [THEN]", nullptr},
    {Action, "T:916|4|*", "'THEN' M0=Update Cue F1=4 [More] [THEN]", nullptr},
    {Action, "T:920|5|80|2|3",
     "'THEN' M0=Set Channel F1=5 'to' F2=80 'in playback' F3=2 'with time' F4=3 [More] [THEN]", nullptr},
    {Action, "T:920|5|80|*|3", "'THEN' M0=Set Channel F1=5 'to' F2=80 'with time' F4=3 [More] [THEN]", nullptr},
    {Action, "T:922|1|100|*|*", "'THEN' M0=Set Group F1=1 'to' F2=100 [More] [THEN]", nullptr},
    {Action, "T:921|5|", "'THEN' M0=Release Channel F1=5 'in playback' F2= [More] [THEN]", nullptr},
    {Action, "T:923|2|*", "'THEN' M0=Release Group F1=2 [More] [THEN]", nullptr},
    {Action, "T:930|1|Stage", "'THEN' M0=Activate Preset F1=1 'in zone' M2=Stage [More] [THEN]", nullptr},
    {Action, "T:931|1|Roof", "'THEN' M0=Deactivate Preset F1=1 'in zone' M2=Roof(red) [More] [THEN]", nullptr},
    {Action, "T:932|2|", "'THEN' M0=Toggle Preset F1=2 'in zone' M2= [More] [THEN]", nullptr},
    {Action, "T:933|3|*", "'THEN' M0=Update Preset F1=3 [More] [THEN]", nullptr},
    {Action, "T:930|1", "'THEN' M0=Activate Preset F1=1 '*ERROR*'/9", nullptr},
    {Action, "T:940|3|ON|*", "'THEN' M0=Set Indicator F1=3 'to' F2=ON [More] [THEN]", nullptr},
    {Action, "T:941|2|OFF|5", "'THEN' M0=Set Output F1=2 'to' F2=OFF 'of station' F3=5 [More] [THEN]", nullptr},
    {Action, "T:941|2|OFF|", "'THEN' M0=Set Output F1=2 'to' F2=OFF 'of station' F3= [More] [THEN]", nullptr},
    {Action, "T:940|1|ON", "'THEN' M0=Set Indicator F1=1 'to' F2=ON '*ERROR*'/9", nullptr},
    {Action, "T:943|x", "'THEN' M0=Set Variable F1=x 'to' '*ERROR*'/9", nullptr},
    {Action, "T:942|hi|10.0.1.99|extra", "'THEN' M0=Send String F1=hi 'to' F2=10.0.1.99 [More] [THEN]", nullptr},
    {Action, "T:943|a|b", "'THEN' M0=Set Variable F1=a 'to' F2=b [More] [THEN]", nullptr},
    {Action, "T:999", "'THEN' M0= [More] [THEN]", nullptr},
    {Action, "T:523|4|1", "'THEN' M0= F1=4 M2=Is On [More] [THEN]", nullptr},
};

// The whenever phrase is the first line; with one phrase per section, a phrase from any other
// section is the second.
int LineOf(Section section)
{
    return section == Whenever ? 0 : 1;
}

} // namespace

TEST(QVRuleViewRows, EveryPhraseIdLaysOutItsRow)
{
    FakeLists lists;
    // "main" in the table must match "Main" without turning red, so names are compared without
    // regard to case.
    lists.stacks = {"Main", "Other"};
    lists.zones = {"Stage", "House"};
    for (const RowCase &c : kRows) {
        SCOPED_TRACE(c.phrase);
        // A fresh rule and view for each case keep a corrected phrase from leaking into the next
        // one. The view works on the rule through a pointer, so the rule is declared first and
        // outlives it.
        QVRule rule(RuleAround(c));
        QVRuleView view;
        view.editorWindow = &lists;
        view.setRule(&rule);
        EXPECT_EQ(DescribeLine(view, LineOf(c.section)), QString::fromUtf8(c.row));
        // A reference into the rule, not a copy, so it shows what the layout has written back.
        const QVRulePhrase &phrase = c.section == Whenever ? rule.whenever
            : c.section == Condition                       ? rule.conditions[0]
                                                           : rule.actions[0];
        // mid(2) strips the section prefix such as "W:". Without an expected change, the
        // parameters must come back exactly as given, surplus ones included.
        EXPECT_EQ(Params(phrase), c.paramsAfter ? QString::fromUtf8(c.paramsAfter) : QString::fromUtf8(c.phrase).mid(2));
    }
}

TEST(QVRuleViewRows, CueIdiomNamesTheOwnerAndItsEvent)
{
    QVRule rule(RuleText("W:113|0", {}, {"T:911|*"}));
    QVRuleView view;
    // Set before setRule, which lays out the row with the wording in force at that moment.
    view.cueIdiom = true;
    view.setRule(&rule);
    EXPECT_EQ(DescribeLine(view, 0), "'WHENEVER' 'This Cue'/5 M1=Is Executed [AND]");
    EXPECT_EQ(view.StaticObjectName(113), "This Cue");
    view.cueIdiom = false;
    // The name is looked up at each call, so clearing the flag takes effect here without a new
    // layout.
    EXPECT_EQ(view.StaticObjectName(113), "This Preset");
    // 110 and 116 lie just outside the ids 111 to 115 that stand for an owner, so they have no
    // name.
    EXPECT_EQ(view.StaticObjectName(110), "");
    EXPECT_EQ(view.StaticObjectName(116), "");
}

TEST(QVRuleViewRows, ConditionMenuOffersTheOwnButtonOrContactFirst)
{
    struct Case {
        const char *whenever;
        const char *firstLines;
    };
    // The extra entry depends on the whenever phrase, not on the condition: a button (111) brings
    // 531, a contact (112) brings 532, and the system (101) brings neither. That is also why
    // "A:531|1" shows a blank kind in the table, where the rule starts with 101.
    const Case cases[] = {{"W:111|1", "531|This Button\n-\n501|The Time"},
                          {"W:112|1", "532|This Contact\n-\n501|The Time"},
                          {"W:101|1", "501|The Time\n507|The Hour"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.whenever);
        QVRule rule(RuleText(c.whenever, {"A:531|1"}, {"T:911|*"}));
        QVRuleView view;
        view.setRule(&rule);
        const QVRulePart *kind = nullptr;
        // Several parts belong to the same phrase; index 0 singles out the menu that picks the
        // kind of condition.
        for (const auto &part : view.Parts())
            if (part->phrase == &rule.conditions[0] && part->phraseIndex == 0)
                kind = part.get();
        ASSERT_NE(kind, nullptr);
        // The rest of the menu is common to the cases, so just its start is compared. Each line is
        // an id and a text, and "-" is a separator.
        EXPECT_TRUE(kind->text.startsWith(QString::fromUtf8(c.firstLines)));
    }
}

// Every action can be deleted while there are two; the table's rows with a single action have no
// [del], so a rule's last action can't be removed from its row.
TEST(QVRuleViewRows, RowButtonsFollowTheNumberOfActions)
{
    QVRule rule(RuleText("W:101|1", {}, {"T:911|*", "T:913|*"}));
    QVRuleView view;
    view.setRule(&rule);
    EXPECT_EQ(DescribeLine(view, 1), "'THEN' M0=Next Cue [More] [del] [THEN]");
    EXPECT_EQ(DescribeLine(view, 2), "'THEN' M0=Clear Playback [More] [del] [THEN]");
}

TEST(QVRuleViewRows, FailuresEndTheRowWithTheMarker)
{
    // Neither setRule nor an editor window is used, so each phrase goes to the row builder without
    // the context a laid-out rule would give it.
    QVRuleView view;
    QVRulePhrase condition(Phrase("A:521|1|1"));
    view.AddPartsForPhrase(&condition, 1, nullptr); // a condition needs its rule
    // A phrase type outside the known sections gets an empty label but the buttons of a condition.
    QVRulePhrase type6(Phrase("*:523|4|1"));
    view.AddPartsForPhrase(&type6, 2, nullptr);
    QVRule rule(RuleText("W:101|1", {}, {"T:916|4|Main"}));
    view.AddPartsForPhrase(&rule.actions[0], -1, nullptr); // a stack menu needs the editor window
    // The calls append to the same list of parts, so the three rows are read together at the end.
    // A failing row keeps what was built before the failure and doesn't disturb the rows after it.
    EXPECT_EQ(DescribeAll(view), "'    AND' '*ERROR*'/9 / '' M0= F1=4 M2=Is On [del] [AND] [OR] / 'THEN' "
                                 "M0=Update Cue F1=4 'in stack' '*ERROR*'/9");
}

TEST(QVRuleViewRows, NamesMenusListKnownNamesAndAppendAnUnknownOne)
{
    FakeLists lists;
    lists.stacks = {"A", "B"};
    QVRuleView view;
    view.editorWindow = &lists;
    bool added = false;
    EXPECT_EQ(view.BuildStacksMenu("", added), "A\nB");
    EXPECT_FALSE(added);
    // "b" counts as the known "B", so nothing is appended and the list keeps its own spelling.
    EXPECT_EQ(view.BuildStacksMenu("b", added), "A\nB");
    EXPECT_FALSE(added);
    EXPECT_EQ(view.BuildStacksMenu("C", added), "A\nB\n-\nC");
    EXPECT_TRUE(added);
    // Cleared by hand, so that the next true can come only from the zones menu.
    added = false;
    // No zones are known, so the list part is empty and the text begins with the line break before
    // the separator.
    EXPECT_EQ(view.BuildZonesMenu("C", added), "\n-\nC");
    EXPECT_TRUE(added);
}

TEST(QVRuleViewRows, HeightAndSizeChangedFollowTheLines)
{
    QVRule one(RuleText("W:101|1", {}, {}));
    QVRule four(RuleText("W:101|1", {"A:502|1", "O:502|5"}, {"T:911|*"}));
    QVRule otherFour(RuleText("W:102|1", {"A:502|1", "A:502|1"}, {"T:913|*"}));
    QVRuleView view;
    int sizes = 0;
    // Records both signals in one list, since two counters couldn't show which came first.
    QList<QString> order;
    QObject::connect(&view, &QVRuleView::SizeChanged, [&] {
        ++sizes;
        order << "size";
    });
    QObject::connect(&view, &QVRuleView::UserChanged, [&](bool) { order << "user"; });

    view.setRule(&one);
    // One line takes 12 + 20 + 12 = 44 pixels and each further line adds 26, so four lines give 44
    // + 3 * 26 = 122.
    EXPECT_EQ(view.height(), 44);
    EXPECT_EQ(sizes, 1);
    view.setRule(&four);
    EXPECT_EQ(view.height(), 122);
    EXPECT_EQ(sizes, 2);
    view.setRule(&otherFour); // same number of lines
    // Different phrases in the same number of lines leave the height alone, so no signal is sent.
    EXPECT_EQ(sizes, 2);

    view.PressRowButton({}, QVRulePart::And, 0);
    // The whenever row's AND button adds a condition, and the fifth line brings 122 to 148.
    EXPECT_EQ(view.height(), 148);
    // The new size is announced before the user's change, so a handler of UserChanged already
    // finds the view at its new height.
    EXPECT_EQ(order, (QList<QString>{"size", "size", "size", "user"}));

    // The empty view says so at every layout.
    view.setRule(nullptr);
    EXPECT_EQ(view.height(), 44);
    view.LayoutParts();
    // The count stood at 3; clearing the rule makes 4, and the repeated layout makes 5 although
    // the height stayed at 44.
    EXPECT_EQ(sizes, 5);
    EXPECT_TRUE(view.Parts().isEmpty());
}
