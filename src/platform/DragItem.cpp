/*
 * Keeps two pointers to the drag's data: reading goes through mData, writing through mOwned. An
 * item made from incoming data has no mOwned, so its setters do nothing.
 */
#include "platform/DragItem.h"

#include <QMimeData>

namespace platform {

DragItem::DragItem() : mOwned(std::make_unique<QMimeData>()), mData(mOwned.get()) {}

DragItem::DragItem(const QMimeData *incoming) : mData(incoming) {}

// Defined here because unique_ptr needs the complete QMimeData to delete it, and the header only
// declares it.
DragItem::~DragItem() = default;

bool DragItem::HasRawData(const QString &type) const
{
    return mData && mData->hasFormat(type);
}

QByteArray DragItem::RawData(const QString &type) const
{
    return mData ? mData->data(type) : QByteArray();
}

void DragItem::SetRawData(const QString &type, const QByteArray &data)
{
    if (mOwned)
        mOwned->setData(type, data);
}

bool DragItem::HasText() const
{
    return mData && mData->hasText();
}

QString DragItem::Text() const
{
    return mData ? mData->text() : QString();
}

void DragItem::SetText(const QString &text)
{
    if (mOwned)
        mOwned->setText(text);
}

QList<QUrl> DragItem::FolderItems() const
{
    QList<QUrl> items;
    if (!mData)
        return items;
    for (const QUrl &url : mData->urls())
        if (url.isLocalFile())
            items.append(url);
    return items;
}

void DragItem::SetFolderItems(const QList<QUrl> &items)
{
    if (mOwned)
        mOwned->setUrls(items);
}

QMimeData *DragItem::TakeData()
{
    // From here on readers answer empty and setters do nothing; the caller owns the returned data,
    // and a second call returns null.
    mData = nullptr;
    return mOwned.release();
}

} // namespace platform
