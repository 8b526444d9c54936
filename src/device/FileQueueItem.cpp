#include "device/FileQueueItem.h"

#include "core/Logging.h"
#include "device/FileQueueCallback.h"
#include "device/FileQueueCopyLocalFile.h"
#include "device/FileQueueCreateDirectory.h"
#include "device/FileQueueDeleteItem.h"
#include "device/FileQueueMoveItem.h"
#include "device/FileQueueStoreFile.h"
#include "device/FileQueueStoreNewResource.h"
#include "device/FileQueueStoreResource.h"

std::shared_ptr<FileQueueItem> FileQueueItem::Callback(CallbackMethod method, const QVariant &userData)
{
    return std::make_shared<FileQueueCallback>(std::move(method), userData);
}

std::shared_ptr<FileQueueItem> FileQueueItem::CopyLocalFile(const QString &srcFile, const QString &dstPath,
                                                            QVWebDAVListener *listener)
{
    return std::make_shared<FileQueueCopyLocalFile>(srcFile, dstPath, listener);
}

std::shared_ptr<FileQueueItem> FileQueueItem::CreateDirectory(const QString &dstPath, QVWebDAVListener *listener)
{
    return std::make_shared<FileQueueCreateDirectory>(dstPath, listener);
}

std::shared_ptr<FileQueueItem> FileQueueItem::DeleteItem(const QString &path, QVWebDAVListener *listener)
{
    return std::make_shared<FileQueueDeleteItem>(path, listener);
}

std::shared_ptr<FileQueueItem> FileQueueItem::MoveItem(const QString &srcPath, const QString &dstPath,
                                                       OnExisting onExisting, QVWebDAVListener *listener)
{
    return std::make_shared<FileQueueMoveItem>(srcPath, dstPath, onExisting, listener);
}

std::shared_ptr<FileQueueItem> FileQueueItem::StoreFile(const QString &dstPath, std::shared_ptr<QByteArray> data,
                                                        QVWebDAVListener *listener)
{
    return std::make_shared<FileQueueStoreFile>(dstPath, std::move(data), listener);
}

std::shared_ptr<FileQueueItem> FileQueueItem::StoreResource(std::shared_ptr<Resource> res, QVWebDAVListener *listener)
{
    return std::make_shared<FileQueueStoreResource>(std::move(res), listener);
}

std::shared_ptr<FileQueueItem> FileQueueItem::StoreNewResource(std::shared_ptr<Resource> res, QByteArray own,
                                                               QVWebDAVListener *listener)
{
    return std::make_shared<FileQueueStoreNewResource>(std::move(res), std::move(own), listener);
}
