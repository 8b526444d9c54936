#pragma once
#include <QJsonObject>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "controls/svg/Picture.h"
#include "platform/Canvas.h"
#include "platform/ControlSet.h"

class QLabel;
class SuperSeparator;
namespace platform {
class DragItem;
}

// One tile of the object library: the kind's icon over its name. A press highlights it; pulling it
// more than 3 pixels away starts a drag of the kind's key as plain text.
class LibraryItem : public platform::Canvas {
    Q_OBJECT
public:
    explicit LibraryItem(QWidget *parent = nullptr);

    const QJsonObject &data() const { return mData; }
    // Decodes the "icon" data URI; an undecodable one throws and leaves the old picture.
    void data(const QJsonObject &value);
    // Written by the palette: the entry's key in its library, which is what a drag carries.
    void SetKey(const QString &key) { mData.insert(QStringLiteral("key"), key); }
    bool highlighted() const { return mHighlighted; }
    void highlighted(bool value);
    const std::optional<DrawSVG::Picture> &icon() const { return mIcon; }

    // Starts the drag; the toolkit's drag when empty.
    std::function<void(platform::DragItem &drag)> DragStarter;

signals:
    void SelectItem(LibraryItem *item);

protected:
    void Paint(platform::Graphics &g) override;
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;

private:
    QJsonObject mData;
    bool mHighlighted = false;
    std::optional<DrawSVG::Picture> mIcon;
    int64_t mMouseDownX = 0;
    int64_t mMouseDownY = 0;
};

// The palette of the kinds of layout object the page editor offers, up to three tiles to a row under
// its title, as many as its width gives room. Every update lays every tile out anew from the library
// it is given.
class LibraryView : public QWidget {
    Q_OBJECT
public:
    explicit LibraryView(QWidget *parent = nullptr);

    // An entry whose icon does not decode throws: the tiles before it stay, none follow it.
    void UpdateLibraryData(const QJsonObject &library);

    LibraryItem *LibraryItemTemplate(int index) const { return mTiles.At(index); }
    // Places the tiles there are for the palette's width of now; a resize alone moves none.
    void PlaceTiles();
    // How far down the title and the tiles reach.
    int ContentHeight() const;
    QLabel *Label1 = nullptr;
    SuperSeparator *SeparatorLineTop = nullptr;

    // Handed to every tile made from here on (tests watch drags through it).
    std::function<void(platform::DragItem &drag)> DragStarter;

private:
    void LayoutLibraryItems();
    QRect TileRect(int index) const;
    void SelectItemHandler(LibraryItem *item);

    QJsonObject mLibrary;
    platform::ControlSet<LibraryItem> mTiles;
};
