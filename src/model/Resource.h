#pragma once
#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "model/Range.h"

// A show object: anything the show keeps as one file of its own. The number names the file and
// is never part of the record.
class Resource {
public:
    explicit Resource(int64_t id = -1);
    virtual ~Resource();

    // A new object of the same kind filled from this one's record, in the same folder with the same
    // number. Pending number, sub-kind and flags are those of a new object.
    virtual std::shared_ptr<Resource> Clone() const;
    virtual QString FileExtension() const;
    virtual QString FileName() const;
    // The number as the user reads it.
    virtual QString IDString() const;
    virtual bool IsEmpty() const;
    // Same record bytes (letter case matters), number, pending number, sub-kind and outside-change flag.
    virtual bool IsEqualTo(const Resource *other) const;
    bool IsEqualTo(const std::shared_ptr<const Resource> &other) const { return IsEqualTo(other.get()); }
    virtual std::shared_ptr<Resource> NewInstance() const;
    virtual bool PartiallyLoaded() const;
    virtual QString Path() const;
    // The part of the file that is loaded and stored; none means the whole file.
    virtual std::optional<::Range> Range() const;
    // The record: the bytes of the object's file.
    virtual QByteArray StringValue() const;
    // Fills the object from a record. A record of another kind or version clears valid and
    // changes nothing else.
    virtual void StringValue(const QByteArray &record);

    // The kind's class name, as the clipboard bundle writes it and FromClassName reads it.
    virtual QString ClassName() const { return QStringLiteral("Resource"); }
    // An empty object of the kind with that class name (any letter case); null for an unknown name.
    static std::shared_ptr<Resource> FromClassName(const QString &name);

    int64_t resID = -1;
    // The number the user gave it that its file does not have yet; -1 for none.
    int64_t newResID = -1;
    int64_t resType = 0;
    QString directory;
    bool valid = false;
    bool externalChanges = false;

protected:
    Resource(const Resource &) = default;
    Resource &operator=(const Resource &) = default;
};

Q_DECLARE_METATYPE(std::shared_ptr<Resource>)

// Another client changed an object's file while the user was editing the object. base is the
// record the user's edits began from, fresh what the file holds now. Each field of edited that
// still holds what base held takes what fresh holds; each field the user changed keeps the edit.
// So neither the user's edits nor the other client's changes to the fields the user left alone are
// lost. Fields are those of the record as the object keeps them (a cue's levels are one field), a
// station's settings the keys of its file as SettingsUnits groups them. Objects of another kind than
// edited, or of a kind whose fields are not known here, take fresh whole when the user changed
// nothing, and keep the edits whole otherwise.
// Number, pending number and flags stay edited's own.
void LayEditsOver(Resource &edited, const Resource &base, const Resource &fresh);
