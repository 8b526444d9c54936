// The quick trigger of a station button or contact: its row, its menus, and its conversion to and
// from the trigger phrase that the row edits.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/Numbers.h"
#include "base/Text.h"
#include "controls/rules/QVRuleView.h"
#include "core/BrevantUIHelpers.h"
#include "core/StringConversions.h"
#include "core/StringExtensions.h"
#include "model/TriggerResource.h"

namespace {

const QString kFunctionMenu = QStringLiteral(
    "255|None\n-\n1|Turn On\n2|Turn Off\n3|Toggle\n4|Raise\n5|Lower\n6|Raise/Lower\n7|Momentary\n8|Increment\n"
    "9|Decrement\n10|Adjust\n-\n51|Kelscript\n52|Macro\n53|Switch to Page\n-\n0|Rule List");

// These are bits of optionFlags. The first five switch on optional parts of the trigger; the last
// two record how the level was typed, and both together stand for a level typed as FL or ON.
constexpr int64_t kLevel = 1;
constexpr int64_t kFadeTime = 2;
constexpr int64_t kIndicator = 4;
constexpr int64_t kHoldRecord = 8;
constexpr int64_t kHoldAdjust = 16;
constexpr int64_t kHexadecimal = 64;
constexpr int64_t kDecimal = 128;

// Numbers read from parameters are cut toward zero; 8-bit fields keep the low bits.
int64_t Whole(const QString &text)
{
    double number = platform::LeadingNumber(text);
    if (!std::isfinite(number))
        return 0;
    // Converting a double outside the int64_t range is undefined, so the number is first clamped
    // to just inside the limits of about 9.22e18.
    return int64_t(std::trunc(std::clamp(number, -9.2e18, 9.2e18)));
}

// Wraps instead of limiting: 300 becomes 44, and -1 becomes 255.
uint8_t Low8(int64_t value)
{
    return uint8_t(uint64_t(value) & 0xFF);
}

} // namespace

// Row -----------------------------------------------------------------------------------------

void QVRuleView::AddPartsForTrigger()
{
    // The stored trigger decides which parts appear, while the fields and menus edit the phrase,
    // so the two must describe the same state when this runs. The phrase's parameters are 0
    // function, 1 target, 2 operand, 3 level, 4 playback, 5 fade time, 6 indicator mode and 7 hold
    // time.
    try {
        if (!mTrigger || !mTriggerPhrase)
            throw std::logic_error("no trigger");
        const TriggerResource &stored = *mTrigger;
        QVRulePhrase *phrase = mTriggerPhrase.get();
        auto text = [this](const QString &words, int64_t variation = 0) {
            AddPart(QVRulePart::MakeStaticText(this, words, variation, false));
        };
        auto field = [this, phrase](qsizetype k) { AddPart(QVRulePart::MakeTextField(this, phrase, k)); };
        auto deleteButton = [this](int64_t line) {
            AddPart(QVRulePart::MakeRowButton(this, line, QVRulePart::Delete, {}));
        };
        auto lineStart = [this] {
            auto spacer = QVRulePart::MakeSpacer(this, 24);
            spacer->newLine = true;
            AddPart(spacer);
        };

        AddPart(QVRulePart::MakeMenu(this, phrase, 0, kFunctionMenu, 0));
        uint8_t fn = stored.fn;
        // Functions 1 to 10 act on a target, so they show both target and operand; 51 to 53 need
        // only the operand.
        if (fn >= 1 && fn <= 10) {
            AddPart(QVRulePart::MakeMenu(this, phrase, 1, BuildTargetMenuForTrigger(stored), 0));
            field(2);
            // The level needs both a function that takes one and the option switched on. For 8,
            // Increment, it is an amount to add, hence "by".
            if (stored.UsesValue() && (stored.optionFlags & kLevel)) {
                text(fn == 8 ? QStringLiteral("by") : QStringLiteral("@"));
                field(3);
            }
            if (stored.UsesPlaybackIndex()) {
                text(QStringLiteral("in Playback"));
                field(4);
            }
        } else if (fn >= 51 && fn <= 53) {
            field(2);
        } else if (fn == TriggerResource::kRuleList) {
            qsizetype n = stored.rules.size();
            if (n >= 1)
                text(QStringLiteral("(") + QString::number(n) + QStringLiteral(" rule") + (n >= 2 ? "s" : "") + ")");
        }
        if (fn != TriggerResource::kNoFunction && fn != TriggerResource::kRuleList && fn < 51) {
            // No control arrays here: the trigger's More button carries row position 0.
            AddPart(QVRulePart::MakeRowButton(this, 0, QVRulePart::MoreMenu, phrase->param.value(0)));
        }
        // The option lines depend on the flags alone. Their delete buttons carry the parameter
        // index of the line, 5, 6 or 7, in place of a row number.
        int64_t flags = stored.optionFlags;
        if (flags & kFadeTime) {
            lineStart();
            text(QStringLiteral("Fade Time"), QVRulePart::kBold);
            text(QStringLiteral("of"));
            field(5);
            text(QStringLiteral("seconds"));
            deleteButton(5);
        }
        if (flags & kIndicator) {
            lineStart();
            text(QStringLiteral("Indicator"), QVRulePart::kBold);
            text(QStringLiteral("illuminates when"));
            text(stored.TargetName(), QVRulePart::kBold);
            QString conditions = QStringLiteral("0|Is Non-Zero\n1|Is Zero\n2|Is At Value\n3|Is Not At Value");
            if (stored.target == 1)
                conditions += QStringLiteral("\n128|Is RGB Value");
            AddPart(QVRulePart::MakeMenu(this, phrase, 6, conditions, 0));
            deleteButton(6);
        }
        // Record and adjust share parameter 7 and so share one line; if both bits were set, record
        // would decide the wording.
        if (flags & (kHoldRecord | kHoldAdjust)) {
            lineStart();
            QString words;
            if (flags & kHoldRecord) {
                // Target 3 is a cue and 4 a preset. A cue, or a preset without the level option,
                // records channels; a preset with that option records a level, as the other
                // targets do.
                bool channels = stored.target == 3 || (stored.target == 4 && !(flags & kLevel));
                words = channels ? QStringLiteral("Records Channels") : QStringLiteral("Records Level");
            } else {
                words = QStringLiteral("Raises/Lowers Level");
            }
            text(words, QVRulePart::kBold);
            text(QStringLiteral("when held for"));
            field(7);
            text(QStringLiteral("seconds"));
            deleteButton(7);
        }
    } catch (const std::exception &) {
        AddPart(QVRulePart::MakeStaticText(this, QStringLiteral("*ERROR*"),
                                           QVRulePart::kBold | QVRulePart::kDarkRed, false));
    }
}

// Menus ---------------------------------------------------------------------------------------

std::shared_ptr<platform::ContextualMenu> QVRuleView::BuildTargetMenuForTrigger(const TriggerResource &) const
{
    // The enabled states follow the stored trigger's function, as the row was laid out from it.
    uint8_t fn = mTrigger ? mTrigger->fn : TriggerResource::kNoFunction;
    // Cue is disabled for functions 4 to 6, 8 and 9, Variable for 4 to 6 only; disabled entries
    // stay visible in the menu.
    bool raiseOrLower = fn == 4 || fn == 5 || fn == 6;
    auto menu = std::make_shared<platform::ContextualMenu>();
    // The tag is the target number kept in parameter 1, so the display order is free to differ
    // from the numbering: Submaster is 2 but comes fifth.
    auto add = [&menu](const char *text, qlonglong index, bool enabled) {
        menu->Append(QString::fromLatin1(text), QVariant::fromValue(index), enabled);
    };
    add("Channel", 0, true);
    add("Group", 1, true);
    add("Cue", 3, !(raiseOrLower || fn == 8 || fn == 9));
    add("Preset", 4, true);
    add("Submaster", 2, true);
    add("Variable", 5, !raiseOrLower);
    return menu;
}

platform::ContextualMenu QVRuleView::BuildMoreMenuForTrigger(const TriggerResource &trigger) const
{
    // An option's tag is its flag bit, which HandleMoreMenuForTrigger reads back; the heading has
    // no tag and is disabled.
    platform::ContextualMenu menu;
    menu.Append(QStringLiteral("Additional Options:"), {}, false);
    int64_t flags = trigger.optionFlags;
    auto add = [&menu, flags](const char *text, qlonglong flag, bool enabled) {
        menu.Append(QString::fromUtf8(text), QVariant::fromValue(flag), enabled, (flags & flag) && enabled);
    };
    add("    Add Level\u2026", kLevel, trigger.UsesValue());
    // Only the level item hides its check while disabled.
    menu.Append(QString::fromUtf8("    Add Fade Time\u2026"), QVariant::fromValue<qlonglong>(kFadeTime),
                trigger.UsesFadeTime(), flags & kFadeTime);
    menu.Append(QString::fromUtf8("    Add Indicator Settings\u2026"), QVariant::fromValue<qlonglong>(kIndicator), true,
                flags & kIndicator);
    menu.Append(QString::fromUtf8("    Add Press/Hold to Record\u2026"), QVariant::fromValue<qlonglong>(kHoldRecord),
                trigger.UsesPushHoldRecord(), flags & kHoldRecord);
    menu.Append(QString::fromUtf8("    Add Press/Hold to Adjust Level\u2026"),
                QVariant::fromValue<qlonglong>(kHoldAdjust), trigger.UsesPushHoldAdjust(), flags & kHoldAdjust);
    return menu;
}

// Choosing an item toggles its option, and afterwards the phrase is rebuilt so that its parameters
// match the changed trigger.
void QVRuleView::HandleMoreMenuForTrigger(const platform::ContextualMenu::Item &item, TriggerResource &trigger)
{
    int64_t flag = item.tag.isValid() ? item.tag.toLongLong() : 0;
    switch (flag) {
    case kLevel:
        trigger.optionFlags ^= kLevel;
        if (trigger.optionFlags & kLevel)
            trigger.value = 255;
        break;
    case kFadeTime:
        trigger.optionFlags ^= kFadeTime;
        if (trigger.optionFlags & kFadeTime) {
            trigger.fadeUpTime = 1.0f;
            trigger.fadeDownTime = 1.0f;
        }
        break;
    case kIndicator: trigger.optionFlags ^= kIndicator; break;
    case kHoldRecord:
    case kHoldAdjust:
        trigger.optionFlags ^= flag;
        if (trigger.optionFlags & flag) {
            // Zero counts as not set, so the option starts at 3 seconds; an earlier nonzero time
            // is kept.
            if (trigger.recordHoldTime == 0)
                trigger.recordHoldTime = 3;
            // Record and adjust are alternatives.
            int64_t other = flag == kHoldRecord ? kHoldAdjust : kHoldRecord;
            if (mTrigger)
                mTrigger->optionFlags &= ~other;
        }
        break;
    default: break;
    }
    // In place: parts that are still held edit this same phrase object.
    if (mTriggerPhrase)
        *mTriggerPhrase = ConvertTriggerToPhrase(trigger);
    else
        mTriggerPhrase = std::make_shared<QVRulePhrase>(ConvertTriggerToPhrase(trigger));
}

// Conversions ---------------------------------------------------------------------------------

QVRulePhrase QVRuleView::ConvertTriggerToPhrase(const TriggerResource &trigger)
{
    // All eight parameters are written even if the function does not use some of them, so each
    // keeps its fixed index and the row's fields have an entry to edit.
    QString operand = trigger.param1;
    // Cues are stored as an id, which the reverse conversion makes by multiplying the number by
    // 100, so 12.5 is kept as 1250. A cue operand that is not a number passes unchanged.
    if (trigger.target == 3 && StringExtensions::IsANumber(operand))
        operand = StringConversions::CueNumberFromID(int32_t(Whole(operand)));
    if (operand.isEmpty() || operand == QLatin1String("0"))
        operand = QStringLiteral("1");

    uint8_t low = Low8(trigger.value);
    QString valueText;
    switch (trigger.optionFlags & (kHexadecimal | kDecimal)) {
    case 0:
        valueText = StringConversions::ValueToPercent(low);
        // A level without form bits is shown as 100 when its percent text is FL; with both bits
        // set, the default case below leaves the text as FL.
        if (valueText == QLatin1String("FL"))
            valueText = QStringLiteral("100");
        break;
    case kHexadecimal: valueText = QStringLiteral("$") + StringConversions::Hex8(low); break;
    case kDecimal: valueText = QStringLiteral("#") + QString::number(trigger.value); break;
    default: valueText = StringConversions::ValueToPercent(low); break;
    }

    ResourceExtensions::FadeTimes fades;
    fades.upTime = trigger.fadeUpTime;
    fades.downTime = trigger.fadeDownTime;

    // The playback is counted from 0 in the trigger and from 1 in the phrase. The sum is done in
    // int, so index 255 becomes 256 and does not wrap to 0.
    QStringList params = {QString::number(trigger.fn),
                          QString::number(trigger.target),
                          operand,
                          valueText,
                          QString::number(int(trigger.playbackIndex) + 1),
                          StringConversions::FadeTimeString(fades),
                          QString::number(trigger.indicatorMode),
                          QString::number(trigger.recordHoldTime)};
    // Through the text form, as stored rules are read: an operand cannot carry a separator.
    return QVRulePhrase(QStringLiteral("*:") + params.join(QVRulePhrase::kUnitSeparator));
}

// Writes into the stored trigger and returns that same object, not a new one. A phrase too short
// for the fields its function needs throws, and fields set before that keep their new values.
std::shared_ptr<TriggerResource> QVRuleView::ConvertPhraseToTrigger(const QVRulePhrase &phrase)
{
    if (!mTrigger)
        throw std::logic_error("no stored trigger");
    TriggerResource &t = *mTrigger;
    // Skipping two characters removes the "*:" that ConvertTriggerToPhrase puts in front, and
    // empty parts are kept so that an empty operand does not shift the later indexes.
    const QStringList p = phrase.StringValue().mid(2).split(QVRulePhrase::kUnitSeparator, Qt::KeepEmptyParts);
    auto at = [&p](qsizetype k) -> const QString & {
        if (k >= p.size())
            throw std::out_of_range("trigger phrase too short");
        return p.at(k);
    };

    // The function is set first and the target next, because the tests below ask the trigger
    // itself which fields apply.
    t.fn = Low8(Whole(at(0)));
    if (t.UsesTarget()) {
        t.target = Low8(Whole(at(1)));
    } else {
        t.target = 0;
        t.optionFlags = 0;
    }
    if (t.UsesParam1()) {
        const QString &operand = at(2);
        // The trip through six-decimal text rounds before Whole cuts: 1.15 * 100 is
        // 114.99999999999999 as a double and would be cut to 114, but as text it is 115.000000 and
        // gives 115.
        if (t.target == 3 && StringExtensions::IsANumber(operand))
            t.param1 = QString::number(Whole(QString::number(platform::LeadingNumber(operand) * 100, 'f', 6)));
        else
            t.param1 = operand;
    } else {
        t.param1 = QStringLiteral("0");
    }
    if (t.UsesValue()) {
        const QString &text = at(3);
        // A # sets the decimal bit, $ the hexadecimal bit, FL and ON both, and OFF or a plain
        // percentage neither, so ConvertTriggerToPhrase later knows which notation to use.
        int64_t form = 0;
        if (text.startsWith(QLatin1Char('#'))) {
            t.value = Whole(text.mid(1));
            form = kDecimal;
        } else if (text.startsWith(QLatin1Char('$'))) {
            t.value = Whole(QStringLiteral("&h") + text.mid(1));
            form = kHexadecimal;
        } else if (platform::SameText(text, QStringLiteral("FL")) || platform::SameText(text, QStringLiteral("ON"))) {
            t.value = 255;
            form = kHexadecimal | kDecimal;
        } else if (platform::SameText(text, QStringLiteral("OFF"))) {
            t.value = 0;
        } else {
            t.value = BrevantUIHelpers::LevelFromPercent(platform::LeadingNumber(text));
        }
        // The old form bits are cleared first; otherwise a change from $ to # would leave both
        // set, which stands for FL or ON.
        t.optionFlags = (t.optionFlags & ~(kHexadecimal | kDecimal)) | form;
    } else {
        t.value = 0;
        t.optionFlags &= ~(kHexadecimal | kDecimal);
    }
    t.playbackIndex = t.UsesPlaybackIndex() ? Low8(Whole(at(4)) - 1) : 0;
    if (t.optionFlags & kFadeTime) {
        ResourceExtensions::FadeTimes fades = StringConversions::FadeTimesFromString(at(5));
        t.fadeUpTime = fades.upTime;
        t.fadeDownTime = fades.downTime;
    } else {
        t.fadeUpTime = 0;
        t.fadeDownTime = 0;
    }
    t.indicatorMode = (t.optionFlags & kIndicator) ? Low8(Whole(at(6))) : 0;
    // A hold option counts only while the function supports it; if neither one does, both bits are
    // cleared along with the time.
    bool holds = ((t.optionFlags & kHoldRecord) && t.UsesPushHoldRecord())
        || ((t.optionFlags & kHoldAdjust) && t.UsesPushHoldAdjust());
    if (holds) {
        t.recordHoldTime = Low8(Whole(at(7)));
    } else {
        t.optionFlags &= ~(kHoldRecord | kHoldAdjust);
        t.recordHoldTime = 0;
    }
    return mTrigger;
}
