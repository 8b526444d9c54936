#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Resource;

// Show objects carried over the clipboard: each with the number its list showed and its kind. The
// bundle text is the entries back to back, each "class,number,kind,length," and then the record's
// bytes, under the private clipboard type "BrevantStudio.ResourceBundle".
class ResourceBundle {
public:
    static const QString kClipboardType;

    virtual ~ResourceBundle() = default;

    // Parallel lists: entry i of each belongs to the same object.
    QList<std::shared_ptr<Resource>> res;
    QList<int64_t> resID;
    QList<int64_t> resType;

    virtual void AddResource(const std::shared_ptr<Resource> &object, int64_t number, int64_t kind);
    // An empty bundle leaves the clipboard as it is.
    virtual void CopyToClipboard() const;
    virtual QByteArray StringValue() const;
    // Replaces the contents with the objects read from text; reading ends quietly at the first
    // incomplete entry or unknown class, keeping what was read before.
    virtual void StringValue(const QByteArray &text);

    // Null when the clipboard holds no bundle; otherwise a bundle, empty when the data yields nothing.
    static std::unique_ptr<ResourceBundle> GetFromClipboard();
    static bool IsBundleAvailable();
    static bool IsClassAvailable(const QString &className);
};
