/*
 * Drives a rule view with trigger objects and checks the phrase made from a trigger, the fields
 * read back from an edited phrase, and the parts and menus shown. The usual path is setTrigger,
 * which fills the phrase, then an edit of TriggerPhrase()->param, then trigger(), which stores the
 * texts in the same object. Phrase positions 0 to 7 are function, target, target number, value,
 * playback, fade, indicator mode and hold time. Bits 1, 2, 4, 8 and 16 of optionFlags switch on
 * level, fade, indicator, record hold and adjust hold; 64 and 128 record how the value was typed.
 */
#include <gtest/gtest.h>

#include "RuleViewTesting.h"
#include "ScriptedUi.h"
#include "core/StringConversions.h"
#include "model/TriggerResource.h"

using namespace ruletest;

namespace {

// The view works on the object it is given, not on a copy, so a test can keep this pointer and
// check through it what trigger() has stored.
std::shared_ptr<TriggerResource> Trigger(uint8_t fn, uint8_t target = 0, int64_t flags = 0)
{
    auto trigger = std::make_shared<TriggerResource>(7);
    trigger->fn = fn;
    trigger->target = target;
    trigger->optionFlags = flags;
    return trigger;
}

// The expected fade text comes from the converter instead of a literal, so the phrase and row
// tests do not depend on how that text is formatted.
QString ZeroFade()
{
    return StringConversions::FadeTimeString({});
}

} // namespace

TEST(QVRuleViewTrigger, ANewTriggerBecomesEightParameters)
{
    auto trigger = std::make_shared<TriggerResource>(3);
    QVRulePhrase phrase = QVRuleView::ConvertTriggerToPhrase(*trigger);
    EXPECT_EQ(phrase.type, QVRulePhrase::QuickTrigger);
    // The playback is counted from 1 in the phrase and from 0 in the trigger, which is why the
    // fifth parameter of a new trigger is 1.
    EXPECT_EQ(Params(phrase), "255|0|1|0|1|" + ZeroFade() + "|0|0");
}

TEST(QVRuleViewTrigger, ValueTextsRoundTrip)
{
    struct Case {
        const char *text;
        int64_t value;
        int64_t form;
        const char *written;
    };
    // A plain number is a percent, # marks a plain level and $ a hexadecimal one; a lone # or $
    // gives 0 but keeps its form. 12.5 percent is 31.875, stored as 32 and written as 13. 150
    // percent is stored as 383, yet the written text follows the low byte: 383 - 256 = 127, which
    // is 49.8 percent, so "50". Likewise $1FF is stored as 511 and written as $FF, while #300 is
    // written in full.
    const Case cases[] = {
        {"50", 128, 0, "50"},      {"100", 255, 0, "100"},    {"FL", 255, 192, "FL"},   {"ON", 255, 192, "FL"},
        {"OFF", 0, 0, "0"},        {"12.5", 32, 0, "13"},     {"150", 383, 0, "50"},    {"#300", 300, 128, "#300"},
        {"$1FF", 511, 64, "$FF"},  {"fl", 255, 192, "FL"},    {"On", 255, 192, "FL"},   {"off", 0, 0, "0"},
        {"#", 0, 128, "#0"},       {"$", 0, 64, "$00"},       {"abc", 0, 0, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QVRuleView view;
        // Both form bits are set beforehand, so a plain percent passes only if reading clears the
        // old form as well as storing the new one.
        auto trigger = Trigger(1, 0, 1 | 64 | 128);
        view.setTrigger(trigger);
        view.TriggerPhrase()->param[3] = c.text;
        auto read = view.trigger();
        EXPECT_EQ(read.get(), trigger.get());
        EXPECT_EQ(trigger->value, c.value);
        // The level bit has to survive next to the form bits. The form is also what separates 100
        // from FL, since both store 255.
        EXPECT_EQ(trigger->optionFlags, 1 | c.form);
        EXPECT_EQ(QVRuleView::ConvertTriggerToPhrase(*trigger).param[3], c.written);
    }
}

// A percent becomes the nearest level, so that every whole percent reads back as typed.
TEST(QVRuleViewTrigger, EveryWholePercentReadsBackAsTyped)
{
    for (int percent = 0; percent <= 100; ++percent) {
        SCOPED_TRACE(percent);
        QVRuleView view;
        auto trigger = Trigger(1, 0, 1);
        view.setTrigger(trigger);
        view.TriggerPhrase()->param[3] = QString::number(percent);
        view.trigger();
        // By hand: percent x 2.55 to the nearest, halves up.
        EXPECT_EQ(trigger->value, (percent * 255 + 50) / 100);
        // Levels lie about 0.39 percent apart, so rounding finds the typed number again: 50 is
        // stored as (12750 + 50) / 100 = 128, and 128 is 50.2 percent, written as 50.
        EXPECT_EQ(QVRuleView::ConvertTriggerToPhrase(*trigger).param[3], QString::number(percent));
    }
}

TEST(QVRuleViewTrigger, FieldsRoundTripAndFlagsFollowTheFunction)
{
    struct Case {
        const char *name;
        uint8_t fn, target;
        int64_t flags;
        QString param1;
        QStringList edits; // index=text
        uint8_t fnAfter, targetAfter;
        int64_t flagsAfter;
        QString param1After;
        uint8_t playbackAfter, holdAfter;
    };
    // A cue is stored in hundredths, so 1.15 must become 115; the floating-point product 1.15 x
    // 100 falls just below 115 and would give 114 if it were cut off. Playback 0 has no
    // predecessor in an unsigned byte and wraps to 255. A hold that does not suit the function or
    // target loses both its flag and its time: turning off cannot record, and a cue cannot be
    // adjusted.
    const Case cases[] = {
        {"cue id in hundredths", 1, 3, 0, "1250", {}, 1, 3, 0, "1250", 0, 0},
        {"cue number typed", 1, 3, 0, "1250", {"2=1.15"}, 1, 3, 0, "115", 0, 0},
        {"cue text kept", 1, 3, 0, "abc", {}, 1, 3, 0, "abc", 0, 0},
        {"empty cue becomes cue 1", 1, 3, 0, "", {}, 1, 3, 0, "100", 0, 0},
        {"no target clears all flags", 1, 1, 2 | 4 | 1, "5", {"0=51"}, 51, 0, 0, "5", 0, 0},
        {"level flag stays without a value", 1, 0, 1, "5", {"0=2"}, 2, 0, 1, "5", 0, 0},
        {"playback 0 wraps", 1, 0, 0, "5", {"4=0"}, 1, 0, 0, "5", 255, 0},
        {"playback counted from 1", 1, 1, 0, "5", {"4=3"}, 1, 1, 0, "5", 2, 0},
        {"record hold without record", 2, 0, 8, "5", {"7=4"}, 2, 0, 0, "5", 0, 0},
        {"adjust hold on a cue", 1, 3, 16, "100", {"7=4"}, 1, 3, 0, "100", 0, 0},
        {"record hold kept", 3, 4, 8, "2", {"7=9"}, 3, 4, 8, "2", 0, 9},
        {"no function", 255, 0, 0, "x", {}, 255, 0, 0, "0", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVRuleView view;
        auto trigger = Trigger(c.fn, c.target, c.flags);
        trigger->param1 = c.param1;
        view.setTrigger(trigger);
        // An edit is split at its first equals sign: "2=1.15" puts "1.15" into parameter 2. Edits
        // go in after setTrigger, because setTrigger fills the phrase.
        for (const QString &edit : c.edits)
            view.TriggerPhrase()->param[edit.section('=', 0, 0).toInt()] = edit.section('=', 1);
        view.trigger();
        EXPECT_EQ(trigger->fn, c.fnAfter);
        EXPECT_EQ(trigger->target, c.targetAfter);
        EXPECT_EQ(trigger->optionFlags, c.flagsAfter);
        EXPECT_EQ(trigger->param1, c.param1After);
        EXPECT_EQ(trigger->playbackIndex, c.playbackAfter);
        EXPECT_EQ(trigger->recordHoldTime, c.holdAfter);
    }
}

TEST(QVRuleViewTrigger, FadesAndIndicatorFollowTheirFlags)
{
    QVRuleView view;
    auto trigger = Trigger(1, 0, 2 | 4);
    trigger->fadeUpTime = 2.5f;
    trigger->fadeDownTime = 4;
    trigger->indicatorMode = 3;
    view.setTrigger(trigger);
    // A trigger has fade times but no delays, so both delays are 0 in the expected text.
    EXPECT_EQ(view.TriggerPhrase()->param[5], StringConversions::FadeTimeString({2.5f, 0, 4, 0}));
    // In each half the number after the dash is the time. The delays 1 and 3 are accepted in the
    // text but do not reach the two fade time fields.
    view.TriggerPhrase()->param[5] = "1-2/3-4";
    view.trigger();
    EXPECT_EQ(trigger->fadeUpTime, 2.0f);
    EXPECT_EQ(trigger->fadeDownTime, 4.0f);
    EXPECT_EQ(trigger->indicatorMode, 3);

    // The flags are cleared on the trigger itself while the phrase still holds the fade text and
    // mode 3. Reading goes by the trigger's current flags, so those texts are ignored and the
    // fields return to zero.
    trigger->optionFlags = 0;
    view.trigger();
    EXPECT_EQ(trigger->fadeUpTime, 0.0f);
    EXPECT_EQ(trigger->indicatorMode, 0);
}

TEST(QVRuleViewTrigger, ReadingKeepsWhatThePhraseDoesNotCarry)
{
    QVRuleView view;
    auto trigger = Trigger(1, 0, 1);
    trigger->name = "Door";
    trigger->colors[2] = 0x000A141Eu;
    trigger->rules = QStringList{"r1", "r2"};
    view.setTrigger(trigger);
    view.TriggerPhrase()->param[2] = "42";
    // Reading twice shows that it can be repeated: the second pass must neither lose the name,
    // colours and rules nor change the edited number.
    for (int i = 0; i < 2; ++i) {
        auto read = view.trigger();
        EXPECT_EQ(read.get(), trigger.get());
        EXPECT_EQ(read->param1, "42");
        EXPECT_EQ(read->name, "Door");
        EXPECT_EQ(read->colors[2], 0x000A141Eu);
        EXPECT_EQ(read->rules.size(), 2);
    }
    view.setRule(nullptr); // no rule: the trigger shows again
    // The eleven characters include the blank after "Turn On", so the label must be complete and
    // another part must follow it.
    EXPECT_EQ(DescribeLine(view, 0).left(11), "M0=Turn On ");
}

TEST(QVRuleViewTrigger, RowShapes)
{
    struct Case {
        const char *name;
        uint8_t fn, target;
        int64_t flags;
        int rules;
        const char *row;
        int height;
    };
    // The level field needs both flag 1 and a function and target that can use it: Adjust and a
    // cue show no level although the flag is set. Increment writes "by" where the others write
    // "@". Submasters, variables and presets have no playback field. When both hold flags are set,
    // a single line appears and recording wins. Option lines follow the order of their bits, fade,
    // indicator, hold, and they appear even when the function is None.
    const Case cases[] = {
        {"none", 255, 0, 0, 0, "M0=None", 44},
        {"rule list", 0, 0, 0, 0, "M0=Rule List", 44},
        {"one rule", 0, 0, 0, 1, "M0=Rule List '(1 rule)'", 44},
        {"two rules", 0, 0, 0, 2, "M0=Rule List '(2 rules)'", 44},
        {"script", 51, 0, 0, 0, "M0=Kelscript F2=1", 44},
        {"page", 53, 0, 0, 0, "M0=Switch to Page F2=1", 44},
        {"unknown function", 20, 0, 0, 0, "M0= [More]", 44},
        {"turn on with level and fade", 1, 0, 1 | 2, 0,
         "M0=Turn On M1=Channel F2=1 '@' F3=0 'in Playback' F4=1 [More] / _24 'Fade Time' 'of' F5=0 'seconds' [del]",
         70},
        {"adjust", 10, 0, 1, 0, "M0=Adjust M1=Channel F2=1 'in Playback' F4=1 [More]", 44},
        {"decrement", 9, 1, 1, 0, "M0=Decrement M1=Group F2=1 '@' F3=0 'in Playback' F4=1 [More]", 44},
        {"increment", 8, 2, 1, 0, "M0=Increment M1=Submaster F2=1 'by' F3=0 [More]", 44},
        {"cue", 1, 3, 1, 0, "M0=Turn On M1=Cue F2=1 'in Playback' F4=1 [More]", 44},
        {"variable", 7, 5, 1, 0, "M0=Momentary M1=Variable F2=1 '@' F3=0 [More]", 44},
        {"indicator for a group", 2, 1, 4, 0,
         "M0=Turn Off M1=Group F2=1 'in Playback' F4=1 [More] / _24 'Indicator' 'illuminates when' 'Group' M6=Is "
         "Non-Zero [del]",
         70},
        {"both holds", 3, 0, 8 | 16, 0,
         "M0=Toggle M1=Channel F2=1 'in Playback' F4=1 [More] / _24 'Records Level' 'when held for' F7=0 'seconds' "
         "[del]",
         70},
        {"preset records channels", 3, 4, 8, 0,
         "M0=Toggle M1=Preset F2=1 [More] / _24 'Records Channels' 'when held for' F7=0 'seconds' [del]", 70},
        {"preset level", 3, 4, 8 | 1, 0,
         "M0=Toggle M1=Preset F2=1 '@' F3=0 [More] / _24 'Records Level' 'when held for' F7=0 'seconds' [del]", 70},
        {"adjust hold", 1, 0, 16, 0,
         "M0=Turn On M1=Channel F2=1 'in Playback' F4=1 [More] / _24 'Raises/Lowers Level' 'when held for' F7=0 "
         "'seconds' [del]",
         70},
        {"lines in order", 255, 0, 16 | 4 | 2, 0,
         "M0=None / _24 'Fade Time' 'of' F5=0 'seconds' [del] / _24 'Indicator' 'illuminates when' 'Channel' "
         "M6=Is Non-Zero [del] / _24 'Raises/Lowers Level' 'when held for' F7=0 'seconds' [del]",
         122},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto trigger = Trigger(c.fn, c.target, c.flags);
        for (int i = 0; i < c.rules; ++i)
            trigger->rules << "rule";
        QVRuleView view;
        view.setTrigger(trigger);
        // "F5=0" in the table stands in for the zero fade text and is replaced before comparing;
        // rows without a fade field are left as they are.
        QString fade = ZeroFade();
        EXPECT_EQ(DescribeAll(view), QString::fromUtf8(c.row).replace("F5=0", "F5=" + fade));
        // One line is 44 high and each option line adds 26, so three options give 44 + 3 x 26 =
        // 122.
        EXPECT_EQ(view.height(), c.height);
    }
}

TEST(QVRuleViewTrigger, IndicatorMenuOffersRGBOnlyForGroups)
{
    for (uint8_t target : {0, 1, 3}) {
        QVRuleView view;
        // Flag 4 is what brings up the indicator line; without it there would be no menu for
        // parameter 6 to look into.
        view.setTrigger(Trigger(1, target, 4));
        bool rgb = false;
        for (const auto &part : view.Parts())
            if (part->phraseIndex == 6 && part->type == QVRulePart::Menu)
                rgb = part->text.contains("128|Is RGB Value");
        EXPECT_EQ(rgb, target == 1);
    }
}

TEST(QVRuleViewTrigger, TargetMenuFollowsTheFunction)
{
    struct Case {
        uint8_t fn;
        bool cue, variable;
    };
    // Functions 4, 5 and 6 accept neither cues nor variables; 8 and 9 accept a variable but no
    // cue.
    const Case cases[] = {{1, true, true}, {4, false, false}, {5, false, false}, {6, false, false},
                          {8, false, true}, {9, false, true}, {2, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.fn));
        QVRuleView view;
        auto trigger = Trigger(c.fn);
        view.setTrigger(trigger);
        auto menu = view.BuildTargetMenuForTrigger(*trigger);
        // The count is asserted because the At() calls below use fixed positions.
        ASSERT_EQ(menu->Count(), 6);
        QStringList texts;
        for (const auto &item : menu->Items())
            texts << item.text + "#" + QString::number(item.tag.toLongLong());
        // Menu position and target code differ: Submaster stands fifth but has tag 2, and Cue
        // stands third with tag 3. Code that handles a choice has to use the tag, not the index.
        EXPECT_EQ(texts, (QStringList{"Channel#0", "Group#1", "Cue#3", "Preset#4", "Submaster#2", "Variable#5"}));
        EXPECT_EQ(menu->At(2).enabled, c.cue);
        EXPECT_EQ(menu->At(5).enabled, c.variable);
        EXPECT_TRUE(menu->At(0).enabled && menu->At(1).enabled && menu->At(3).enabled && menu->At(4).enabled);
    }
}

TEST(QVRuleViewTrigger, MoreMenuStates)
{
    struct Case {
        const char *name;
        uint8_t fn, target;
        int64_t flags;
        const char *states; // per option: e enabled, d disabled, then x when checked
    };
    // The states are listed in the order of the bits 1, 2, 4, 8, 16. An option that the function
    // or target cannot use is disabled and also loses its check mark, as for the cue, whose level
    // bit is set but shows a plain "d".
    const Case cases[] = {
        {"turn off", 2, 0, 0, "d e e d d"},
        {"turn off on a variable", 2, 5, 4, "d d ex d d"},
        {"level set but unusable", 1, 3, 1, "d e e e d"},
        {"turn on everything", 1, 0, 1 | 2 | 4 | 8 | 16, "ex ex ex ex ex"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVRuleView view;
        auto trigger = Trigger(c.fn, c.target, c.flags);
        auto menu = view.BuildMoreMenuForTrigger(*trigger);
        ASSERT_EQ(menu.Count(), 6);
        EXPECT_EQ(menu.At(0).text, "Additional Options:");
        EXPECT_FALSE(menu.At(0).enabled);
        QStringList states;
        // Item 0 is the disabled heading, so the options start at 1.
        for (qsizetype i = 1; i < 6; ++i)
            states << QString(menu.At(i).enabled ? "e" : "d") + (menu.At(i).checked ? "x" : "");
        EXPECT_EQ(states.join(' '), c.states);
    }
    QVRuleView view;
    // The temporary trigger is destroyed at the end of this statement, so the menu used below must
    // not refer to it.
    auto menu = view.BuildMoreMenuForTrigger(*Trigger(1));
    QStringList texts;
    for (const auto &item : menu.Items())
        texts << item.text + "#" + QString::number(item.tag.toLongLong());
    const QString e = QString::fromUtf8("\u2026");
    // Each tag is the flag bit its item switches, and the heading has 0, which is no flag.
    EXPECT_EQ(texts, (QStringList{"Additional Options:#0", "    Add Level" + e + "#1", "    Add Fade Time" + e + "#2",
                                  "    Add Indicator Settings" + e + "#4", "    Add Press/Hold to Record" + e + "#8",
                                  "    Add Press/Hold to Adjust Level" + e + "#16"}));
}

TEST(QVRuleViewTrigger, MoreMenuChoicesSwitchOptions)
{
    QVRuleView view;
    auto trigger = Trigger(1, 0, 16);
    trigger->recordHoldTime = 0;
    view.setTrigger(trigger);
    // The trigger is read back before the handler runs, so text still in the phrase is stored
    // first and the option is then switched on current values.
    auto choose = [&](qlonglong flag) {
        platform::ContextualMenu::Item item{"x", QVariant::fromValue(flag)};
        view.HandleMoreMenuForTrigger(item, *view.trigger());
    };
    choose(1);
    // Switching the level on starts it at full, whatever value was there before.
    EXPECT_EQ(trigger->value, 255);
    EXPECT_TRUE(trigger->optionFlags & 1);
    view.TriggerPhrase()->param[3] = "20";
    // "20" is stored as 20 x 2.55 = 51 by the read inside choose, before the level bit goes off.
    choose(1); // off: the value stays as typed
    EXPECT_FALSE(trigger->optionFlags & 1);
    EXPECT_EQ(trigger->value, 51);
    choose(2);
    EXPECT_EQ(trigger->fadeUpTime, 1.0f);
    EXPECT_EQ(trigger->fadeDownTime, 1.0f);
    choose(8); // record replaces adjust, with a hold time
    EXPECT_EQ(trigger->optionFlags & (8 | 16), 8);
    // The hold time was 0, so switching a hold on gives it 3 seconds; a time that is already set
    // is kept, as the 7 below shows.
    EXPECT_EQ(trigger->recordHoldTime, 3);
    trigger->recordHoldTime = 7;
    // The phrase must be filled again here. Otherwise the read inside choose would write the old
    // hold text over the 7.
    view.setTrigger(trigger);
    choose(16);
    EXPECT_EQ(trigger->optionFlags & (8 | 16), 16);
    EXPECT_EQ(trigger->recordHoldTime, 7);
    EXPECT_EQ(view.TriggerPhrase()->param[7], "7");
    int64_t flags = trigger->optionFlags;
    // 32 belongs to no option, so the choice must leave the flags alone.
    choose(32);
    EXPECT_EQ(trigger->optionFlags, flags);
}

TEST(QVRuleViewTrigger, AChosenFunctionShowsItsFieldsAtOnce)
{
    auto trigger = Trigger(255);
    QVRuleView view;
    view.setTrigger(trigger);
    QList<bool> changes;
    QObject::connect(&view, &QVRuleView::UserChanged, [&](bool relayout) { changes << relayout; });
    view.ChangeData(view.TriggerPhrase(), 0, "1", true); // "Turn On" chosen in the function menu
    EXPECT_EQ(DescribeAll(view), "M0=Turn On M1=Channel F2=1 'in Playback' F4=1 [More]");
    // Choosing a function reports exactly once, and with true, because a new function changes
    // which parts the row holds.
    EXPECT_EQ(changes, QList<bool>{true});
    // The trigger is already up to date without a call to trigger().
    EXPECT_EQ(trigger->fn, 1);
}

TEST(QVRuleViewTrigger, RowButtonsChangeTheOptions)
{
    auto trigger = Trigger(1, 0, 2 | 4 | 8);
    QVRuleView view;
    view.setTrigger(trigger);
    EXPECT_EQ(view.height(), 122);
    QStringList order;
    QObject::connect(&view, &QVRuleView::SizeChanged, [&] { order << "size"; });
    QObject::connect(&view, &QVRuleView::UserChanged, [&](bool) { order << "user"; });
    // The last argument names the parameter whose line is deleted: 6 is the indicator and clears
    // bit 4, 7 is the hold and clears bit 8.
    view.PressRowButton({}, QVRulePart::Delete, 6);
    EXPECT_EQ(trigger->optionFlags, 2 | 8);
    EXPECT_EQ(view.height(), 96);
    // The size is reported before the change, so whoever handles UserChanged already finds the new
    // height.
    EXPECT_EQ(order, (QStringList{"size", "user"}));
    view.PressRowButton({}, QVRulePart::Delete, 7);
    EXPECT_EQ(trigger->optionFlags, 2);
    view.trigger(); // reading back does not bring the cleared flags back
    EXPECT_EQ(trigger->optionFlags, 2);

    ScriptedUi::Instance().Reset();
    // The answer is a position in the menu, not a flag: after the heading, level and fade time,
    // position 3 is the indicator with bit 4.
    ScriptedUi::Instance().popupAnswers.enqueue(3); // Add Indicator Settings
    view.PressRowButton("1", QVRulePart::MoreMenu, 0);
    EXPECT_EQ(trigger->optionFlags, 2 | 4);
    EXPECT_EQ(view.height(), 96);
    view.PressRowButton("1", QVRulePart::MoreMenu, 0); // dismissed
    // Four button presses give four reports, the dismissed menu included.
    EXPECT_EQ(order.count("user"), 4);
}
