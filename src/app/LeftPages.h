#pragma once
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

class QVEditorPanel;

// The pages an editor window makes afresh at each choice, by their row's name, and those of them
// left with what they stored on leaving not on the device, kept out of sight to show again until
// they hold nothing the device lacks.
class LeftPages {
public:
    // The page kept for the row, taken back to be shown; null when none is kept.
    QVEditorPanel *Take(const QString &row);
    void Made(const QString &row, QVEditorPanel *panel);
    // Kept under its row (true) when it is a page made afresh.
    bool Keep(QVEditorPanel *panel);
    // A kept page that holds nothing more the device lacks goes, unless it is the one shown.
    void DropIfSettled(QVEditorPanel *panel, const QVEditorPanel *shown);
    // The row a kept page was left under; null when it is not kept.
    QString RowOf(QVEditorPanel *panel) const;
    QList<QVEditorPanel *> Kept() const;

private:
    QHash<QString, QPointer<QVEditorPanel>> mMade;
    QHash<QString, QPointer<QVEditorPanel>> mKept;
};
