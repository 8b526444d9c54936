/*
 * Builds the pieces of a rule row, draws them and turns presses and keys into changes. The Make
 * functions fill a part, and those bound to a phrase copy one of its parameters into value. Draw
 * records where the part stands, and the pointer methods test against that, so they rely on the
 * latest drawing. New values go to the view through ChangeData, while button presses are tracked
 * by the view's trackPart from MouseDown to MouseUp and act only on release.
 */
#include "controls/rules/QVRulePart.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <cmath>

#include "base/Numbers.h"
#include "base/Text.h"
#include "controls/GraphicsExtensions.h"
#include "controls/rules/QVRuleView.h"
#include "core/BrevantUIHelpers.h"
#include "model/QVRulePhrase.h"
#include "platform/Graphics.h"
#include "platform/Keys.h"
#include "platform/Ui.h"

namespace {

// Whole numbers in parameters are the leading number cut toward zero.
int64_t WholeNumber(const QString &text)
{
    // "12.9" gives 12 and "-3.7" gives -3.
    return int64_t(std::trunc(platform::LeadingNumber(text)));
}

bool IsNumberText(const QString &text)
{
    // A leading number that reads from the very first character.
    QString t = text;
    if (t.isEmpty())
        return false;
    QChar c = t.at(0);
    if (c == QLatin1Char('-') || c == QLatin1Char('+'))
        t = t.mid(1);
    if (t.startsWith(QLatin1Char('.')))
        t = t.mid(1);
    // After at most one sign and one point a digit must follow: "-.5x" passes, "-" and "." do not.
    return !t.isEmpty() && t.at(0).isDigit();
}

} // namespace

QVRulePart::QVRulePart(QVRuleView *view) : mParentView(view) {}

std::shared_ptr<QVRulePart> QVRulePart::MakeStaticText(QVRuleView *view, const QString &text, int64_t variation,
                                                       bool newLine)
{
    auto part = std::make_shared<QVRulePart>(view);
    part->type = StaticText;
    part->text = text;
    part->variation = variation;
    part->newLine = newLine;
    return part;
}

std::shared_ptr<QVRulePart> QVRulePart::MakeMenu(QVRuleView *view, QVRulePhrase *phrase, int64_t phraseIndex,
                                                 std::shared_ptr<platform::ContextualMenu> menu, int64_t variation)
{
    auto part = std::make_shared<QVRulePart>(view);
    part->type = Menu;
    part->menu = std::move(menu);
    part->phrase = phrase;
    part->phraseIndex = phraseIndex;
    // PhraseValue reads phrase and phraseIndex, so both must be set before it. If it throws, the
    // shared pointer frees the unfinished part and the caller gets none.
    part->value = part->PhraseValue();
    part->variation = variation;
    return part;
}

// A menu described by lines of text. Its menu pointer stays null, and that is how BuildMenu,
// StringForMenuItemID and IsMenuItemEnabled tell it from a ready-made one.
std::shared_ptr<QVRulePart> QVRulePart::MakeMenu(QVRuleView *view, QVRulePhrase *phrase, int64_t phraseIndex,
                                                 const QString &menuText, int64_t variation)
{
    auto part = std::make_shared<QVRulePart>(view);
    part->type = Menu;
    part->text = menuText;
    part->phrase = phrase;
    part->phraseIndex = phraseIndex;
    part->value = part->PhraseValue();
    part->variation = variation;
    return part;
}

std::shared_ptr<QVRulePart> QVRulePart::MakeTextField(QVRuleView *view, QVRulePhrase *phrase, int64_t phraseIndex)
{
    auto part = std::make_shared<QVRulePart>(view);
    part->type = TextField;
    part->phrase = phrase;
    part->phraseIndex = phraseIndex;
    part->value = part->PhraseValue();
    return part;
}

std::shared_ptr<QVRulePart> QVRulePart::MakeScriptButton(QVRuleView *view, QVRulePhrase *phrase,
                                                         int64_t phraseIndex)
{
    auto part = std::make_shared<QVRulePart>(view);
    part->type = ScriptButton;
    part->phrase = phrase;
    part->phraseIndex = phraseIndex;
    part->value = part->PhraseValue();
    return part;
}

// Here variation holds the button type, not style flags, and index is handed back to the view on
// release. The button starts hidden until TestHover finds the pointer on its line.
std::shared_ptr<QVRulePart> QVRulePart::MakeRowButton(QVRuleView *view, int64_t index, ButtonType buttonType,
                                                      const QString &value)
{
    auto part = std::make_shared<QVRulePart>(view);
    part->type = RowButton;
    part->index = index;
    part->variation = buttonType;
    part->value = value;
    part->visible = false;
    return part;
}

std::shared_ptr<QVRulePart> QVRulePart::MakeSpacer(QVRuleView *view, int64_t width)
{
    auto part = std::make_shared<QVRulePart>(view);
    part->type = Spacer;
    // Set once here, since Draw measures nothing for a spacer.
    part->width = width;
    return part;
}

QString QVRulePart::PhraseValue() const
{
    // A row that reads a parameter its phrase lacks is cut short there and marked as an error.
    if (!phrase || phraseIndex < 0 || phraseIndex >= phrase->param.size())
        throw MissingParameter();
    return phrase->param.at(phraseIndex);
}

// Menus ---------------------------------------------------------------------------------------

QList<QVRulePart::MenuLine> QVRulePart::DefinitionLines() const
{
    // Gives one entry per line, blank lines included, because a line without a number of its own
    // uses its position as id. "Off", "5|On" and "|7|x" become 0 Off, 5 On and 2 "7|x"; the
    // leading bar lets a label contain bars. Text before a bar that is no number is dropped and
    // the position used.
    QList<MenuLine> lines;
    const QStringList definition = text.split(QLatin1Char('\n'));
    for (qsizetype position = 0; position < definition.size(); ++position) {
        const QString &line = definition.at(position);
        qsizetype bar = line.indexOf(QLatin1Char('|'));
        if (bar > 0) {
            QString before = line.left(bar);
            int64_t id = IsNumberText(before) ? WholeNumber(before) : int64_t(position);
            lines.append({id, line.mid(bar + 1)});
        } else if (bar == 0) {
            lines.append({int64_t(position), line.mid(1)});
        } else {
            lines.append({int64_t(position), line});
        }
    }
    return lines;
}

platform::ContextualMenu QVRulePart::BuildMenu(const QString &forValue) const
{
    platform::ContextualMenu built;
    if (menu) {
        // Ready-made items are copied so that the tick can follow forValue while the shared menu
        // stays unchanged.
        int64_t chosen = WholeNumber(forValue);
        for (const auto &item : menu->Items())
            built.Append(item.text, item.tag, item.enabled, !item.IsSeparator() && item.tag.toLongLong() == chosen);
        return built;
    }
    // The text itself is the value here, so it also serves as the tag. Blank lines can be skipped
    // because no id depends on a position.
    if (variation & kTextValued) {
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            built.Append(line, line, true, platform::SameText(line, forValue));
        return built;
    }
    int64_t chosen = WholeNumber(forValue);
    // A "-" line still uses up a position, but it is never ticked, even when its id equals the
    // value.
    for (const MenuLine &line : DefinitionLines())
        built.Append(line.label, QVariant::fromValue<qlonglong>(line.id), true,
                     line.label != QLatin1String("-") && line.id == chosen);
    return built;
}

QString QVRulePart::StringForMenuItemID(int64_t id) const
{
    if (menu) {
        for (const auto &item : menu->Items())
            if (!item.IsSeparator() && item.tag.toLongLong() == id)
                return item.text;
        return QStringLiteral("?");
    }
    const QStringList definition = text.split(QLatin1Char('\n'));
    const QList<MenuLine> lines = DefinitionLines();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A bare "-" answers to -1 instead of its position, so for "A", "-", "B" id 1 finds no
        // label and id 2 finds B. Both lists have one entry per line, which lets i index them
        // together.
        int64_t lineId = definition.at(i) == QLatin1String("-") ? -1 : lines.at(i).id;
        if (lineId == id)
            return lines.at(i).label;
    }
    return {};
}

bool QVRulePart::IsMenuItemEnabled(int64_t id) const
{
    // Text-defined lines cannot be disabled, so every id passes. In a ready-made menu an id that
    // is not found counts as disabled, and DrawMenu then colours the capsule with hue 0.
    if (!menu)
        return true;
    for (const auto &item : menu->Items())
        if (!item.IsSeparator() && item.tag.toLongLong() == id)
            return item.enabled;
    return false;
}

// Pointer and keys ----------------------------------------------------------------------------

bool QVRulePart::Contains(int64_t px, int64_t py) const
{
    // Both edges count: with x 10 and width 16 the part covers 10 to 26.
    return px >= x && px <= x + width && py >= y && py <= y + height;
}

// Returns whether the part takes the press. A menu finishes its work in here, a text field takes
// the view's focus, and buttons only start tracking; a spacer lets the press through.
bool QVRulePart::MouseDown(int64_t px, int64_t py)
{
    if (!Contains(px, py))
        return false;
    switch (type) {
    case StaticText:
        return true;
    case Menu: {
        // For an empty value -999 is passed instead, so nothing is ticked unless an entry has that
        // very id or text.
        platform::ContextualMenu shown = BuildMenu(value.isEmpty() ? QStringLiteral("-999") : value);
        highlighted = true;
        mParentView->Invalidate();
        const platform::ContextualMenu::Item *chosen = shown.Popup(QCursor::pos());
        highlighted = false;
        mParentView->Invalidate();
        if (chosen) {
            QString newValue = (variation & kTextValued) ? chosen->text : QString::number(chosen->tag.toLongLong());
            // Text-valued menus compare as the program compares texts: ignoring case.
            bool same = (variation & kTextValued) ? platform::SameText(newValue, value) : newValue == value;
            if (!same)
                mParentView->ChangeData(phrase, phraseIndex, newValue, true);
        }
        return true;
    }
    case TextField:
        highlighted = true;
        mParentView->setFocusPart(shared_from_this());
        // The first character typed after a press replaces the whole text, and Backspace empties
        // it; KeyDown then clears the flag. Keys it ignores, such as the arrows, leave the flag
        // set.
        selectAllText = true;
        return true;
    case RowButton:
    case ScriptButton:
        highlighted = true;
        mParentView->Invalidate();
        mParentView->trackPart = shared_from_this();
        // Alt is read at the press and kept, so letting go of the key before the mouse button does
        // not change what MouseUp does.
        if (type == ScriptButton)
            mAltKeyWasPressed = platform::Ui::Current().AsyncModifiers().testFlag(Qt::AltModifier);
        return true;
    case Spacer:
        return false;
    }
    return false;
}

void QVRulePart::MouseDrag(int64_t px, int64_t py)
{
    // Leaving the button clears highlighted and coming back sets it again. MouseUp acts only when
    // it is set, so a press can be called off by dragging away. The view repaints only when the
    // edge is crossed.
    bool inside = Contains(px, py);
    if (inside != highlighted) {
        highlighted = inside;
        mParentView->Invalidate();
    }
}

void QVRulePart::MouseUp(int64_t, int64_t)
{
    // The row button's action may lay the view out again and drop this part from it.
    auto self = shared_from_this();
    QVRuleView *view = mParentView;
    if (highlighted) {
        if (type == RowButton) {
            view->PressRowButton(value, variation, index);
        } else if (type == ScriptButton) {
            // An Alt press runs TestScript with the script text if a handler is set and does
            // nothing otherwise; a plain press opens the editor.
            if (mAltKeyWasPressed) {
                if (TestScript)
                    TestScript(value);
            } else {
                view->OpenScriptEditor(self);
            }
        }
    }
    highlighted = false;
    view->Invalidate();
    // Ends the tracking begun in MouseDown, whether or not the release counted as a click.
    view->trackPart = nullptr;
}

bool QVRulePart::TestHover(int64_t px, int64_t py)
{
    if (type != RowButton)
        return false;
    // The height alone decides whether the button shows, wherever the pointer is across the row;
    // px only picks the hover picture. The result likewise says whether the pointer is on the
    // line, not on the button.
    bool onLine = py >= y && py <= y + height;
    if (onLine != visible) {
        visible = onLine;
        mParentView->Invalidate();
    }
    if (onLine) {
        bool over = px >= x && px <= x + width;
        if (over != mHover) {
            mHover = over;
            mParentView->Invalidate();
        }
    }
    return onLine;
}

void QVRulePart::KeyDown(const QString &key)
{
    if (key.isEmpty())
        return;
    char16_t code = key.at(0).unicode();
    // Return and Enter end the editing by giving up the focus part. The text needs no storing at
    // this point, as each change has already gone to the view.
    if (code == platform::Keys::Return || code == platform::Keys::Enter) {
        mParentView->setFocusPart(nullptr);
        return;
    }
    using namespace platform::Keys;
    // These keys arrive as characters too and would otherwise be appended to the text.
    for (char16_t ignored : {Home, End, PageUp, PageDown, Escape, Left, Right, Up, Down, platform::Keys::Delete})
        if (code == ignored)
            return;
    QString newText;
    if (selectAllText) {
        newText = code == Backspace ? QString() : key;
        selectAllText = false;
    } else {
        // Typing goes on at the end only: "12" and "3" give "123", and Backspace takes the last
        // character off again. In an empty field Backspace changes nothing, so the view is not
        // told.
        newText = code == Backspace ? value.left(value.size() - 1) : value + key;
    }
    // Exactly: a key that only changes letter case is still a change.
    if (newText != value) {
        // Stored before the view is told, because the next key builds on value.
        value = newText;
        mParentView->ChangeData(phrase, phraseIndex, newText, false);
    }
}

// Drawing -------------------------------------------------------------------------------------

namespace {

QColor Hsv(double h, double s, double v)
{
    return QColor::fromHsvF(float(h), float(s), float(v));
}

QImage MakeRowButtonPicture(int width, const QString &label, bool cross)
{
    QImage picture(width, 48, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Frames from the top: pointer over, pressed, plain.
    const QColor fills[] = {QColor(0xD8, 0xE6, 0xF8), QColor(0x8F, 0xB2, 0xE0), QColor(0xEE, 0xEE, 0xEE)};
    for (int frame = 0; frame < 3; ++frame) {
        // Each frame is 16 high. The half-pixel offset centres the one-pixel outline on whole
        // pixels: a width of 16 gives a box from 0.5 to 15.5, and the second frame starts at 16.5.
        QRectF box(0.5, frame * 16 + 0.5, width - 1, 15);
        p.setPen(QColor(0x90, 0x90, 0x90));
        p.setBrush(fills[frame]);
        p.drawRoundedRect(box, 7, 7);
        p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.5));
        if (cross) {
            QPointF c = box.center();
            p.drawLine(c + QPointF(-3.5, -3.5), c + QPointF(3.5, 3.5));
            p.drawLine(c + QPointF(-3.5, 3.5), c + QPointF(3.5, -3.5));
        } else {
            QFont font = p.font();
            font.setPixelSize(9);
            font.setBold(true);
            p.setFont(font);
            p.drawText(box, Qt::AlignCenter, label);
        }
    }
    return picture;
}

} // namespace

const QImage &QVRulePart::RowButtonPicture(ButtonType buttonType)
{
    // Painted on the first call and kept, so the returned reference stays valid. The entries are
    // looked up by ButtonType and must keep its order; a type outside the five gets the cross.
    static const QImage pictures[] = {
        MakeRowButtonPicture(16, {}, true),
        MakeRowButtonPicture(42, QStringLiteral("AND"), false),
        MakeRowButtonPicture(35, QStringLiteral("OR"), false),
        MakeRowButtonPicture(48, QStringLiteral("THEN"), false),
        MakeRowButtonPicture(22, QStringLiteral("\u2022\u2022\u2022"), false),
    };
    int i = int(buttonType);
    return pictures[i >= 0 && i < 5 ? i : 0];
}

double QVRulePart::Baseline(const platform::Graphics &g) const
{
    // Centres the line of text within kHeight, then goes down by the ascent to reach the baseline.
    // It depends on the font set in g, so callers choose bold and italic first.
    return double(y) + (kHeight - g.TextHeight()) / 2 + g.TextAscent();
}

void QVRulePart::Draw(platform::Graphics &g, int64_t atX, int64_t atY)
{
    // The position is stored before drawing, since the draw routines read it, and remains for
    // later hit tests. They also set the width, except for a spacer.
    x = atX;
    y = atY;
    height = kHeight;
    switch (type) {
    case StaticText: DrawCaption(g); break;
    case Menu: DrawMenu(g); break;
    case TextField: DrawTextField(g); break;
    case RowButton: DrawRowButton(g); break;
    case Spacer: break;
    case ScriptButton: DrawScriptButton(g); break;
    }
}

void QVRulePart::DrawCaption(platform::Graphics &g)
{
    g.SetBold(variation & kBold);
    g.SetItalic(variation & kItalic);
    g.SetUnderline(variation & kUnderline);
    g.SetDrawingColor(QColor::fromRgb((variation & kDarkRed) ? 0xAA0000 : 0x222222));
    // Measured with the styles set above, as bold and italic change the width.
    width = int64_t(g.TextWidth(text));
    g.DrawText(text, double(x), std::trunc(Baseline(g)));
    // The other draw routines leave underline alone, so without this it would carry over to the
    // next part.
    g.SetUnderline(false);
}

void QVRulePart::DrawMenu(platform::Graphics &g)
{
    g.SetBold(false);
    // Hues are fractions of the colour circle: 0 is red, 0.3 green, 0.7 blue. The phrase type
    // picks one, and the tests further down return it to red for a disabled or unknown id.
    double hue = 0;
    if (phrase) {
        switch (phrase->type) {
        case QVRulePhrase::Whenever: hue = 0.8; break;
        case QVRulePhrase::And:
        case QVRulePhrase::Or: hue = 0.7; break;
        case QVRulePhrase::Then: hue = 0.3; break;
        case QVRulePhrase::Set: hue = 0.9; break;
        case QVRulePhrase::To: hue = 0.5; break;
        case QVRulePhrase::QuickTrigger:
            // Unlike at(0), value(0) yields an empty text when the phrase has no parameters, so
            // drawing does not fail on it.
            hue = platform::LeadingNumber(phrase->param.value(0)) == 255 ? 0 : 0.3;
            break;
        }
    }
    QString label;
    bool placeholder = value.isEmpty();
    if (placeholder) {
        label = QStringLiteral("Choose\u2026");
        g.SetItalic(true);
    } else if (variation & kTextValued) {
        label = value;
    } else {
        int64_t id = WholeNumber(value);
        label = StringForMenuItemID(id);
        if (!IsMenuItemEnabled(id))
            hue = 0;
    }
    // Comes last so that the flag wins over the phrase's hue, even for an empty value.
    if (variation & kValueNotInMenu)
        hue = 0;
    DrawCapsule(g, label, hue, placeholder);
}

void QVRulePart::DrawScriptButton(platform::Graphics &g)
{
    g.SetBold(false);
    bool placeholder = value.isEmpty();
    QString label;
    if (placeholder) {
        label = QStringLiteral("None");
        g.SetItalic(true);
    } else {
        label = BrevantUIHelpers::MakeSingleLineKelscript(value);
    }
    // The 16 is the padding DrawCapsule adds; 112 or 6 is kept clear at the right end. With a
    // width of 500 and x 100 the label gets 272 while hoverButtonsVisible is set and 378
    // otherwise.
    int64_t room = g.Width() - x - (hoverButtonsVisible ? 112 : 6) - 16;
    label = GraphicsExtensions::Truncate(label, g, room);
    DrawCapsule(g, label, 0.3, placeholder);
}

void QVRulePart::DrawCapsule(platform::Graphics &g, const QString &label, double hue, bool placeholder)
{
    // Adds 8 on each side of the label, matching the x + 8 used for the text. A label 60.7 wide
    // gives a capsule of 76.
    width = int64_t(g.TextWidth(label)) + 16;
    double saturation = highlighted ? 0.6 : 0.15;
    // A disabled part has saturation 0, so its hue no longer matters and it turns grey. For an
    // enabled one the highlight only raises the saturation.
    g.SetDrawingColor(enabled ? Hsv(hue, saturation, 1.0) : Hsv(0, 0, 0.9));
    g.FillRoundRect(double(x), double(y), double(width), kHeight, 16, 16);
    g.SetDrawingColor(enabled ? Hsv(hue, saturation, 0.7) : Hsv(0, 0, 0.8));
    g.DrawRoundRect(double(x), double(y), double(width), kHeight, 16, 16);
    QColor labelColor = !enabled ? Hsv(0, 0, 0.7) : placeholder ? Hsv(hue, 0.15, 0.7) : Hsv(hue, 1.0, 0.2);
    g.SetDrawingColor(labelColor);
    g.DrawText(label, double(x + 8), std::trunc(Baseline(g)));
    // Callers turn italic on for a placeholder; it has to last through measuring and drawing and
    // is cleared afterwards.
    g.SetItalic(false);
}

void QVRulePart::DrawTextField(platform::Graphics &g)
{
    g.SetBold(true);
    // Worked out at each drawing, so the field grows with the typing. An empty value still leaves
    // a box 12 wide to press.
    width = int64_t(g.TextWidth(value)) + 12;
    g.SetDrawingColor(Qt::white);
    g.FillRect(double(x), double(y + 1), double(width), 18);
    g.SetDrawingColor(QColor::fromRgb(0x666666));
    g.DrawRect(double(x), double(y + 1), double(width), 18);
    if (highlighted) {
        g.SetDrawingColor(QGuiApplication::palette().color(QPalette::Highlight));
        g.FillRect(double(x + 2), double(y + 3), double(width - 4), 14);
    }
    g.SetDrawingColor(Qt::black);
    g.DrawText(value, double(x + 5), Baseline(g));
}

void QVRulePart::DrawRowButton(platform::Graphics &g)
{
    const QImage &picture = RowButtonPicture(ButtonType(variation));
    static const int64_t widths[] = {16, 42, 35, 48};
    // Set before the visibility test, so a hidden button has a width for TestHover and for whoever
    // lays out the row. The fifth type has no entry in the table and uses its picture's 22.
    width = variation >= 0 && variation < 4 ? widths[variation] : picture.width();
    if (!visible)
        return;
    // Picks the frame by its top edge: 0 for pointer over, 16 for pressed, 32 for plain. The
    // pressed frame needs the pointer over the button as well, so highlighted alone shows the
    // plain one.
    int frameY = mHover ? (highlighted ? 16 : 0) : 32;
    g.DrawPicture(picture, double(x + 2), double(y + 2), double(width), 16, 0, frameY, double(width), 16);
}
