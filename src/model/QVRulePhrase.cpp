/*
 * Parses one phrase into a role and its parameters, writes it back, and words it as a trigger
 * sentence. Text() looks up the first parameter in a fixed table and uses a later one as an index
 * into that row's states; the phrase's type is not consulted.
 */
#include "model/QVRulePhrase.h"

#include <cmath>

#include "base/Numbers.h"
#include "base/RuntimeException.h"

namespace {

// The position of a letter is its PhraseType value, so both lists must keep the same order: T at
// index 3 is Then, V at index 5 is To.
constexpr char kLetters[] = {'W', 'A', 'O', 'T', 'S', 'V', '*'};

struct TriggerSentence {
    int id;
    const char *start;
    bool namesObject; // the second parameter is a number written into the sentence
    // Indexed by the state parameter, so the order matters: for a button 0 is released, 1 pressed,
    // 2 held.
    QStringList states;
};

const QList<TriggerSentence> &Sentences()
{
    static const QList<TriggerSentence> sentences = {
        {101, "Whenever The System ", false, {"Is Powering Off", "Has Powered On"}},
        {102, "Whenever The Show ", false, {"Will Be Unloaded", "Was Loaded"}},
        {111, "Whenever This Button ", false, {"Is Released", "Is Pressed", "Is Held"}},
        {112, "Whenever This Contact ", false, {"Is Opened", "Is Closed", "Is Held"}},
        {113, "Whenever This Cue ", false, {"Is Executed"}},
        {114, "Whenever This DMX Trigger ", false, {"Enters Range", "Exits Range"}},
        {115, "Whenever This Page ", false, {"Is Opened", "Is Closed", "Is Idle", "Cancels Authentication"}},
        {121, "Whenever Button ", true, {"Is Released", "Is Pressed", "Is Held"}},
        {122, "Whenever Contact ", true, {"Is Opened", "Is Closed", "Is Held"}},
        {161, "Whenever Universe ", true, {"Stops Receiving Data", "Begins Receiving Data"}},
        {162, "Whenever Port ", true, {"Stops Receiving DMX", "Begins Receiving DMX"}},
    };
    return sentences;
}

} // namespace

QVRulePhrase::QVRulePhrase(const QString &text)
{
    setStringValue(text);
}

void QVRulePhrase::setStringValue(const QString &text)
{
    // Only the basic Latin letters fold: a letter such as the long s must not pass for an S.
    char16_t first = text.isEmpty() ? 0 : text.at(0).unicode();
    if (first >= u'a' && first <= u'z')
        first = char16_t(first - (u'a' - u'A'));
    int found = -1;
    for (int i = 0; i < int(std::size(kLetters)); ++i)
        if (first == char16_t(kLetters[i])) {
            found = i;
            break;
        }
    if (found < 0)
        throw platform::RuntimeException(-1, QStringLiteral("Unknown RulePhrase Type ") + text.left(1));
    if (text.size() < 2 || text.at(1) != QLatin1Char(':'))
        throw platform::RuntimeException(-1, QStringLiteral("Expected colon in char(2)"));
    // Both checks have passed by now, so a rejected text leaves type and param unchanged.
    type = PhraseType(found);
    // Empty parts are kept because parameters are known by position. A bare W: gives one empty
    // parameter and is written back as W: again.
    param = text.mid(2).split(kUnitSeparator, Qt::KeepEmptyParts);
}

QString QVRulePhrase::StringValue() const
{
    return QChar(QLatin1Char(kLetters[type])) + QStringLiteral(":") + param.join(kUnitSeparator);
}

QString QVRulePhrase::Text() const
{
    // A damaged or foreign phrase may lack parameters; missing ones read as empty.
    auto paramAt = [this](qsizetype i) { return i < param.size() ? param.at(i) : QString(); };
    double id = platform::LeadingNumber(paramAt(0));
    for (const TriggerSentence &sentence : Sentences()) {
        if (id != sentence.id)
            continue;
        QString text = QString::fromLatin1(sentence.start);
        qsizetype stateIndex = 1;
        if (sentence.namesObject) {
            text += paramAt(1) + QLatin1Char(' ');
            // The object's number took position 1, which moves the state to 2: parameters 121, 5,
            // 1 read as Whenever Button 5 Is Pressed.
            stateIndex = 2;
        }
        double state = platform::LeadingNumber(paramAt(stateIndex));
        // The range and whole-number tests guard the index below: for a button, 3, -1 and 1.5 all
        // end in a question mark.
        bool known = state >= 0 && state < sentence.states.size() && state == std::floor(state);
        return text + (known ? sentence.states.at(qsizetype(state)) : QStringLiteral("?"));
    }
    return QStringLiteral("Whenever ?");
}
