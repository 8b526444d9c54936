/*
 * Checks the text form of rules, from single phrases up to whole rules. A rule's text has three
 * sections parted by GS: one whenever phrase, the conditions and the actions. RS parts the phrases
 * within a section and US the parameters within a phrase, so QVRule splits the text and
 * QVRulePhrase handles the pieces. Bad text raises a RuntimeException, which ErrorOf turns into a
 * string to compare. Replacing a rule's text either succeeds as a whole or leaves the rule
 * unchanged.
 */
#include <gtest/gtest.h>

#include "base/RuntimeException.h"
#include "model/QVRule.h"

namespace {

// The ASCII group, record and unit separators, from the outermost level to the innermost. Being
// control characters, they do not clash with printable parameters such as "GO 1".
const QString GS(QChar(29));
const QString RS(QChar(30));
const QString US(QChar(31));

// Returns the message of the exception that parse throws, or a fixed text when it throws nothing,
// so a missing error shows up as an ordinary mismatch. Exceptions of other types pass through and
// fail the test.
QString ErrorOf(const std::function<void()> &parse)
{
    try {
        parse();
    } catch (const platform::RuntimeException &e) {
        EXPECT_EQ(e.ErrorNumber, -1);
        return e.Message;
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(QVRulePhrase, ReadsAndWritesItsText)
{
    QVRulePhrase then("T:");
    EXPECT_EQ(then.type, QVRulePhrase::Then);
    // Nothing after the colon still means one empty parameter, not an empty list.
    EXPECT_EQ(then.param, QStringList{""});
    EXPECT_EQ(then.StringValue(), "T:");

    QVRulePhrase lower("t:5");
    EXPECT_EQ(lower.type, QVRulePhrase::Then);
    EXPECT_EQ(lower.param, QStringList{"5"});
    EXPECT_EQ(lower.StringValue(), "T:5");

    // Trailing separators count: two of them after the 1 make three parameters, and writing must
    // put both back.
    QVRulePhrase empties("A:1" + US + US);
    EXPECT_EQ(empties.param, (QStringList{"1", "", ""}));
    EXPECT_EQ(empties.StringValue(), "A:1" + US + US);

    const struct {
        const char *text;
        QVRulePhrase::PhraseType type;
    } letters[] = {{"W:1", QVRulePhrase::Whenever}, {"a:1", QVRulePhrase::And},  {"O:1", QVRulePhrase::Or},
                   {"s:111", QVRulePhrase::Set},   {"v:801", QVRulePhrase::To}, {"*:255", QVRulePhrase::QuickTrigger}};
    for (const auto &c : letters) {
        QVRulePhrase phrase(c.text);
        EXPECT_EQ(phrase.type, c.type) << c.text;
        // Lower-case letters are accepted but written in upper case. The parameters here are
        // digits, so toUpper() changes the phrase letter only.
        EXPECT_EQ(phrase.StringValue(), QString(c.text).toUpper()) << c.text;
    }
}

TEST(QVRulePhrase, RefusesTextsThatAreNotPhrases)
{
    // The letter is checked before the colon, so an empty text is reported as an unknown type with
    // no letter, while a lone W gets as far as the colon error.
    EXPECT_EQ(ErrorOf([] { QVRulePhrase("X:1"); }), "Unknown RulePhrase Type X");
    EXPECT_EQ(ErrorOf([] { QVRulePhrase(""); }), "Unknown RulePhrase Type ");
    EXPECT_EQ(ErrorOf([] { QVRulePhrase("W"); }), "Expected colon in char(2)");
    EXPECT_EQ(ErrorOf([] { QVRulePhrase("W1"); }), "Expected colon in char(2)");
    // Letters outside basic Latin that fold to one of the phrase letters are not phrase letters.
    EXPECT_EQ(ErrorOf([] { QVRulePhrase(QString::fromUtf8("\u017F:1")); }),
              QString::fromUtf8("Unknown RulePhrase Type \u017F"));
}

TEST(QVRulePhrase, TriggerSentences)
{
    // The first parameter selects the subject. For 121 and 122 the second is a number and the
    // third the state, whereas 111 to 115 have no number and take the state second. An unknown
    // state leaves a question mark after the subject, and 0.5 is not rounded to a known one; an
    // unknown subject leaves only the question mark.
    const struct {
        QStringList params;
        const char *sentence;
    } cases[] = {
        {{"121", "5", "2"}, "Whenever Button 5 Is Held"},
        {{"101", "1"}, "Whenever The System Has Powered On"},
        {{"101", "7"}, "Whenever The System ?"},
        {{"101", "0.5"}, "Whenever The System ?"},
        {{"102", "0"}, "Whenever The Show Will Be Unloaded"},
        {{"111", "1"}, "Whenever This Button Is Pressed"},
        {{"112", "2"}, "Whenever This Contact Is Held"},
        {{"113", "0"}, "Whenever This Cue Is Executed"},
        {{"114", "1"}, "Whenever This DMX Trigger Exits Range"},
        {{"115", "3"}, "Whenever This Page Cancels Authentication"},
        {{"122", "3", "1"}, "Whenever Contact 3 Is Closed"},
        {{"161", "2", "1"}, "Whenever Universe 2 Begins Receiving Data"},
        {{"162", "1", "0"}, "Whenever Port 1 Stops Receiving DMX"},
        {{""}, "Whenever ?"},
        {{"901", "1"}, "Whenever ?"},
        {{"121"}, "Whenever Button  Is Released"}, // a damaged phrase reads its missing parameters as empty
    };
    for (const auto &c : cases) {
        // Parsing only sets the type here. The parameters are then replaced directly, so Text()
        // has to work from the current list and not from the parsed text.
        QVRulePhrase phrase("W:");
        phrase.param = c.params;
        EXPECT_EQ(phrase.Text(), c.sentence) << c.params.join(',').toStdString();
    }
}

TEST(QVRule, ReadsAndWritesTheThreeSections)
{
    QString fresh = "W:" + GS + GS + "T:";
    QVRule rule(fresh);
    EXPECT_EQ(rule.whenever.type, QVRulePhrase::Whenever);
    EXPECT_EQ(rule.whenever.param, QStringList{""});
    // An empty middle section means no conditions. It is not parsed as one empty phrase, which
    // would be refused.
    EXPECT_TRUE(rule.conditions.isEmpty());
    ASSERT_EQ(rule.actions.size(), 1);
    EXPECT_EQ(rule.actions[0].type, QVRulePhrase::Then);
    EXPECT_EQ(rule.StringValue(), fresh);

    QString held = "W:121" + US + "5" + US + "2" + GS + GS + "T:";
    EXPECT_EQ(QVRule(held).StringValue(), held);

    QString full = "W:101" + US + "1" + GS + "A:501" + US + "1" + RS + "o:502" + GS + "T:901" + US + "GO 1" + RS
        + "T:902" + RS + "t:913";
    QVRule many(full);
    ASSERT_EQ(many.conditions.size(), 2);
    ASSERT_EQ(many.actions.size(), 3);
    EXPECT_EQ(many.conditions[1].type, QVRulePhrase::Or);
    EXPECT_EQ(many.actions[2].param, QStringList{"913"});
    // Only the two lower-case phrase letters differ after writing; order, separators and
    // parameters stay as they were.
    EXPECT_EQ(many.StringValue(), QString(full).replace("o:", "O:").replace("t:913", "T:913"));
    // The sentence covers the whenever phrase alone, although this rule also has conditions and
    // actions.
    EXPECT_EQ(many.Text(), "Whenever The System Has Powered On");

    // The sections take any phrase; a Then among the conditions stays there.
    QVRule odd("W:101" + GS + "T:5" + GS);
    ASSERT_EQ(odd.conditions.size(), 1);
    EXPECT_EQ(odd.conditions[0].type, QVRulePhrase::Then);
    EXPECT_TRUE(odd.actions.isEmpty());
}

TEST(QVRule, RefusesDamagedTexts)
{
    const QString sections = "QVRule Strings Must Have Exactly 3 Sections";
    // These three texts have one, two and four sections.
    EXPECT_EQ(ErrorOf([] { QVRule(""); }), sections);
    EXPECT_EQ(ErrorOf([] { QVRule("W:" + GS + "T:"); }), sections);
    EXPECT_EQ(ErrorOf([] { QVRule("W:" + GS + GS + GS + "T:"); }), sections);
    // The section count is right here, but the whenever section may not be empty, unlike the other
    // two.
    EXPECT_EQ(ErrorOf([] { QVRule(GS + GS); }), "Unknown RulePhrase Type ");
    // Once a section contains an RS, the text on both sides must be a phrase, so a leading or
    // trailing separator is refused.
    EXPECT_EQ(ErrorOf([] { QVRule("W:" + GS + RS + "A:1" + GS); }), "Unknown RulePhrase Type ");
    EXPECT_EQ(ErrorOf([] { QVRule("W:" + GS + "A:1" + RS + GS); }), "Unknown RulePhrase Type ");
    EXPECT_EQ(ErrorOf([] { QVRule("W:" + GS + GS + "T1"); }), "Expected colon in char(2)");
}

// Setting a rule's text replaces all it held: the rule reads back exactly the text it was given.
TEST(QVRule, SettingTheTextReplacesEveryPhrase)
{
    const QString full = "W:101" + GS + "A:501" + RS + "O:502" + GS + "T:901" + RS + "T:902";
    const QString one = "W:121" + GS + "A:7" + GS + "T:3";
    const QString none = "W:101" + GS + GS;
    struct Case {
        QString before, after;
        qsizetype conditions, actions;
    };
    // The cases shrink, clear, grow and repeat the lists. If new phrases were appended to the old
    // ones, going from full to one would leave 2 + 1 = 3 conditions instead of 1.
    const Case cases[] = {
        {full, one, 1, 1},
        {full, none, 0, 0},
        {one, full, 2, 2},
        {full, full, 2, 2},
    };
    for (const Case &c : cases) {
        QVRule rule(c.before);
        rule.setStringValue(c.after);
        EXPECT_EQ(rule.conditions.size(), c.conditions) << c.after.toStdString();
        EXPECT_EQ(rule.actions.size(), c.actions) << c.after.toStdString();
        EXPECT_EQ(rule.StringValue(), c.after);
    }
}

TEST(QVRule, RefusedTextLeavesTheRuleAsItWas)
{
    const QString full = "W:101" + GS + "A:501" + GS + "T:901";
    QVRule rule(full);
    // The first condition, A:1, is good and the error comes only after it, so nothing may be
    // stored in the rule until the whole text has been parsed.
    EXPECT_NE(ErrorOf([&] { rule.setStringValue("W:" + GS + "A:1" + RS + GS); }), "(no error)");
    EXPECT_EQ(rule.StringValue(), full);
}

TEST(QVRule, ANewTextReplacesThePhrasesAndABadOneKeepsThem)
{
    QVRule rule("W:101" + GS + "A:501" + RS + "O:502" + GS + "T:901");
    const QString replacement = "W:121" + US + "5" + GS + GS + "T:902" + RS + "T:903";
    rule.setStringValue(replacement);
    EXPECT_TRUE(rule.conditions.isEmpty());
    ASSERT_EQ(rule.actions.size(), 2);
    EXPECT_EQ(rule.actions[0].param, QStringList{"902"});
    EXPECT_EQ(rule.StringValue(), replacement);

    // W:1 parses before X:1 fails, so this also catches a whenever phrase that is replaced too
    // early.
    EXPECT_EQ(ErrorOf([&] { rule.setStringValue("W:1" + GS + "X:1" + GS); }), "Unknown RulePhrase Type X");
    EXPECT_EQ(rule.StringValue(), replacement);
}
