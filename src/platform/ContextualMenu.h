#pragma once
#include <QList>
#include <QPoint>
#include <QString>
#include <QVariant>

class QWidget;

// A contextual menu built anew for each request: entries with a text, a tag of any type, an
// enabled state and a check mark. An entry whose text is "-" is a separator.
namespace platform {

class ContextualMenu {
public:
    struct Item {
        QString text;
        QVariant tag;
        bool enabled = true;
        bool checked = false;
        bool IsSeparator() const { return text == QLatin1String("-"); }
    };

    void Append(const Item &item) { mItems.append(item); }
    void Append(const QString &text, const QVariant &tag = {}, bool enabled = true, bool checked = false);
    void AppendSeparator() { Append(QStringLiteral("-")); }
    qsizetype Count() const { return mItems.size(); }
    const Item &At(qsizetype index) const { return mItems.at(index); }
    const QList<Item> &Items() const { return mItems; }

    // Shows the menu through the Ui at globalPosition; the chosen entry, or nothing when the menu
    // was dismissed or a separator or disabled entry came back.
    const Item *Popup(const QPoint &globalPosition) const;

private:
    QList<Item> mItems;
};

} // namespace platform
