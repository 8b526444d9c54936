/*
 * Separates the user's edits from the program's by counters that mute the change events while text
 * is set from code. In number mode an edit goes from Event_TextChange to NumberTextChange, which
 * either records it as the last good text or hands it to Reject to be put back; both ways end in
 * RaiseTextChange. Beside this runs a commit state: ShouldCommitText marks an entry as unfinished,
 * SetTextWithUncommittedOverride shows it in red, and Event_LostFocus drops it for the last
 * committed text.
 */
#include "controls/SuperTextField.h"

#include <QRegularExpression>
#include <regex>

#include "base/Numbers.h"
#include "base/Text.h"
#include "controls/RefusedKey.h"
#include "core/Logging.h"

namespace {
// The patterns judge the text while it is still being typed, so they also accept the empty text, a
// lone minus sign or a lone point where the mode allows these. Hexadecimal overrules the other two
// switches.
const QRegularExpression &PatternFor(bool hex, bool negatives, bool decimals)
{
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]*$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    static const QRegularExpression withPoint(QStringLiteral("^[0-9]*[\\.]?[0-9]*$"));
    static const QRegularExpression withSign(QStringLiteral("^[-]?[0-9]*$"));
    static const QRegularExpression withSignAndPoint(QStringLiteral("^[-]?[0-9]*[\\.]?[0-9]*$"));
    if (hex)
        return hexDigits;
    if (negatives)
        return decimals ? withSignAndPoint : withSign;
    return decimals ? withPoint : digits;
}

// The unsigned cast writes a negative value as its 64-bit pattern: -1 gives sixteen F digits, with
// no minus sign.
QString HexText(int64_t value)
{
    return QString::number(quint64(value), 16).toUpper();
}
} // namespace

SuperTextField::SuperTextField(QWidget *parent) : platform::TextField(parent) {}

void SuperTextField::staticText(bool value)
{
    mIsStaticText = value;
    setReadOnly(value);
    SetBorder(!value);
    SetBackgroundColor(value ? QColor(0xEE, 0xEE, 0xEE) : QColor(0xFF, 0xFF, 0xFF));
}

// The field shows hexadecimal digits without a prefix, so one is added here for the parser.
int64_t SuperTextField::ReadValue(const QString &text) const
{
    if (allowHexadecimal)
        return platform::LeadingInteger(QStringLiteral("&h") + text);
    return platform::LeadingInteger(text);
}

// Bounds apply to the answer, not to the field: with pins 0 and 255, a field showing 300 reads as
// 255 and still shows 300. Both pins at 0 mean no bounds at all.
int64_t SuperTextField::numericValue() const
{
    int64_t value = ReadValue(Text());
    if (pinMin != 0 || pinMax != 0) {
        if (value < pinMin)
            value = pinMin;
        else if (value > pinMax)
            value = pinMax;
    }
    return value;
}

void SuperTextField::numericValue(int64_t value)
{
    SetTextQuietly(allowHexadecimal ? HexText(value) : QString::number(value));
}

void SuperTextField::SetTextQuietly(const QString &value)
{
    // These are counters rather than flags, so a quiet change nested in another does not switch
    // the events back on too early. While muted, Event_TextChange returns at once, so text set
    // here is not checked by the number filter either.
    ++mDisableTextChange;
    ++mDisableSelChange;
    // Letter case counts: a text another client changed only so is shown as it now is.
    if (Text() != value)
        SetText(value);
    // A key refused next puts back what the field shows, not what was typed into it before.
    mLastGoodText = Text();
    --mDisableSelChange;
    --mDisableTextChange;
}

void SuperTextField::uncommittedText(const QString &value)
{
    mUncommittedText = value;
    mHasUncommittedText = true;
}

// text is the entry the owner would accept, in its finished form. If the field already shows it,
// it becomes the text that a later abandoned entry falls back to; otherwise what was typed is kept
// as uncommitted.
bool SuperTextField::ShouldCommitText(const QString &text)
{
    if (platform::SameText(Text(), text)) {
        ClearUncommittedText();
        mLastCommittedText = text;
        return true;
    }
    uncommittedText(Text());
    return false;
}

// Lets an owner refresh the field without wiping out an unfinished entry: while there is one, text
// is ignored and the entry stays, in red.
void SuperTextField::SetTextWithUncommittedOverride(const QString &text)
{
    if (mHasUncommittedText) {
        SetTextQuietly(mUncommittedText);
        SetTextColor(QColor(255, 0, 0));
    } else {
        SetTextQuietly(text);
        SetTextColor(QColor(0, 0, 0));
    }
}

void SuperTextField::StoreTextChanges()
{
    mLastGoodText = Text();
    mLastSelStart = mSelStart = SelStart();
    mLastSelLength = mSelLength = SelLength();
}

void SuperTextField::ClearUncommittedText()
{
    mHasUncommittedText = false;
    mUncommittedText.clear();
}

bool SuperTextField::CheckKey_IPv4(const QString &key)
{
    // Besides digits and the point, the list holds control characters such as backspace (8), tab
    // (9), escape (27) and return (13), so that editing and leaving the field still work.
    static const QString accepted = QStringLiteral("0123456789.") + QChar(8) + QChar(9) + QChar(27) + QChar(28) +
                                    QChar(29) + QChar(30) + QChar(31) + QChar(3) + QChar(13) + QChar(127);
    if (key.isEmpty() || !accepted.contains(key)) {
        RefusedKey::Refuse();
        return true;
    }
    return false;
}

void SuperTextField::Event_GotFocus()
{
    // The starting point for Event_LostFocus, until ShouldCommitText accepts a newer text.
    mLastCommittedText = Text();
}

void SuperTextField::Event_LostFocus()
{
    // Makes the first click of the next visit count as the focusing click again.
    mHandleMouseDown = false;
    if (mHasUncommittedText) {
        mHasUncommittedText = false;
        SetTextQuietly(mLastCommittedText);
        SetTextColor(QColor(0, 0, 0));
    }
    emit LostFocus();
}

bool SuperTextField::Event_MouseDown(int, int)
{
    // Keeps the whole-text selection of the focus instead of placing the caret.
    if (selectAllOnFocus && !mHandleMouseDown) {
        // Only the first click is swallowed; later ones place the caret as usual until the focus
        // is lost.
        mHandleMouseDown = true;
        return true;
    }
    return false;
}

void SuperTextField::Event_Open()
{
    ClearUncommittedText();
}

void SuperTextField::Event_SelChange()
{
    if (mDisableSelChange > 0)
        return;
    // Shifts the selection by one step, so that the mLast pair holds the one before the latest
    // change.
    mLastSelStart = mSelStart;
    mLastSelLength = mSelLength;
    mSelStart = SelStart();
    mSelLength = SelLength();
    emit SelChange();
}

void SuperTextField::Event_TextChange()
{
    if (mDisableTextChange > 0)
        return;
    try {
        if (allowNumbersOnly) {
            NumberTextChange();
            return;
        }
        mLastSelStart = mSelStart = SelStart();
        mLastSelLength = mSelLength = SelLength();
        RaiseTextChange();
    } catch (const std::regex_error &error) {
        qCWarning(lcControls) << "Text change failed:" << error.what();
    }
}

void SuperTextField::NumberTextChange()
{
    if (allowHexadecimal) {
        QString upper = Text().toUpper();
        if (upper != Text()) {
            // Straight to the field: the change notification this gives runs this handler again.
            int caret = cursorPosition();
            SetText(upper);
            setCursorPosition(caret);
        }
    }
    QString text = Text();
    if (!PatternFor(allowHexadecimal, allowNegatives, allowDecimals).match(text).hasMatch()) {
        Reject(Refusal::NotANumber);
        return;
    }
    // An empty field passes even when 0 lies outside the bounds, so that the user can clear it and
    // type anew.
    if ((pinDuringEntry || refuseOutsidePins) && !text.isEmpty() && (pinMin != 0 || pinMax != 0)) {
        int64_t value = ReadValue(text);
        std::optional<int64_t> bound;
        if (value < pinMin)
            bound = pinMin;
        else if (value > pinMax)
            bound = pinMax;
        // Reject shows whatever mLastGoodText holds, so the bound is stored there first: with
        // pinMax 255, an entry of 300 turns into 255. This test comes first, so pinDuringEntry
        // wins when refuseOutsidePins is on too.
        if (bound && pinDuringEntry) {
            mLastGoodText = allowHexadecimal ? HexText(*bound) : QString::number(*bound);
            mLastSelStart = mLastGoodText.size();
            mLastSelLength = 0;
            Reject(Refusal::Pinned);
            return;
        }
        if (bound) {
            Reject(Refusal::OutOfRange);
            return;
        }
    }
    mLastGoodText = text;
    mLastSelStart = mSelStart = SelStart();
    mLastSelLength = mSelLength = SelLength();
    RaiseTextChange();
}

void SuperTextField::Reject(Refusal why)
{
    RefusedKey::Refuse();
    emit EntryRefused(why);
    ++mDisableSelChange;
    // The change notification of the text put back runs the filter again, which records the text
    // but tells nothing: one key is one TextChange, raised below once the selection is back too, or
    // the owner would take one key as two (a setting sent twice to the device).
    ++mPuttingBack;
    SetText(mLastGoodText);
    --mPuttingBack;
    SetSelStart(int(mLastSelStart));
    SetSelLength(int(mLastSelLength));
    --mDisableSelChange;
    // Event_SelChange was muted, so the selection is copied here; otherwise the next change would
    // shift an outdated one into the mLast pair.
    mSelStart = mLastSelStart;
    mSelLength = mLastSelLength;
    RaiseTextChange();
}

void SuperTextField::RaiseTextChange()
{
    if (mPuttingBack == 0)
        emit TextChange();
}
