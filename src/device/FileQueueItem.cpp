#include "device/FileQueueItem.h"

#include <QCoreApplication>

#include "core/Logging.h"
#include "device/FileQueueCallback.h"
#include "device/FileQueueCopyLocalFile.h"
#include "device/FileQueueCreateDirectory.h"
#include "device/FileQueueDeleteItem.h"
#include "device/FileQueueMoveItem.h"
#include "device/FileQueueStoreFile.h"
#include "device/FileQueueStoreNewResource.h"
#include "device/FileQueueStoreResource.h"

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

std::shared_ptr<FileQueueItem> FileQueueItem::CreateDirectory(const QString &dstPath, RequestReply *reply)
{
    return std::make_shared<FileQueueCreateDirectory>(dstPath, reply);
}

std::shared_ptr<FileQueueItem> FileQueueItem::DeleteItem(const QString &path, RequestReply *reply)
{
    return std::make_shared<FileQueueDeleteItem>(path, reply);
}

std::shared_ptr<FileQueueItem> FileQueueItem::MoveItem(const QString &srcPath, const QString &dstPath,
                                                       OnExisting onExisting, RequestReply *reply)
{
    return std::make_shared<FileQueueMoveItem>(srcPath, dstPath, onExisting, reply);
}

std::shared_ptr<FileQueueItem> FileQueueItem::StoreFile(const QString &dstPath, std::shared_ptr<QByteArray> data,
                                                        RequestReply *reply)
{
    return std::make_shared<FileQueueStoreFile>(dstPath, std::move(data), reply);
}

std::shared_ptr<FileQueueItem> FileQueueItem::StoreResource(std::shared_ptr<Resource> res, RequestReply *reply)
{
    return std::make_shared<FileQueueStoreResource>(std::move(res), reply);
}

std::shared_ptr<FileQueueItem> FileQueueItem::StoreNewResource(std::shared_ptr<Resource> res, QByteArray own,
                                                               RequestReply *reply)
{
    return std::make_shared<FileQueueStoreNewResource>(std::move(res), std::move(own), reply);
}
