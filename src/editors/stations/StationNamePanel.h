/*
 * Reads and writes a record's name behind the two virtual calls of the base panel. A dynamic_cast
 * picks out records of the panel's own kind; any other record reads as an empty name and is left
 * untouched by a write.
 */
#pragma once
#include "editors/stations/StationObjectPanel.h"
#include "model/StationResource.h"

// A station object panel of one record kind, which edits that kind's name.
template <class Record> class StationNamePanel : public StationObjectPanel {
public:
    using StationObjectPanel::StationObjectPanel;

protected:
    QString RecordName(const Resource &res) const override
    {
        const auto *typed = dynamic_cast<const Record *>(&res);
        return typed ? NameOf(*typed) : QString();
    }
    void SetRecordName(Resource &res, const QString &name) const override
    {
        if (auto *typed = dynamic_cast<Record *>(&res))
            SetNameOf(*typed, name);
    }

private:
    // StationResource keeps its name behind accessors, so these plain overloads win over the
    // templates below, which use a public name field.
    static QString NameOf(const StationResource &station) { return station.name(); }
    static void SetNameOf(StationResource &station, const QString &name) { station.name(name); }
    template <class Other> static QString NameOf(const Other &other) { return other.name; }
    template <class Other> static void SetNameOf(Other &other, const QString &name) { other.name = name; }
};
