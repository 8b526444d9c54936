#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QUrl>
#include <memory>

class QMimeData;

// What a drag carries: raw data by type, text, files and folders, and the picture shown while it
// moves. A drag started here owns its data; a drag arriving from elsewhere is only read.
namespace platform {

class DragItem {
public:
    DragItem();
    explicit DragItem(const QMimeData *incoming);
    ~DragItem();
    DragItem(const DragItem &) = delete;
    DragItem &operator=(const DragItem &) = delete;

    bool HasRawData(const QString &type) const;
    QByteArray RawData(const QString &type) const;
    void SetRawData(const QString &type, const QByteArray &data);

    bool HasText() const;
    QString Text() const;
    void SetText(const QString &text);

    // Local files and folders.
    QList<QUrl> FolderItems() const;
    void SetFolderItems(const QList<QUrl> &items);

    // Shown under the pointer while the drag moves; null for the toolkit's own look.
    QImage DragPicture;
    // The same picture at twice the resolution, for screens of two device pixels a point; null when
    // DragPicture alone serves every screen.
    QImage DragPicture2x;
    // The picture for a screen of that many device pixels a point, sized in points as DragPicture.
    QPixmap DragPixmap(qreal devicePixelRatio) const;

    const QMimeData *Data() const { return mData; }
    // Hands the owned data to a QDrag; the item reads nothing afterwards.
    QMimeData *TakeData();

private:
    std::unique_ptr<QMimeData> mOwned;
    const QMimeData *mData = nullptr;
};

} // namespace platform
