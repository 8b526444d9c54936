#include "device/FileQueueItem.h"

#include <QCoreApplication>

#include "core/Logging.h"
#include "device/FileQueueCallback.h"
#include "device/FileQueueCopyLocalFile.h"
#include "device/FileQueueWrite.h"
#include "core/StringExtensions.h"
#include "model/Resource.h"

RequestReply *FileQueueItem::Reply() const
{
    if (reply)
        return reply.data();
    return MakeReply(QCoreApplication::instance());
}

std::shared_ptr<FileQueueItem> FileQueueItem::Callback(CallbackMethod method, const QVariant &userData)
{
    return std::make_shared<FileQueueCallback>(std::move(method), userData);
}

std::shared_ptr<FileQueueItem> FileQueueItem::CopyLocalFile(const QString &srcFile, const QString &dstPath,
                                                            RequestReply *reply)
{
    return std::make_shared<FileQueueCopyLocalFile>(srcFile, dstPath, reply);
}

std::shared_ptr<FileQueueItem> FileQueueItem::Write(const ShowWrite &write, const QString &description,
                                                    RequestReply *reply)
{
    return std::make_shared<FileQueueWrite>([write] { return write; }, description, reply);
}

std::shared_ptr<FileQueueItem> FileQueueItem::CreateDirectory(const QString &dstPath, RequestReply *reply)
{
    return Write(ShowWrite::MakeFolder(dstPath), QStringLiteral("Create directoty ") + dstPath, reply);
}

std::shared_ptr<FileQueueItem> FileQueueItem::CreateNewDirectory(const QString &dstPath, RequestReply *reply)
{
    ShowWrite make = ShowWrite::MakeFolder(dstPath);
    make.OnTaken(ShowWrite::Taken::Refuse);
    return Write(make, QStringLiteral("Create new directory ") + dstPath, reply);
}

std::shared_ptr<FileQueueItem> FileQueueItem::DeleteItem(const QString &path, RequestReply *reply)
{
    return Write(ShowWrite::Delete(path), QStringLiteral("Delete ") + path, reply);
}

std::shared_ptr<FileQueueItem> FileQueueItem::MoveItem(const QString &srcPath, const QString &dstPath,
                                                       ShowWrite::Taken taken, RequestReply *reply)
{
    ShowWrite move = ShowWrite::Move(srcPath, dstPath);
    move.OnTaken(taken);
    return Write(move, QStringLiteral("Move ") + srcPath + QStringLiteral(" to ") + dstPath, reply);
}

std::shared_ptr<FileQueueItem> FileQueueItem::MoveItemIfThere(const QString &srcPath, const QString &dstPath,
                                                              ShowWrite::Taken taken, RequestReply *reply)
{
    auto item = std::static_pointer_cast<FileQueueWrite>(MoveItem(srcPath, dstPath, taken, reply));
    item->sourceMayBeMissing = true;
    return item;
}

std::shared_ptr<FileQueueItem> FileQueueItem::StoreFile(const QString &dstPath, std::shared_ptr<QByteArray> data,
                                                        RequestReply *reply)
{
    return std::make_shared<FileQueueWrite>(
        [dstPath, data] { return ShowWrite::StoreFile(dstPath, data ? *data : QByteArray()); },
        QStringLiteral("Store ") + dstPath, reply);
}

std::shared_ptr<FileQueueItem> FileQueueItem::StoreResource(std::shared_ptr<Resource> res, RequestReply *reply,
                                                            ShowWrite::Taken taken)
{
    const QString leaf = StringExtensions::PathLeaf(res ? res->Path() : QString());
    ShowWrite store = ShowWrite::StoreResource(std::move(res));
    store.OnTaken(taken);
    return Write(store, QStringLiteral("Store resource ") + leaf, reply);
}

std::shared_ptr<FileQueueItem> FileQueueItem::StoreResourceOver(std::shared_ptr<Resource> res, ShowWrite::LayOver lay,
                                                                RequestReply *reply, ShowWrite::Taken taken)
{
    const QString leaf = StringExtensions::PathLeaf(res ? res->Path() : QString());
    ShowWrite store = ShowWrite::StoreResource(std::move(res));
    store.OnTaken(taken).Over(std::move(lay));
    return Write(store, QStringLiteral("Store resource ") + leaf, reply);
}

std::shared_ptr<FileQueueItem> FileQueueItem::StoreNewResource(std::shared_ptr<Resource> res, QByteArray own,
                                                               RequestReply *reply)
{
    const QString leaf = StringExtensions::PathLeaf(res ? res->Path() : QString());
    ShowWrite store = ShowWrite::StoreResource(std::move(res));
    store.OnTaken(ShowWrite::Taken::Refuse).Own(std::move(own));
    return Write(store, QStringLiteral("Store new resource ") + leaf, reply);
}
