// The rows of a rule's phrases: label, kind menu or fixed name, the parts of each phrase id, and
// the row buttons.
#include <cmath>
#include <stdexcept>

#include "base/Numbers.h"
#include "base/Text.h"
#include "controls/rules/QVRuleView.h"
#include "controls/rules/StackAndZoneLists.h"

namespace {

// In these menu texts a line holds a value, a bar and the label shown, and a line of "-" separates
// groups. The values in the four kind menus go into parameter 0 and are the ids that
// AddPhraseParts switches on, so a new entry needs a matching case there to get its parts.
const QString kWheneverMenu = QStringLiteral(
    "101|The System\n102|The Show\n-\n121|Button\n122|Contact\n-\n161|DMX Universe\n162|DMX Port");
const QString kConditionMenu = QStringLiteral(
    "501|The Time\n507|The Hour\n508|The Minute\n509|The Second\n-\n503|The Date\n504|The Month\n505|The Day\n"
    "506|The Year\n-\n502|The Sun Brightness\n-\n521|Button\n522|Contact\n523|Indicator\n524|Output\n-\n541|Variable");
const QString kActionMenu = QStringLiteral(
    "901|Perform Script\n902|Perform Macro\n-\n910|Execute Cue\n911|Next Cue\n916|Update Cue\n915|Select Playback\n"
    "913|Clear Playback\n914|Set Submaster\n-\n920|Set Channel\n922|Set Group\n921|Release Channel\n"
    "923|Release Group\n-\n930|Activate Preset\n932|Toggle Preset\n931|Deactivate Preset\n933|Update Preset\n-\n"
    "940|Set Indicator\n941|Set Output\n943|Set Variable\n942|Send String");
const QString kStateMenu = QStringLiteral("801|The State of Cue\n802|The State of Preset\n803|The State of Channel");

const QString kComparisonMenu =
    QStringLiteral("0|Is\n1|Is Not\n-\n2|Is After\n3|Is or After\n4|Is Before\n5|Is or Before");
const QString kAmPmMenu = QStringLiteral("0|AM\n1|PM");
const QString kSunMenu = QStringLiteral("1|Is Night\n5|Is Daylight");
const QString kMonthMenu = QStringLiteral("1|January\n2|February\n3|March\n4|April\n5|May\n6|June\n7|July\n8|August\n"
                                          "9|September\n10|October\n11|November\n12|December");
// In both state menus 2 means held, the value for which AddTimeParameter adds a seconds field;
// renumbering it would lose that field.
const QString kButtonStateMenu = QStringLiteral("1|Is Pressed\n2|Is Held\n0|Is Released");
const QString kContactStateMenu = QStringLiteral("1|Is Closed\n0|Is Opened\n2|Is Held");
const QString kOnOffMenu = QStringLiteral("1|Is On\n0|Is Off");
const QString kHeldMenu = QStringLiteral("0|Was Not Held\n1|Was Held");
// Values 0 to 5 run in the same order as in kComparisonMenu, so 3 is "Is or After" there and >=
// here.
const QString kOperatorMenu = QStringLiteral("0|=\n1|<>\n-\n2|>\n3|>=\n4|<\n5|<=");
const QString kDataMenu = QStringLiteral("1|Begins Receiving Data\n0|Stops Receiving Data");

// Throws for an index outside the list, so a phrase that is too short stops the layout instead of
// showing a blank part. The reference points into phrase.param and must not be held across a
// resize such as the one in AddTimeParameter.
const QString &Param(const QVRulePhrase &phrase, qsizetype k)
{
    if (k < 0 || k >= phrase.param.size())
        throw QVRulePart::MissingParameter();
    return phrase.param.at(k);
}

// An optional action parameter is absent exactly when it holds "*".
bool IsSet(const QVRulePhrase &phrase, qsizetype k)
{
    // A parameter past the end is not treated as absent: Param throws, so an optional parameter
    // needs its "*" in the list.
    return Param(phrase, k) != QLatin1String("*");
}

QString RowLabel(QVRulePhrase::PhraseType type)
{
    switch (type) {
    case QVRulePhrase::Whenever: return QStringLiteral("WHENEVER");
    case QVRulePhrase::And: return QStringLiteral("    AND");
    case QVRulePhrase::Or: return QStringLiteral("        OR");
    case QVRulePhrase::Then: return QStringLiteral("THEN");
    case QVRulePhrase::Set: return QStringLiteral("SET");
    case QVRulePhrase::To: return QStringLiteral("    TO");
    default: return {};
    }
}

} // namespace

// Lays out one row from left to right: label, kind, the parts from AddPhraseParts, then the
// buttons. The index decides which buttons fit: a negative one marks an action row, 0 the first
// row and higher ones the rows after it. Index 0 gives And only, index 2 gives Delete, And and Or,
// and a Then phrase at index -1 in a rule with two actions gives More, Delete and Then.
void QVRuleView::AddPartsForPhrase(QVRulePhrase *phrase, int64_t index, QVRule *rule)
{
    try {
        if (!phrase)
            throw std::invalid_argument("no phrase");
        AddPart(QVRulePart::MakeStaticText(this, RowLabel(phrase->type), QVRulePart::kBold, true));

        // Kind position.
        int64_t id = platform::LeadingInteger(Param(*phrase, 0));
        // An id with a fixed name is shown as plain text, so its kind cannot be changed from the
        // row; an empty name means that the kind is picked from a menu.
        QString name = StaticObjectName(id);
        if (!name.isEmpty()) {
            if (phrase->type == QVRulePhrase::Set)
                name += QStringLiteral("'s");
            AddPart(QVRulePart::MakeStaticText(this, name, QVRulePart::kBold | QVRulePart::kUnderline, false));
        } else {
            QString menuText;
            switch (phrase->type) {
            case QVRulePhrase::Whenever: menuText = kWheneverMenu; break;
            case QVRulePhrase::And:
            case QVRulePhrase::Or: {
                if (!rule)
                    throw std::invalid_argument("condition without its rule");
                int64_t whenever = platform::LeadingInteger(Param(rule->whenever, 0));
                menuText = kConditionMenu;
                // A Whenever id of 111 puts 531 at the top of the condition menu and 112 puts 532
                // there; under other triggers neither entry is offered.
                if (whenever == 111)
                    menuText = QStringLiteral("531|This Button\n-\n") + kConditionMenu;
                else if (whenever == 112)
                    menuText = QStringLiteral("532|This Contact\n-\n") + kConditionMenu;
                break;
            }
            case QVRulePhrase::Then: menuText = kActionMenu; break;
            case QVRulePhrase::To: menuText = kStateMenu; break;
            default: break;
            }
            AddPart(QVRulePart::MakeMenu(this, phrase, 0, menuText, 0));
        }

        AddPhraseParts(*phrase, id, index, rule);

        // Common tail.
        if (phrase->type == QVRulePhrase::Set || phrase->type == QVRulePhrase::To)
            return;
        if (phrase->type == QVRulePhrase::Then)
            AddPart(QVRulePart::MakeRowButton(this, index, QVRulePart::MoreMenu, Param(*phrase, 0)));
        bool deletable = index > 0;
        if (index < 0) {
            if (!mRule)
                throw std::invalid_argument("action row without the view's rule");
            // The last remaining action cannot be deleted: with one action, 1 - 1 > 0 is false.
            // The size is signed, so an empty list gives -1 and no button either.
            deletable = mRule->actions.size() - 1 > 0;
        }
        if (deletable)
            AddPart(QVRulePart::MakeRowButton(this, index, QVRulePart::Delete, {}));
        if (index >= 0)
            AddPart(QVRulePart::MakeRowButton(this, index, QVRulePart::And, {}));
        if (index > 0)
            AddPart(QVRulePart::MakeRowButton(this, index, QVRulePart::Or, {}));
        if (index < 0)
            AddPart(QVRulePart::MakeRowButton(this, index, QVRulePart::Then, {}));
    } catch (const std::exception &) {
        // Parts added before the exception stay in the row, so the error text follows whatever
        // could still be laid out, and the caller can go on with other rows.
        AddPart(QVRulePart::MakeStaticText(this, QStringLiteral("*ERROR*"),
                                           QVRulePart::kBold | QVRulePart::kDarkRed, false));
    }
}

// Layout also edits the phrase here: the seconds parameter sits right after the state and exists
// only while the state is 2. For {"111", "2"} the state index is 1, so the list grows to three
// entries and entry 2 becomes "3"; once the state is "1", the next layout cuts the list back to
// two.
void QVRuleView::AddTimeParameter(QVRulePhrase &phrase, qsizetype state, const QString &byDefault)
{
    qsizetype time = state + 1;
    if (platform::LeadingNumber(Param(phrase, state)) == 2) {
        AddPart(QVRulePart::MakeStaticText(this, QStringLiteral("for"), 0, false));
        if (phrase.param.size() <= time) {
            phrase.param.resize(time + 1);
            phrase.param[time] = byDefault;
        }
        AddPart(QVRulePart::MakeTextField(this, &phrase, time));
        AddPart(QVRulePart::MakeStaticText(this, QStringLiteral("seconds"), 0, false));
    } else if (phrase.param.size() > time) {
        // Cutting at the time index removes everything after it too, so the time has to be the
        // phrase's last parameter.
        phrase.param.resize(time);
    }
}

// Parameter 0 holds the kind, which the caller has already shown, so the parts here start at
// parameter 1. An id without a case adds nothing. The phrase is not const because AddTimeParameter
// may resize its list.
void QVRuleView::AddPhraseParts(QVRulePhrase &phrase, int64_t id, int64_t, QVRule *)
{
    auto text = [this](const QString &words) { AddPart(QVRulePart::MakeStaticText(this, words, 0, false)); };
    // Fields and menus get the phrase's address and a parameter index, so the phrase object must
    // stay in place while its parts are in use.
    auto field = [this, &phrase](qsizetype k) { AddPart(QVRulePart::MakeTextField(this, &phrase, k)); };
    auto menu = [this, &phrase](qsizetype k, const QString &menuText, int64_t variation = 0) {
        AddPart(QVRulePart::MakeMenu(this, &phrase, k, menuText, variation));
    };

    switch (id) {
    // Whenever phrases.
    case 101: menu(1, QStringLiteral("1|Has Powered On\n0|Is Powering Off")); break;
    case 102: menu(1, QStringLiteral("1|Has Loaded\n0|Will Be Unloaded")); break;
    case 111:
    case 112:
        // These ids occur both as a trigger and as the subject of a Set row, and the phrase type
        // decides what parameter 1 means: a state in the first case, the indicator in the second.
        if (phrase.type == QVRulePhrase::Whenever) {
            menu(1, id == 111 ? kButtonStateMenu : kContactStateMenu);
            AddTimeParameter(phrase, 1, QStringLiteral("3"));
        } else if (phrase.type == QVRulePhrase::Set) {
            menu(1, QStringLiteral("0|Indicator"));
        }
        break;
    case 113: menu(1, cueIdiom ? QStringLiteral("0|Is Executed") : QStringLiteral("0|Is Activated")); break;
    case 114: menu(1, QStringLiteral("0|Enters Range\n1|Exits Range")); break;
    case 115:
        menu(1, QStringLiteral("0|Is Opened\n1|Is Closed\n2|Is Idle\n3|Cancels Authentication"));
        AddTimeParameter(phrase, 1, QStringLiteral("15"));
        break;
    case 121:
        field(1);
        menu(2, kButtonStateMenu);
        AddTimeParameter(phrase, 2, QStringLiteral("3"));
        break;
    case 122:
        field(1);
        menu(2, kContactStateMenu);
        break;
    case 161:
    case 162:
        field(1);
        menu(2, kDataMenu);
        break;

    // Conditions.
    case 501:
        menu(1, kComparisonMenu);
        field(2);
        text(QStringLiteral(":"));
        field(3);
        text(QStringLiteral(":"));
        field(4);
        menu(5, kAmPmMenu);
        break;
    case 507:
        menu(1, kComparisonMenu);
        field(2);
        menu(3, kAmPmMenu);
        break;
    case 508:
    case 509:
    case 505:
    case 506:
        menu(1, kComparisonMenu);
        field(2);
        break;
    case 503:
        menu(1, kComparisonMenu);
        menu(2, kMonthMenu);
        field(3);
        text(QStringLiteral(","));
        field(4);
        break;
    case 504:
        menu(1, kComparisonMenu);
        menu(2, kMonthMenu);
        break;
    case 502: menu(1, kSunMenu); break;
    case 521:
        field(1);
        menu(2, kButtonStateMenu);
        break;
    case 522:
        field(1);
        menu(2, kContactStateMenu);
        break;
    case 523:
    case 524:
        field(1);
        menu(2, kOnOffMenu);
        break;
    case 541:
        field(1);
        menu(2, kOperatorMenu);
        field(3);
        break;
    case 531:
    case 532: menu(1, kHeldMenu); break;
    case 801:
    case 802:
    case 803:
    case 804: field(1); break;

    // Scripts, macros, cues and playbacks.
    case 901: {
        auto button = QVRulePart::MakeScriptButton(this, &phrase, 1);
        button->TestScript = [this](const QString &script) { return TestScriptHandler(nullptr, script); };
        AddPart(button);
        break;
    }
    case 902:
    case 915: field(1); break;
    case 910:
        field(1);
        // With {"910", "12", "*"} the row ends after the cue; with "2" in place of "*" it goes on
        // with "in playback" and a second field.
        if (IsSet(phrase, 2)) {
            text(QStringLiteral("in playback"));
            field(2);
        }
        break;
    case 911:
    case 912:
        if (IsSet(phrase, 1)) {
            text(QStringLiteral("in playback"));
            field(1);
        }
        break;
    case 913:
        if (IsSet(phrase, 1))
            field(1);
        break;
    case 914:
        // The reading order differs from the storage order: {"914", "50", "2", "5"} reads "of
        // playback 2 to 50 with time 5", although the level is parameter 1.
        if (IsSet(phrase, 2)) {
            text(QStringLiteral("of playback"));
            field(2);
        }
        text(QStringLiteral("to"));
        field(1);
        if (IsSet(phrase, 3)) {
            text(QStringLiteral("with time"));
            field(3);
        }
        break;
    case 916:
    case 930:
    case 931:
    case 932:
    case 933:
        field(1);
        if (IsSet(phrase, 2)) {
            text(id == 916 ? QStringLiteral("in stack") : QStringLiteral("in zone"));
            // BuildNamesMenu sets this to true but never to false, so it must start out false.
            bool added = false;
            QString names = id == 916 ? BuildStacksMenu(Param(phrase, 2), added) : BuildZonesMenu(Param(phrase, 2), added);
            // The lines of this menu are bare names without a number and a bar, hence kTextValued;
            // the second flag marks a stored name that the window's list lacks.
            menu(2, names, added ? QVRulePart::kTextValued | QVRulePart::kValueNotInMenu : QVRulePart::kTextValued);
        }
        break;

    // Channels and groups.
    case 920:
    case 922:
        field(1);
        text(QStringLiteral("to"));
        field(2);
        if (IsSet(phrase, 3)) {
            text(QStringLiteral("in playback"));
            field(3);
        }
        if (IsSet(phrase, 4)) {
            text(QStringLiteral("with time"));
            field(4);
        }
        break;
    case 921:
    case 923:
        field(1);
        if (IsSet(phrase, 2)) {
            text(QStringLiteral("in playback"));
            field(2);
        }
        break;

    // Indicators, outputs, messages and variables.
    case 940:
    case 941:
        field(1);
        text(QStringLiteral("to"));
        field(2);
        if (IsSet(phrase, 3)) {
            text(QStringLiteral("of station"));
            field(3);
        }
        break;
    case 942:
    case 943:
        field(1);
        text(QStringLiteral("to"));
        field(2);
        break;
    default: break;
    }
}

// Cue-stack and zone menus --------------------------------------------------------------------

QString QVRuleView::BuildNamesMenu(const QStringList &names, const QString &current, bool &added) const
{
    QString joined = names.join(QLatin1Char('\n'));
    if (current.isEmpty())
        return joined;
    for (const QString &name : names)
        if (platform::SameText(name, current))
            return joined;
    // A current name that is not in the list is kept rather than lost: names A and B with current
    // C give A, B, a separator and C, and the flag tells the caller.
    added = true;
    return joined + QStringLiteral("\n-\n") + current;
}

QString QVRuleView::BuildStacksMenu(const QString &current, bool &added) const
{
    // Throwing here makes the phrase row show *ERROR*, since the call comes from inside the try
    // block of AddPartsForPhrase.
    if (!editorWindow)
        throw std::logic_error("no editor window for the cue stacks");
    return BuildNamesMenu(editorWindow->stackList(), current, added);
}

QString QVRuleView::BuildZonesMenu(const QString &current, bool &added) const
{
    if (!editorWindow)
        throw std::logic_error("no editor window for the zones");
    return BuildNamesMenu(editorWindow->zoneList(), current, added);
}
