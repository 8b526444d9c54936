#pragma once
#include <QHash>
#include <QString>

// How a WebDAV server spells the paths it lists, where that differs from the program's own encoding.
// A server that names its files in UTF-8 lists "é" as "%C3%A9" and finds the file only by that
// spelling, while a device expects the program's "%E9"; a path is asked for as it was listed.
class ServerSpellings {
public:
    // path: a listed path, decoded; spelling: the same path as the server wrote it. A spelling that
    // is no request target (spaces, characters beyond ASCII) is not learnt.
    void Learn(const QString &path, const QString &spelling);
    // The path's request target: the server's spelling of its longest listed part, the program's own
    // encoding for the rest.
    QString Spell(const QString &path) const;

private:
    // Both without a trailing slash.
    QHash<QString, QString> mSpellings;
};
