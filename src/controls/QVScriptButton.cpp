/*
 * Shows a script as one shortened line in a pill and opens an editor for it on click. A press sets
 * mHighlighted and notes the Alt key; the release then either runs TestScript or opens the editor,
 * and the highlight stays on until that editor closes. Event_Paint also sets mPreferredWidth,
 * which Event_MouseDown uses as the clickable width. DetachScriptWindow cuts every tie to the
 * editor and is used both when it closes and when the button is destroyed.
 */
#include "controls/QVScriptButton.h"

#include <cmath>

#include "controls/QVScriptWindow.h"
#include "core/BrevantUIHelpers.h"
#include "platform/Ui.h"

namespace {

const QString kScriptButtonEllipsis = QStringLiteral("\u2026");
constexpr double kScriptButtonHue = 0.3333;

// Each 8-bit channel rounded to the nearest integer, halves up.
QColor ScriptButtonHsv(double h, double s, double v)
{
    // The hue is a fraction of the full circle, cut into six sectors. Hue 0.3333 with saturation
    // 0.6 and value 1 gives sector 1.9998, so case 1 with q about 0.4 and p 0.4: the green (102,
    // 255, 102). The remainder by 6 sends hue 1 back to sector 0.
    const double sector = h * 6;
    const int i = int(std::floor(sector)) % 6;
    const double f = sector - std::floor(sector);
    const double p = v * (1 - s);
    const double q = v * (1 - f * s);
    const double t = v * (1 - (1 - f) * s);
    double r = v, g = t, b = p;
    switch (i) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    auto channel = [](double value) { return int(std::floor(value * 255 + 0.5)); };
    return QColor(channel(r), channel(g), channel(b));
}

qsizetype CharacterCount(const QString &text)
{
    return text.toUcs4().size();
}

// The first count characters of text, a surrogate pair counting as one.
QString FirstCharacters(const QString &text, qsizetype count)
{
    // Here i counts UTF-16 units and n characters: for a letter followed by a surrogate pair, a
    // count of 2 ends at i = 3, so a pair is never split.
    qsizetype i = 0;
    for (qsizetype n = 0; n < count && i < text.size(); ++n)
        i += text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    return text.left(i);
}

} // namespace

QVScriptButton::QVScriptButton(QWidget *parent) : platform::Canvas(parent) {}

QVScriptButton::~QVScriptButton()
{
    // An editor still open goes with its button, without a word: nothing may call back a button
    // that is gone.
    if (QVScriptWindow *window = mScriptWindow.data()) {
        // Detached first, so that closing cannot call ScriptEditorClosingHandler on a button being
        // destroyed. The local pointer is needed because detaching clears mScriptWindow.
        DetachScriptWindow();
        window->CloseSelf();
    }
}

// Changes the stored text only: no signal is raised, and an open editor keeps its own text.
void QVScriptButton::script(const QString &text)
{
    mScript = text;
    update();
}

QVScriptButton::Colours QVScriptButton::ColoursFor(bool enabled, bool pressed, bool empty)
{
    // Disabled wins over the other two states, and zero saturation makes its colours grey.
    if (!enabled)
        return {ScriptButtonHsv(0, 0, 0.9), ScriptButtonHsv(0, 0, 0.8), ScriptButtonHsv(0, 0, 0.7)};
    // An empty script quarters the saturation: 0.6 becomes 0.15 when pressed, 0.15 becomes 0.0375
    // otherwise.
    const double f = empty ? 0.25 : 1.0;
    const double s = pressed ? 0.6 : 0.15;
    return {ScriptButtonHsv(kScriptButtonHue, s * f, 1.0), ScriptButtonHsv(kScriptButtonHue, s * f, 0.7),
            empty ? ScriptButtonHsv(kScriptButtonHue, 0.15, 0.7) : ScriptButtonHsv(kScriptButtonHue, 1.0, 0.2)};
}

QString QVScriptButton::Truncate(platform::Graphics &g, const QString &text, int64_t maxWidth)
{
    if (g.TextWidth(text) <= double(maxWidth))
        return text;
    // The longest beginning that fits, found by halving: the widths of beginnings only grow.
    qsizetype low = 0;
    // A shortened text loses at least two characters: ten leave at most eight and the ellipsis.
    // The ellipsis alone is the shortest result, returned even if it is wider than maxWidth.
    qsizetype high = CharacterCount(text) - 2;
    if (high < 0 || g.TextWidth(FirstCharacters(text, 0) + kScriptButtonEllipsis) > double(maxWidth))
        return kScriptButtonEllipsis;
    while (low < high) {
        // Rounded up so that the search always advances: with low 4 and high 5, rounding down
        // would pick 4 again and never end.
        const qsizetype middle = (low + high + 1) / 2;
        if (g.TextWidth(FirstCharacters(text, middle) + kScriptButtonEllipsis) <= double(maxWidth))
            low = middle;
        else
            high = middle - 1;
    }
    return FirstCharacters(text, low) + kScriptButtonEllipsis;
}

void QVScriptButton::Event_Paint(platform::Graphics &g)
{
    g.SetTextSize(12);
    const bool empty = mScript.isEmpty();
    QString text;
    if (!empty) {
        text = BrevantUIHelpers::MakeSingleLineKelscript(mScript);
    } else {
        text = QStringLiteral("None");
        g.SetItalic(true);
    }
    // The text has 8 on each side, plus 4 to spare. A text 50.6 wide gives a pill of 70 and 54 for
    // Truncate, so it stays whole; in a button 60 wide only 44 remain and it is cut.
    int64_t w = int64_t(std::trunc(g.TextWidth(text) + 16 + 4));
    if (width() < w)
        w = width();
    mPreferredWidth = w;

    const Colours colours = ColoursFor(isEnabled(), mHighlighted, empty);
    g.SetDrawingColor(colours.fill);
    g.FillRoundRect(0, 0, double(w), height(), 16, 16);
    g.SetDrawingColor(colours.frame);
    g.DrawRoundRect(0, 0, double(w), height(), 16, 16);

    const QString shown = Truncate(g, text, w - 16);
    g.SetDrawingColor(colours.text);
    // Centres the line vertically: height 20, text height 14 and ascent 11 put the baseline at 14.
    const double baseline = std::trunc(g.TextAscent() + (height() - g.TextHeight()) / 2);
    g.DrawText(shown, 8, baseline);
}

bool QVScriptButton::Event_MouseDown(int x, int)
{
    if (x > mPreferredWidth)
        return false;
    // The highlight of the click that opened the editor is still set, so the release gets to
    // OpenScriptEditor, which shows the same window again.
    if (mScriptWindow)
        return true;
    // Read at the press, so letting go of Alt before the mouse button still counts as a test.
    mAltKeyWasPressed = platform::Ui::Current().AsyncModifiers().testFlag(Qt::AltModifier);
    mHighlighted = true;
    update();
    return true;
}

void QVScriptButton::Event_MouseExit()
{
    // Dropping the highlight cancels the press, as Event_MouseUp ignores a release without it.
    if (mHighlighted && !mScriptWindow) {
        mHighlighted = false;
        update();
    }
}

void QVScriptButton::Event_MouseUp(int, int)
{
    if (!mHighlighted)
        return;
    if (mAltKeyWasPressed) {
        if (TestScript)
            TestScript(mScript);
        mHighlighted = false;
        update();
        return;
    }
    OpenScriptEditor();
    update();
}

void QVScriptButton::OpenScriptEditor()
{
    if (mScriptWindow) {
        mScriptWindow->Show();
        return;
    }
    auto *window = new QVScriptWindow(this, mScript, showTestScript, 0, 0, -1, -1);
    mScriptWindow = window;
    connect(window, &RuleScriptEditor::Closing, this, &QVScriptButton::ScriptEditorClosingHandler);
    connect(window, &RuleScriptEditor::ChangeScript, this, &QVScriptButton::ChangeScriptHandler);
    window->TestScript = [this](RuleScriptEditor *sender, const QString &text) {
        return TestScriptHandler(sender, text);
    };
    window->Show();
}

void QVScriptButton::ChangeScriptHandler(RuleScriptEditor *, const QString &text)
{
    // Stored before UserChanged, so listeners read the new script.
    script(text);
    update();
    emit UserChanged();
}

bool QVScriptButton::TestScriptHandler(RuleScriptEditor *, const QString &text)
{
    return TestScript ? TestScript(text) : false;
}

void QVScriptButton::ScriptEditorClosingHandler(RuleScriptEditor *)
{
    mHighlighted = false;
    DetachScriptWindow();
    update();
}

void QVScriptButton::DetachScriptWindow()
{
    if (mScriptWindow) {
        // Disconnecting removes the signal connections but not the TestScript callback, which
        // captures this button and has to be cleared separately.
        disconnect(mScriptWindow, nullptr, this, nullptr);
        mScriptWindow->TestScript = nullptr;
    }
    mScriptWindow = nullptr;
}
