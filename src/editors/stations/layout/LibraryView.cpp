/*
 * Shows a library of layout objects as a grid of tiles that can be highlighted and dragged.
 * UpdateLibraryData() closes the old tiles and makes one per JSON entry, from index 1 on; index 0
 * of mTiles is a hidden pattern that gives new tiles their first geometry and the grid its top. A
 * press highlights a tile and, through SelectItem, makes the palette clear the others. A longer
 * pull packs the entry's key and a picture of its icon into a drag, which goes to DragStarter or
 * else to Qt.
 */
#include "editors/stations/layout/LibraryView.h"

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "base/RuntimeException.h"
#include "controls/GraphicsExtensions.h"
#include "controls/SuperSeparator.h"
#include "controls/svg/DrawSVG.h"
#include "platform/Anchors.h"
#include "platform/DragItem.h"
#include "platform/Ui.h"

namespace {
constexpr int kLibraryTileHeight = 96;
// Narrower than this, a tile's name is cut: the row holds fewer tiles.
constexpr int kLibraryLeastTileWidth = 90;
constexpr int kLibraryLabelRoom = 15;
constexpr int kLibraryDragSlack = 3;
} // namespace

LibraryItem::LibraryItem(QWidget *parent) : platform::Canvas(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void LibraryItem::data(const QJsonObject &value)
{
    mData = value;
    const QString text = value.value(QStringLiteral("icon")).toString();
    // An entry with no icon, or with one that is not text, clears the picture left from earlier
    // data; such a tile paints only its name and beeps when pulled.
    if (text.isEmpty()) {
        mIcon.reset();
        return;
    }
    mIcon = DrawSVG::MimeDataToSVGPicture(text);
}

void LibraryItem::highlighted(bool value)
{
    if (value == mHighlighted)
        return;
    mHighlighted = value;
    update();
}

void LibraryItem::Paint(platform::Graphics &g)
{
    const int w = width();
    const int h = height();
    g.SetDrawingColor(mHighlighted ? QColor(68, 68, 255) : QColor(Qt::white));
    g.FillRect(0, 0, w, h);
    g.SetDrawingColor(mHighlighted ? QColor(0, 0, 136) : QColor(221, 221, 221));
    g.DrawRect(0, 0, w, h);
    g.SetDrawingColor(Qt::black);
    g.SetTextSize(11);
    const QJsonValue name = mData.value(QStringLiteral("name"));
    GraphicsExtensions::DrawCenteredString(g, name.isUndefined() ? QStringLiteral("?") : name.toString(), w / 2,
                                           h - 7);
    if (mIcon) {
        const QImage bitmap = mIcon->BestBitmap(devicePixelRatioF());
        QPainter *painter = g.ShapePainter();
        painter->drawImage(QRect((w - mIcon->Width()) / 2, (h - kLibraryLabelRoom - mIcon->Height()) / 2,
                                 mIcon->Width(), mIcon->Height()),
                           bitmap);
    }
}

bool LibraryItem::MouseDown(int x, int y)
{
    // Highlighted before the signal goes out: SelectItemHandler() clears the other tiles and
    // leaves this one as it is.
    highlighted(true);
    emit SelectItem(this);
    mMouseDownX = x;
    mMouseDownY = y;
    return true;
}

void LibraryItem::MouseDrag(int x, int y)
{
    const int64_t dx = mMouseDownX - x;
    const int64_t dy = mMouseDownY - y;
    if (std::abs(dx) <= kLibraryDragSlack && std::abs(dy) <= kLibraryDragSlack)
        return;
    if (!mIcon) {
        platform::Ui::Current().Beep();
        return;
    }
    const int w = width();
    const int h = height();
    const int iconW = mIcon->Width();
    const int iconH = mIcon->Height();
    // The icon's place in the tile, moved by the pointer's travel. In a tile 100 wide a 32-wide
    // icon sits at 34; pressed at 50 and now at 58, dx is -8 and x1 is 42. With the hot spot at 58
    // the pointer is still 16 pixels into the icon, as when it was pressed.
    const int x1 = int((w - iconW) / 2 - dx);
    const int y1 = int((h - kLibraryLabelRoom - iconH) / 2 - dy);
    platform::DragItem drag;
    drag.SetText(mData.value(QStringLiteral("key")).toString());
    QImage one(w, h, QImage::Format_ARGB32_Premultiplied);
    one.fill(Qt::transparent);
    {
        QPainter painter(&one);
        painter.drawImage(QRect(x1, y1, iconW, iconH), mIcon->BestBitmap(1));
    }
    QImage two(2 * w, 2 * h, QImage::Format_ARGB32_Premultiplied);
    two.fill(Qt::transparent);
    // Twice the dots per meter on twice the pixels gives both pictures the same physical size.
    two.setDotsPerMeterX(2 * one.dotsPerMeterX());
    two.setDotsPerMeterY(2 * one.dotsPerMeterY());
    {
        QPainter painter(&two);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(2 * x1, 2 * y1, 2 * iconW, 2 * iconH), mIcon->BestBitmap(2));
    }
    drag.DragPicture = one;
    drag.DragPicture2x = two;
    if (DragStarter) {
        DragStarter(drag);
        return;
    }
    auto *qdrag = new QDrag(this);
    qdrag->setPixmap(drag.DragPixmap(devicePixelRatioF()));
    qdrag->setHotSpot(QPoint(x, y));
    qdrag->setMimeData(drag.TakeData());
    platform::Ui::Current().Drag(qdrag, Qt::CopyAction, Qt::CopyAction);
}

LibraryView::LibraryView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LibraryView"));
    setAttribute(Qt::WA_TranslucentBackground);
    resize(300, 300);
    Label1 = new QLabel(QStringLiteral("Object Library"), this);
    Label1->setGeometry(0, 4, 300, 20);
    Label1->setAlignment(Qt::AlignCenter);
    platform::Anchors::Lock(Label1, platform::Anchors::Left | platform::Anchors::Right | platform::Anchors::Top);
    SeparatorLineTop = new SuperSeparator(this);
    SeparatorLineTop->setGeometry(0, -1, 300, 4);
    platform::Anchors::Lock(SeparatorLineTop,
                            platform::Anchors::Left | platform::Anchors::Right | platform::Anchors::Top);
    auto *pattern = new LibraryItem(this);
    pattern->setGeometry(0, 26, 64, 64);
    pattern->hide();
    mTiles.Add(0, pattern);
    mTiles.SetMaker([this](int, LibraryItem *templateControl) {
        auto *tile = new LibraryItem(this);
        if (templateControl)
            tile->setGeometry(templateControl->geometry());
        tile->hide();
        tile->DragStarter = DragStarter;
        connect(tile, &LibraryItem::SelectItem, this, &LibraryView::SelectItemHandler);
        return tile;
    });
}

void LibraryView::UpdateLibraryData(const QJsonObject &library)
{
    mLibrary = library;
    LayoutLibraryItems();
}

void LibraryView::LayoutLibraryItems()
{
    mTiles.CloseFrom(1);
    int index = 1;
    // The tiles follow the library's own order of keys.
    for (auto entry = mLibrary.begin(); entry != mLibrary.end(); ++entry) {
        const int at = index++;
        LibraryItem *tile = mTiles.Make(at);
        tile->setGeometry(TileRect(at));
        if (!entry.value().isObject())
            throw platform::RuntimeException(0, QStringLiteral("The library entry \"%1\" is no object.")
                                                    .arg(entry.key()));
        tile->data(entry.value().toObject());
        // Must follow data(), which replaces the whole object and would drop a key inserted
        // earlier.
        tile->SetKey(entry.key());
        // Shown last, so an entry that throws above leaves its own tile hidden, and
        // ContentHeight() passes over hidden tiles.
        tile->show();
    }
}

// Both edges of a tile are rounded from the exact share and the width is their difference, so
// neighbours meet without a gap or an overlap. At a width of 275 three columns have a share of
// 91.67: tiles start at 0, 92 and 183 and are 92, 91 and 92 wide. Tile 4 is back in column 0, 96
// pixels lower. Under 90 pixels the clamp still gives one column, which keeps the divisions below
// from dividing by zero.
QRect LibraryView::TileRect(int index) const
{
    const int columns = std::clamp(width() / kLibraryLeastTileWidth, 1, 3);
    const double share = width() / double(columns);
    const int column = (index - 1) % columns;
    const int top = mTiles.At(0)->y() + (index - 1) / columns * kLibraryTileHeight;
    const int left = int(std::lround(column * share));
    return QRect(left, top, int(std::lround((column + 1) * share)) - left, kLibraryTileHeight);
}

void LibraryView::PlaceTiles()
{
    // Tiles are numbered from 1 without gaps, so the first null from At() marks the end.
    for (int index = 1; LibraryItem *tile = mTiles.At(index); ++index)
        tile->setGeometry(TileRect(index));
}

int LibraryView::ContentHeight() const
{
    // QRect::bottom() is top + height - 1, hence the + 1: the title at 4, 20 high, reaches down to
    // 24.
    int bottom = Label1->geometry().bottom() + 1;
    // isVisibleTo() asks whether a tile would show along with the palette, so the result also
    // holds while the palette itself is still hidden.
    for (int index = 1; LibraryItem *tile = mTiles.At(index); ++index)
        if (tile->isVisibleTo(this))
            bottom = std::max(bottom, tile->geometry().bottom() + 1);
    return bottom;
}

void LibraryView::SelectItemHandler(LibraryItem *item)
{
    for (int index = 1; LibraryItem *tile = mTiles.At(index); ++index)
        if (tile != item)
            tile->highlighted(false);
}
