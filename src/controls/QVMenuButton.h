#pragma once
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/Canvas.h"

// A pill-shaped button with a down arrow whose click pops up a menu built afresh from menuItems, lines
// "id|label" separated by carriage returns. The chosen id becomes selectedID, whose label is the
// caption. The owner steers it through BuildMenu, ItemState, ItemIcon, MenuTitle and UserSelected.
class QVMenuButton : public platform::Canvas {
    Q_OBJECT
public:
    // The tag of separator entries.
    static constexpr int64_t SeparatorTag = 9999;

    struct Item {
        int64_t id = 0;
        QString label;
        bool separator = false;
    };
    // menuItems cut at every carriage return, each line read as "id|label": the id is the line's
    // number unless the text before the first bar is a whole decimal number (fraction dropped toward
    // zero) that fits 64 bits. A label "-" is a separator. An empty text has no lines.
    static QList<Item> ParseItems(const QString &menuItems);

    explicit QVMenuButton(QWidget *parent = nullptr);

    // A plain field, read at every click and paint; setting it does not repaint.
    QString menuItems;
    // Stored only.
    QString text;

    int64_t selectedID() const { return mSelectedID; }
    // Any value; repaints and raises nothing.
    void SetSelectedID(int64_t id);

    // The label of the first non-separator line with that id; "Unknown" when none has it.
    virtual QString StringForID(int64_t id) const;

    bool Highlighted() const { return mHighlighted; }

    // Entry states: true when the handler decided enabled and checked itself.
    std::function<bool(int64_t id, bool &enabled, bool &checked)> ItemState;
    // An entry's icon; a null image for none.
    std::function<QImage(const QString &label, int64_t id)> ItemIcon;
    // A non-empty result replaces the caption.
    std::function<QString()> MenuTitle;
    // True when the handler dealt with the choice itself; selectedID then stays.
    std::function<bool(int64_t id)> UserSelected;

signals:
    // At Open and at the start of every click, before menuItems is read.
    void BuildMenu();

protected:
    void Open() override;
    bool MouseDown(int x, int y) override;
    void MouseUp(int x, int y) override;
    void Paint(platform::Graphics &g) override;

private:
    int64_t mSelectedID = 0;
    bool mHighlighted = false;
};
