#pragma once
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

#include "device/OnExisting.h"
#include "editors/cues/CueStackChanges.h"

class QVEditorPanel;
class QVResourceListBox;

// Copies a cue's or preset's file on the device under the number the user confirmed. The device copies
// the file itself, so the row need not have been read. A copy follows the stores under way, so that it
// copies what the user applied, and a move of the stack's folder waits for its answer.
class CueDuplicator : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // "Cue 1.5" or "Preset 3".
        std::function<QString(int64_t number)> name;
        // The device has made the copy.
        std::function<void(int64_t newNumber)> copied;
    };
    // page lends its show files; changes is the page's, and outlives the duplicator.
    CueDuplicator(QVEditorPanel *page, QVResourceListBox *list, bool cueIdiom, CueStackChanges &changes,
                  Hooks hooks);

    void Duplicate(int64_t sourceNumber, int64_t newNumber);

private:
    // A record's file name without its extension: "1.50" for cue 1.5, "3" for preset 3.
    QString FileName(int64_t number) const;
    void RequestCopy(const QString &from, const QString &to, OnExisting onExisting, int64_t sourceNumber,
                     int64_t newNumber, const CueStackChanges::Token &change);
    void SendCopy(const QString &from, const QString &to, OnExisting onExisting, int64_t newNumber,
                  const QString &failure, const CueStackChanges::Token &change);

    QVEditorPanel *mPage;
    QVResourceListBox *mList;
    const bool mCueIdiom;
    CueStackChanges &mChanges;
    const Hooks mHooks;
};
