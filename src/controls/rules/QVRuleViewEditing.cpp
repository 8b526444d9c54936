// Row buttons, the defaults of a newly chosen kind, and the More menu of action rows with the
// command text of each action.
#include <QCursor>
#include <QDateTime>
#include <cmath>

#include "base/Numbers.h"
#include "base/Text.h"
#include "controls/rules/QVRuleView.h"
#include "core/TimeUtilities.h"
#include "model/TriggerResource.h"
#include "platform/Clock.h"

namespace {

// The optional parameters that an action's More menu switches on and off.
struct Optional {
    // The action kind, compared with the number at the start of the kind's text.
    int64_t id;
    // Position among the optional entries of this kind, used as the menu tag, so it must be unique
    // within one id.
    int64_t index;
    // Position in the phrase's parameter list, where 0 is the kind itself.
    qsizetype parameter;
    const char *item;
    // The value stored when the entry is switched on; switching it off stores an asterisk.
    const char *whenAdded;
};

// The parameter positions must agree with SetDefaultParameters, which puts the asterisks there,
// and with ActionCommandText, which reads them. For 914, entry 1 is parameter 3, the time.
const Optional kOptionals[] = {
    {910, 0, 2, "    In Playback\u2026", "1"}, {911, 0, 1, "    In Playback\u2026", "1"},
    {912, 0, 1, "    In Playback\u2026", "1"}, {913, 0, 1, "    Playback\u2026", "1"},
    {914, 0, 2, "    Of Playback\u2026", "1"}, {914, 1, 3, "    With Time\u2026", "1"},
    {916, 0, 2, "    In Stack\u2026", ""},     {920, 0, 3, "    In Playback\u2026", "1"},
    {920, 1, 4, "    With Time\u2026", "1"},   {921, 0, 2, "    In Playback\u2026", "1"},
    {922, 0, 3, "    In Playback\u2026", "1"}, {922, 1, 4, "    With Time\u2026", "1"},
    {923, 0, 2, "    In Playback\u2026", "1"}, {930, 0, 2, "    In Zone\u2026", ""},
    {931, 0, 2, "    In Zone\u2026", ""},      {932, 0, 2, "    In Zone\u2026", ""},
    {933, 0, 2, "    In Zone\u2026", ""},      {940, 0, 3, "    Of Station\u2026", "1"},
    {941, 0, 3, "    Of Station\u2026", "1"},
};

// Negative, so that these tags cannot be mistaken for an index in kOptionals.
constexpr int64_t kTestItem = -2;
constexpr int64_t kConvertItem = -1;

} // namespace

// Row buttons ---------------------------------------------------------------------------------

void QVRuleView::ChangeRuleList(bool actions, qsizetype position, const QVRulePhrase *inserted)
{
    // A text field or the script editor may still edit a phrase of this list; phrases move when the
    // list changes, so follow them, and let go of one that is removed.
    QList<QVRulePhrase> &list = actions ? mRule->actions : mRule->conditions;
    // Points to the member that holds the part, so the member itself can be cleared, and remembers
    // the phrase's position before the change.
    struct Holder {
        std::shared_ptr<QVRulePart> *part;
        qsizetype at;
    };
    QList<Holder> holders;
    // Positions are found by comparing addresses, which works only before the list changes, since
    // inserting or removing can move its storage. Parts whose phrase lies outside this list are
    // left alone.
    for (std::shared_ptr<QVRulePart> *part : {&mFocusPart, &mEditorPart, &trackPart}) {
        if (!*part || !(*part)->phrase)
            continue;
        for (qsizetype i = 0; i < list.size(); ++i)
            if (&list[i] == (*part)->phrase)
                holders.append({part, i});
    }
    if (inserted)
        list.insert(position, *inserted);
    else
        list.removeAt(position);
    // The parts in mParts are not corrected here and still hold the old addresses, so the caller
    // has to lay out afterwards.
    for (const Holder &holder : holders) {
        qsizetype at = holder.at;
        // An insertion at 1 moves a held phrase from 1 to 2 and leaves one at 0 in place.
        if (inserted) {
            if (at >= position)
                ++at;
        } else if (at == position) {
            (*holder.part)->phrase = nullptr;
            (*holder.part)->highlighted = false;
            *holder.part = nullptr;
            continue;
        } else if (at > position) {
            // After a removal at 1, the phrase that was at 2 is found at 1.
            --at;
        }
        (*holder.part)->phrase = &list[at];
    }
}

// The index follows the numbering of LayoutParts, and an index outside the rule returns without a
// layout or a signal. The value is used only for the More menu of an action, where it carries the
// action's kind.
void QVRuleView::PressRowButton(const QString &value, int64_t buttonType, int64_t index)
{
    // The layout has to follow each list change, because it replaces parts that point to moved
    // phrases.
    auto finish = [this] {
        LayoutParts();
        Invalidate();
        emit UserChanged(true);
    };
    if (mRule) {
        switch (buttonType) {
        case QVRulePart::And:
        case QVRulePart::Or: {
            if (index < 0 || index > mRule->conditions.size())
                return;
            QVRulePhrase added(buttonType == QVRulePart::And ? QStringLiteral("A:") : QStringLiteral("O:"));
            // The index counts from 1 and the list from 0, so the same number means directly after
            // the pressed row: index 2 inserts behind the condition at position 1. Index 0, the
            // opening phrase, inserts at the front.
            ChangeRuleList(false, index, &added);
            finish();
            return;
        }
        case QVRulePart::Then: {
            if (index >= 0 || -index > mRule->actions.size())
                return;
            QVRulePhrase added(QStringLiteral("T:"));
            // Index -1 is the action at position 0, so the new one goes to position 1, right
            // behind it.
            ChangeRuleList(true, -index, &added);
            finish();
            return;
        }
        case QVRulePart::Delete:
            // Index 2 removes the condition at position 1 and index -2 the action at position 1.
            // Index 0, the opening phrase, matches neither branch and cannot be removed.
            if (index >= 1 && index <= mRule->conditions.size()) {
                ChangeRuleList(false, index - 1, nullptr);
                // A first condition has nothing before it to be an alternative to, so an Or that
                // moves to the front becomes an And.
                if (!mRule->conditions.isEmpty() && mRule->conditions.first().type == QVRulePhrase::Or)
                    mRule->conditions.first().type = QVRulePhrase::And;
            } else if (index <= -1 && -index <= mRule->actions.size()) {
                ChangeRuleList(true, -index - 1, nullptr);
            } else {
                return;
            }
            finish();
            return;
        case QVRulePart::MoreMenu: {
            if (index >= 0 || -index > mRule->actions.size())
                return;
            // The reference stays valid only while the actions list is not changed, so the menu
            // handler must edit this phrase and not the list.
            QVRulePhrase &phrase = mRule->actions[-index - 1];
            platform::ContextualMenu menu = BuildMoreMenuForAction(value, phrase);
            if (const auto *chosen = menu.Popup(QCursor::pos())) {
                platform::ContextualMenu::Item item = *chosen;
                HandleMoreMenuForAction(item, value, phrase);
            }
            finish();
            return;
        }
        default: return;
        }
    }
    // Reached only when no rule is set.
    if (mTrigger) {
        switch (buttonType) {
        case QVRulePart::Delete:
            try {
                // Brings pending phrase edits into the trigger first, so the option bit is cleared
                // on the current object.
                std::shared_ptr<TriggerResource> stored = trigger();
                // 5, 6 and 7 stand for the optional rows counted in LayoutParts. With flags of 26,
                // index 7 clears 8 and 16 and leaves 2.
                if (index == 5)
                    stored->optionFlags &= ~int64_t(2);
                else if (index == 6)
                    stored->optionFlags &= ~int64_t(4);
                else if (index == 7)
                    stored->optionFlags &= ~int64_t(8 | 16);
            } catch (const std::exception &) {
                // A trigger phrase that cannot be read back leaves the options as they are.
            }
            finish();
            return;
        case QVRulePart::MoreMenu: {
            platform::ContextualMenu menu = BuildMoreMenuForTrigger(*mTrigger);
            if (const auto *chosen = menu.Popup(QCursor::pos())) {
                platform::ContextualMenu::Item item = *chosen;
                try {
                    // The conversion runs before the handler is entered, so if it throws the
                    // choice is not applied.
                    HandleMoreMenuForTrigger(item, *trigger());
                } catch (const std::exception &) {
                }
            }
            finish();
            return;
        }
        default: return;
        }
    }
    if (buttonType == QVRulePart::MoreMenu)
        finish();
}

// Defaults ------------------------------------------------------------------------------------

void QVRuleView::SetDefaultParameters(QStringList &params)
{
    // Runs after ChangeData has stored a new kind in parameter 0, which has to be there to choose
    // the defaults.
    if (params.isEmpty())
        return;
    int64_t id = platform::LeadingInteger(params.at(0));
    QStringList defaults;
    auto number = [](int64_t n) { return QString::number(n); };
    auto now = [] { return platform::Clock::Current().LocalNow(); };
    // Appends the hour but returns the half of the day, 1 for afternoon, so the caller can put
    // minutes and seconds between the two.
    auto hour12 = [&number](int hour24, QStringList &into) {
        int64_t hour = hour24;
        bool pm = false;
        TimeUtilities::Convert24Hto12H(hour, pm);
        into << number(hour);
        return pm ? QStringLiteral("1") : QStringLiteral("0");
    };
    // The first default becomes parameter 1, the second parameter 2, and so on.
    switch (id) {
    case 101:
    case 102:
    case 111:
    case 112:
    case 502:
    case 801:
    case 802:
    case 803:
    case 804:
    case 902:
    case 915: defaults = {QStringLiteral("1")}; break;
    case 113:
    case 114:
    case 115:
    case 531:
    case 532: defaults = {QStringLiteral("0")}; break;
    case 121:
    case 122:
    case 161:
    case 162:
    case 521:
    case 522:
    case 523:
    case 524: defaults = {QStringLiteral("1"), QStringLiteral("1")}; break;
    // At 15:42:07 the defaults are 0, 3, 42, 7 and 1: the hour in 12-hour form, then minute,
    // second and the afternoon flag.
    case 501: {
        QDateTime at = now();
        QTime time = at.time();
        defaults << QStringLiteral("0");
        QString half = hour12(time.hour(), defaults);
        defaults << number(time.minute()) << number(time.second()) << half;
        break;
    }
    case 507: {
        QDateTime at = now();
        defaults << QStringLiteral("0");
        QString half = hour12(at.time().hour(), defaults);
        defaults << half;
        break;
    }
    case 508: defaults = {QStringLiteral("0"), number(now().time().minute())}; break;
    case 509: defaults = {QStringLiteral("0"), number(now().time().second())}; break;
    case 503: {
        QDate date = now().date();
        defaults = {QStringLiteral("0"), number(date.month()), number(date.day()), number(date.year())};
        break;
    }
    case 504: defaults = {QStringLiteral("0"), number(now().date().month())}; break;
    case 505: defaults = {QStringLiteral("0"), number(now().date().day())}; break;
    case 506: defaults = {QStringLiteral("0"), number(now().date().year())}; break;
    case 541: defaults = {QStringLiteral("x"), QStringLiteral("0"), QStringLiteral("y")}; break;
    case 901: defaults = {QString()}; break;
    case 910:
    case 916:
    case 921:
    case 923:
    case 930:
    case 931:
    case 932:
    // An asterisk marks an optional parameter that is switched off. It still needs its place in
    // the list, because the More menu does not add missing entries and ActionCommandText gives no
    // text for a list that is too short.
    case 933: defaults = {QStringLiteral("1"), QStringLiteral("*")}; break;
    case 911:
    case 912:
    case 913: defaults = {QStringLiteral("*")}; break;
    case 914: defaults = {QStringLiteral("100"), QStringLiteral("*"), QStringLiteral("*")}; break;
    case 920:
    // Parameters 1 and 2 are the number and the level; 3 and 4 are the optional playback and time.
    case 922: defaults = {QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("*"), QStringLiteral("*")}; break;
    case 940:
    case 941: defaults = {QStringLiteral("1"), QStringLiteral("ON"), QStringLiteral("*")}; break;
    case 942: defaults = {QStringLiteral("<string>"), QStringLiteral("10.0.1.99")}; break;
    case 943: defaults = {QStringLiteral("<variable>"), QStringLiteral("<value>")}; break;
    // A kind without defaults keeps whatever parameters it has.
    default: return;
    }
    // Keeps only the kind. A phrase of 910, 5, 3 whose kind is changed to 914 becomes 914, 100, *,
    // *.
    params = QStringList{params.at(0)} + defaults;
}

// More menu of action rows ----------------------------------------------------------------------

platform::ContextualMenu QVRuleView::BuildMoreMenuForAction(const QString &name, const QVRulePhrase &phrase)
{
    platform::ContextualMenu menu;
    menu.Append(QStringLiteral("Additional Parameters:"), {}, false);
    int64_t id = platform::LeadingInteger(name);
    for (const Optional &optional : kOptionals) {
        if (optional.id != id)
            continue;
        // A parameter missing from the list counts as switched off, like an asterisk.
        bool present = phrase.param.value(optional.parameter, QStringLiteral("*")) != QLatin1String("*");
        menu.Append(QString::fromUtf8(optional.item), QVariant::fromValue<qlonglong>(optional.index), true, present);
    }
    // Only the header is there, so the kind has no optional parameters. This has to be tested
    // before the separator is added.
    if (menu.Count() == 1)
        menu.Append(QStringLiteral("    (none)"), {}, false);
    menu.AppendSeparator();
    // The empty script only asks whether a test is possible, and the answer decides whether the
    // entry is enabled.
    menu.Append(QStringLiteral("Test this Action"), QVariant::fromValue<qlonglong>(kTestItem),
                TestScriptHandler(this, QString()));
    // Kind 901 already is a script, so there is nothing to convert.
    menu.Append(QStringLiteral("Convert to Kelscript"), QVariant::fromValue<qlonglong>(kConvertItem), id != 901);
    return menu;
}

void QVRuleView::HandleMoreMenuForAction(const platform::ContextualMenu::Item &item, const QString &name,
                                         QVRulePhrase &phrase)
{
    // The header, the placeholder and the separator carry no tag and do nothing.
    if (!item.tag.isValid())
        return;
    int64_t index = item.tag.toLongLong();
    if (index == kTestItem || index == kConvertItem) {
        std::optional<QString> command = ActionCommandText(phrase);
        if (!command)
            return;
        if (index == kTestItem) {
            if (TestScript)
                TestScript(*command);
        } else {
            // The phrase turns into a script action with the command as its only parameter: 910,
            // 5, * becomes 901 with Cue 5 Go.
            phrase.param = {QStringLiteral("901"), *command};
        }
        return;
    }
    int64_t id = platform::LeadingInteger(name);
    for (const Optional &optional : kOptionals) {
        if (optional.id != id || optional.index != index)
            continue;
        // A list too short for this parameter is left unchanged instead of being padded.
        if (optional.parameter >= phrase.param.size())
            return;
        QString &parameter = phrase.param[optional.parameter];
        // Works as a switch: an asterisk becomes the starting value, and any other value becomes
        // an asterisk, so what the user had entered is lost.
        parameter = parameter == QLatin1String("*") ? QString::fromLatin1(optional.whenAdded) : QStringLiteral("*");
        return;
    }
}

std::optional<QString> QVRuleView::ActionCommandText(const QVRulePhrase &phrase)
{
    // Throwing on a missing parameter abandons the whole command, so no partial text can be tested
    // or stored.
    auto p = [&phrase](qsizetype k) -> QString {
        if (k >= phrase.param.size())
            throw QVRulePart::MissingParameter();
        return phrase.param.at(k);
    };
    auto set = [&p](qsizetype k) { return p(k) != QLatin1String("*"); };
    const QString q = QStringLiteral("\"");
    // Gives the word, the value and a trailing space, or nothing when switched off, so the pieces
    // can be joined without further checks.
    auto playback = [&](qsizetype k) -> QString { return set(k) ? QStringLiteral("Playback ") + p(k) + QLatin1Char(' ') : QString(); };
    auto zone = [&](qsizetype k) -> QString { return set(k) ? QStringLiteral("Zone ") + q + p(k) + q + QLatin1Char(' ') : QString(); };
    // The words on, off and fl are written in capitals; anything else is taken as a level. The
    // result starts with a space because it follows a number.
    auto state = [&](qsizetype k) -> QString {
        QString word = p(k);
        for (const char *known : {"on", "off", "fl"})
            if (platform::SameText(word, QLatin1String(known)))
                return QLatin1Char(' ') + word.toUpper();
        return QStringLiteral(" At ") + word;
    };
    try {
        switch (platform::LeadingInteger(phrase.param.value(0))) {
        case 901: return p(1);
        case 902: return QStringLiteral("Macro ") + p(1);
        case 910: return playback(2) + QStringLiteral("Cue ") + p(1) + QStringLiteral(" Go");
        case 911: return playback(1) + QStringLiteral("Go");
        case 912: return playback(1) + QStringLiteral("Back");
        case 913: return playback(1) + QStringLiteral("Clear");
        case 914:
            // The playback and time come before the level: 914, 80, 2, 3 gives Playback 2 Time 3
            // At 80.
            return playback(2) + (set(3) ? QStringLiteral("Time ") + p(3) + QLatin1Char(' ') : QString())
                + QStringLiteral("At ") + p(1);
        // Here the playback is the subject of the command and not an option, so it is written
        // without the asterisk test.
        case 915: return QStringLiteral("Playback ") + p(1);
        case 916:
            return QStringLiteral("Update Cue ")
                + (set(2) ? QStringLiteral("Stack ") + q + p(2) + q + QLatin1Char(' ') : QString()) + p(1);
        case 920:
        case 922:
            // The two kinds differ only in the word: 922, 4, 50, *, 2 gives Group 4 Time 2 At 50.
            return playback(3) + (platform::LeadingInteger(p(0)) == 920 ? QStringLiteral("Channel ") : QStringLiteral("Group ")) + p(1)
                + QLatin1Char(' ') + (set(4) ? QStringLiteral("Time ") + p(4) + QLatin1Char(' ') : QString())
                + QStringLiteral("At ") + p(2);
        case 921: return playback(2) + QStringLiteral("Channel ") + p(1) + QStringLiteral(" Release");
        case 923: return playback(2) + QStringLiteral("Group ") + p(1) + QStringLiteral(" Release");
        case 930: return zone(2) + QStringLiteral("Preset ") + p(1) + QStringLiteral(" On");
        case 931: return zone(2) + QStringLiteral("Preset ") + p(1) + QStringLiteral(" Off");
        case 932: return zone(2) + QStringLiteral("Preset ") + p(1) + QStringLiteral(" Toggle On");
        // The zone stands between the verb and the number here, not in front of the command.
        case 933: return QStringLiteral("Update Preset ") + zone(2) + p(1);
        case 940:
        case 941:
            // 941, 3, 50, 2 gives Station 2 Output 3 At 50, and 940, 3, on, * gives Indicator 3
            // ON.
            return (set(3) ? QStringLiteral("Station ") + p(3) + QLatin1Char(' ') : QString())
                + (platform::LeadingInteger(p(0)) == 940 ? QStringLiteral("Indicator ") : QStringLiteral("Output ")) + p(1) + state(2);
        // Parameter 2 is written before parameter 1, the reverse of their order in the phrase.
        case 942: return QStringLiteral("Write ") + q + p(2) + q + QLatin1Char(' ') + q + p(1) + q;
        case 943: return q + p(1) + q + QStringLiteral(" = ") + q + p(2) + q;
        // Without a text, both testing and converting leave the phrase as it is.
        default: return std::nullopt;
        }
    } catch (const QVRulePart::MissingParameter &) {
        // Rows with too few parameters end in an error marker and never offer this menu.
        return std::nullopt;
    }
}
