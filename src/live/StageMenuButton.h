#pragma once
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/Canvas.h"

// The Stage page's pop-up buttons: a caption and a down arrow; a click builds a menu afresh from
// menuItems (CR-separated lines "id|label", "-" a separator) and the choice becomes selectedID.
class StageMenuButton : public platform::Canvas {
    Q_OBJECT
public:
    struct Item {
        int64_t id = 0;
        QString label;
        bool separator = false;
    };
    // A line's id is its number unless the text before its first bar is a whole number.
    static QList<Item> ParseItems(const QString &menuItems);

    explicit StageMenuButton(QWidget *parent = nullptr);

    QString menuItems;
    int64_t selectedID() const { return mSelectedID; }
    void SetSelectedID(int64_t id);
    // The label of the first line with that id; "Unknown" when none has it.
    QString StringForID(int64_t id) const;

    // True when the handler set the item's enabled and checked states itself.
    std::function<bool(int64_t id, bool &enabled, bool &checked)> ItemState;
    std::function<QImage(const QString &label, int64_t id)> ItemIcon;
    // A non-empty result replaces the caption.
    std::function<QString()> MenuTitle;
    // True when the handler dealt with the choice; selectedID then stays.
    std::function<bool(int64_t id)> UserSelected;

    // The icons of the last menu's entries, one per entry (null for none).
    const QList<QImage> &Icons() const { return mIcons; }

signals:
    // Before every menu, so the owner can fill menuItems.
    void BuildMenu();

protected:
    bool MouseDown(int x, int y) override;
    void Paint(platform::Graphics &g) override;

private:
    int64_t mSelectedID = 0;
    QList<QImage> mIcons;
};
