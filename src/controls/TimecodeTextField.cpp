/*
 * Edits a timecode by overwriting digits in place, so that the colons keep their positions. Typed
 * keys and pasted text both go through InsertKey, which changes only the shown text. Its callers
 * then compare that with the text before, and on a difference parse it into mTimecode, show it
 * formatted again and raise UserChanged. Setting timecode from code raises nothing.
 */
#include "controls/TimecodeTextField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>

#include "base/Numbers.h"
#include "controls/RefusedKey.h"
#include "core/StringConversions.h"
#include "platform/Keys.h"

namespace {
// Event_KeyDown answers false for these keys and leaves them to others. The remaining keys count
// as handled, even when InsertKey refuses them.
bool PassedOn(char16_t code)
{
    using namespace platform::Keys;
    switch (code) {
    case Home:
    case Enter:
    case End:
    case Tab:
    case PageUp:
    case PageDown:
    case Return:
    case Escape:
    case Left:
    case Right:
    case Up:
    case Down: return true;
    default: return false;
    }
}
} // namespace

TimecodeTextField::TimecodeTextField(QWidget *parent) : platform::TextField(parent)
{
    SetText(StringConversions::LTCString(mTimecode));
}

void TimecodeTextField::timecode(uint32_t value)
{
    mTimecode = value;
    ShowText(StringConversions::LTCString(value));
}

// The selection is read before SetText, which may move it. A caret of 0 or more is placed as
// asked; a negative one keeps the old selection, provided the length has not changed.
void TimecodeTextField::ShowText(const QString &text, int caret)
{
    int start = SelStart();
    int length = SelLength();
    bool sameLength = text.size() == Text().size();
    SetText(text);
    if (caret >= 0) {
        SetSelStart(caret);
    } else if (sameLength) {
        SetSelStart(start);
        SetSelLength(length);
    }
}

bool TimecodeTextField::Event_KeyDown(const QString &key)
{
    if (key.isEmpty() || PassedOn(key.at(0).unicode()))
        return false;
    QString before = Text();
    InsertKey(key);
    // A colon that only moves the caret, or a digit typed over the same digit, changes no text and
    // so raises no UserChanged.
    if (Text() != before) {
        timecode(StringToTimecode(Text()));
        emit UserChanged();
    }
    return true;
}

void TimecodeTextField::Event_Open()
{
    ShowText(StringConversions::LTCString(mTimecode));
}

bool TimecodeTextField::EditPaste_Action()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QString pasted = data && data->hasText() ? data->text() : QString();
    if (pasted.isEmpty()) {
        RefusedKey::Refuse();
        return true;
    }
    static const QRegularExpression digitsAndColons(QStringLiteral("^[0-9:]*$"));
    // The whole text is checked before its first character goes in, so a bad one cannot leave half
    // a paste behind.
    if (!digitsAndColons.match(pasted).hasMatch()) {
        RefusedKey::Refuse();
        return true;
    }
    QString before = Text();
    // Acts as if the text were typed. Pasting 12:34 over a full selection fills from the right and
    // ends as 00:00:12:34, with a single UserChanged.
    for (QChar c : pasted)
        InsertKey(QString(c));
    if (Text() != before) {
        timecode(StringToTimecode(Text()));
        emit UserChanged();
    }
    return true;
}

QString TimecodeTextField::ZeroSelection(const QString &text, int start, int length) const
{
    QString result = text;
    for (int i = start; i < start + length && i < result.size(); ++i)
        if (result[i] != QLatin1Char(':'))
            result[i] = QLatin1Char('0');
    return result;
}

void TimecodeTextField::InsertKey(const QString &key)
{
    QString text = Text();
    int p = SelStart();
    int s = SelLength();
    QChar c = key.at(0);

    if (c.unicode() == platform::Keys::Backspace) {
        if (s == 0 && p >= 1) {
            // Backspace zeroes the digit before the caret instead of removing it, and steps over a
            // colon: with the caret at 3 in 01:23:00:00, the 1 becomes 0 and the caret goes to 1.
            if (text.at(p - 1) == QLatin1Char(':'))
                --p;
            ShowText(ReplaceChar(text, QStringLiteral("0"), p), p - 1);
        } else {
            ShowText(ZeroSelection(text, p, s), p);
        }
        return;
    }
    if (c == QLatin1Char(':')) {
        // Jumps to the start of the next pair, from 4 to 6 for example; from the last pair it goes
        // to the end.
        int next = p < 3 ? 3 : p < 6 ? 6 : p < 9 ? 9 : 11;
        SetSelStart(next);
        return;
    }
    // isDigit also accepts the digits of other scripts, hence the ASCII limit.
    if (!c.isDigit() || c.unicode() > 127) {
        RefusedKey::Refuse();
        return;
    }
    // With everything selected, a digit starts a new entry from the right.
    if (p == 0 && s == 11) {
        ShowText(QStringLiteral("00:00:00:0") + c, 11);
        return;
    }
    if (p >= 11 || p >= text.size()) {
        // At the end, digits shift in from the right as on a calculator and the leftmost drops
        // out: 00:00:00:12 and a 3 give 00:00:01:23.
        QString digits = RemoveColons(text).mid(1) + c;
        ShowText(AddColons(digits), 11);
        return;
    }
    if (s > 0)
        text = ZeroSelection(text, p, s);
    // A colon is never overwritten: with the caret at 2, the digit goes to index 3 and the caret
    // to 4.
    if (text.at(p) == QLatin1Char(':'))
        ++p;
    ShowText(ReplaceChar(text, QString(c), p + 1), p + 1);
}

QString TimecodeTextField::AddColons(const QString &digits) const
{
    return digits.mid(0, 2) + QLatin1Char(':') + digits.mid(2, 2) + QLatin1Char(':') + digits.mid(4, 2) +
           QLatin1Char(':') + digits.right(2);
}

QString TimecodeTextField::RemoveColons(const QString &text) const
{
    QString result = text;
    return result.remove(QLatin1Char(':'));
}

// position counts from 1, unlike the caret offsets; outside the text, nothing is replaced.
QString TimecodeTextField::ReplaceChar(const QString &text, const QString &replacement, int position) const
{
    if (position < 1 || position > text.size())
        return text;
    return text.left(position - 1) + replacement + text.mid(position);
}

QString TimecodeTextField::ReplaceString(const QString &text, const QString &replacement, int start, int count) const
{
    return text.left(start) + replacement + text.mid(start + count);
}

// Packs each pair into its own byte, the first one highest: 01:02:03:04 gives 0x01020304. Text
// without exactly four parts gives 0.
uint32_t TimecodeTextField::StringToTimecode(const QString &text) const
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 4)
        return 0;
    auto field = [&](int i) { return uint32_t(platform::LeadingInteger(parts[i])); };
    return (field(0) << 24) + (field(1) << 16) + (field(2) << 8) + field(3);
}
