/*
 * Runs a popup menu from a text definition and remembers the chosen id. A press emits BuildMenu,
 * parses menuItems, shows the entries and turns the chosen index back into an id. Nothing parsed
 * is kept between calls, so StringForID and the caption follow the current text. Owner callbacks
 * run in the middle of MouseDown and may delete the button, which is why it watches itself through
 * a QPointer.
 */
#include "controls/QVMenuButton.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <optional>

#include "controls/BrevantUIDrawing.h"
#include "platform/Ui.h"

namespace {

// A plain signed decimal number with an optional fraction, taken as a whole.
std::optional<int64_t> WholeNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch match = number.match(text);
    // Both digit groups may be empty in the pattern, so "", "-" and "." match and have to be
    // turned away here.
    if (!match.hasMatch() || (match.capturedLength(2) == 0 && match.capturedLength(3) == 0))
        return std::nullopt;
    if (match.capturedLength(2) == 0)
        return 0; // ".5" and "-.5" cut to 0
    bool ok = false;
    // Cutting the fraction first keeps every whole value that fits exact; one that does not fit is
    // no id at all.
    const qlonglong whole = (match.captured(1) + match.captured(2)).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return int64_t(whole);
}

} // namespace

QList<QVMenuButton::Item> QVMenuButton::ParseItems(const QString &menuItems)
{
    QList<Item> items;
    if (menuItems.isEmpty())
        return items;
    const QStringList lines = menuItems.split(QChar(13));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        Item item;
        // The default id counts every line, separators included: "7|Red", "-", "Blue" get 7, 1 and
        // 2.
        item.id = int64_t(n);
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        if (bar > 0) {
            if (std::optional<int64_t> id = WholeNumber(line.left(bar)))
                item.id = *id;
        }
        // Only the first bar divides, so "1|a|b" has the label "a|b". A line starting with a bar
        // keeps its line number as id.
        item.label = bar >= 0 ? line.mid(bar + 1) : line;
        item.separator = item.label == QLatin1String("-");
        items.append(item);
    }
    return items;
}

QVMenuButton::QVMenuButton(QWidget *parent) : platform::Canvas(parent) {}

void QVMenuButton::SetSelectedID(int64_t id)
{
    mSelectedID = id;
    update();
}

QString QVMenuButton::StringForID(int64_t id) const
{
    for (const Item &item : ParseItems(menuItems))
        if (!item.separator && item.id == id)
            return item.label;
    return QStringLiteral("Unknown");
}

void QVMenuButton::Open()
{
    emit BuildMenu();
}

bool QVMenuButton::MouseDown(int, int)
{
    QPointer<QVMenuButton> self(this);
    emit BuildMenu();
    // A slot may have deleted the button; from here on no member may be touched unless self is
    // still set.
    if (!self)
        return false;
    mHighlighted = true;
    update();

    const QList<Item> items = ParseItems(menuItems);
    QList<platform::PopupEntry> entries;
    QList<int64_t> tags;
    for (const Item &item : items) {
        if (item.separator) {
            // Separators take a place in both lists, so that an index into entries fits tags and
            // items as well.
            entries.append({QStringLiteral("-"), true, false, {}});
            tags.append(SeparatorTag);
            continue;
        }
        bool enabled = true;
        bool checked = false;
        // A handler that returns false may have written to the flags already, so both are set
        // afresh.
        if (!ItemState || !ItemState(item.id, enabled, checked)) {
            enabled = true;
            checked = item.id == mSelectedID;
        }
        const QImage icon = ItemIcon ? ItemIcon(item.label, item.id) : QImage();
        entries.append({item.label, enabled, checked, icon});
        tags.append(item.id);
    }

    const QPoint at = mapToGlobal(QPoint(0, height() + 3));
    const int chosen = platform::Ui::Current().PopupMenuEntries(entries, at);
    // The button can also vanish while the menu is up, so this is tested before mHighlighted is
    // used again.
    if (!self)
        return false;
    if (chosen >= 0 && chosen < tags.size() && !items[chosen].separator) {
        const int64_t id = tags[chosen];
        // UserSelected runs first and can veto the change or delete the button, hence the further
        // test before SetSelectedID.
        if (!UserSelected || !UserSelected(id)) {
            if (self)
                SetSelectedID(id);
        }
    }
    // A real menu takes the release while it is open: end the pressed look when no button is held.
    if (self && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        mHighlighted = false;
        update();
    }
    return true;
}

void QVMenuButton::MouseUp(int, int)
{
    mHighlighted = false;
    update();
}

void QVMenuButton::Paint(platform::Graphics &g)
{
    const QColor fill = mHighlighted ? QColor(0x88, 0x88, 0x88) : QColor(0x44, 0x44, 0x44);
    const QColor border = mHighlighted ? QColor(0xCC, 0xCC, 0xCC) : QColor(0x88, 0x88, 0x88);
    const QColor caption = mHighlighted ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xDD, 0xDD, 0xDD);
    // The caption is MenuTitle's text if there is any, then the selected item's label, and
    // "Unknown" if no line has that id.
    QString title = MenuTitle ? MenuTitle() : QString();
    if (title.isEmpty())
        title = StringForID(mSelectedID);
    BrevantUIHelpers::DrawRoundButton(g, title, 0, 0, g.Width(), g.Height(), fill, border, caption, true, false);
}
