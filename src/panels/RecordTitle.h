#pragma once
#include <QString>

// One record as the user is told of it: its kind and number ("Macro 3"), its name where records of
// the kind are told apart by it ("Station 7 "Lobby""), and what holds it ("Button 60 of "Big
// Panel 1"").
QString RecordTitle(const QString &kind, const QString &number, const QString &name = {},
                    const QString &within = {});
