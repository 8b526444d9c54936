#pragma once
#include <QDir>
#include <QMetaType>
#include <memory>

#include "controls/SuperListBox.h"

class Brevant;

// The record of a project row: the folder and the device object that reads and writes it.
class QVProjectListRowData {
public:
    std::shared_ptr<Brevant> brevant;
    QString file; // the folder's native path
};
using QVProjectListRowDataPtr = std::shared_ptr<QVProjectListRowData>;
Q_DECLARE_METATYPE(QVProjectListRowDataPtr)

// The navigator's list of offline show projects: folders on disk that hold "show.cfg".
class QVProjectListBox : public SuperListBox {
    Q_OBJECT
public:
    explicit QVProjectListBox(QWidget *parent = nullptr);

    // The row of folder (letter case ignored), made with its device object when there is none.
    QVProjectListRowDataPtr AddProjectToList(const QString &folder);
    static QString GetCellText(const QVProjectListRowData &data, int column);
    void HandleRemoveRow(int row);
    void RefreshRow(int row);
    void RemoveSelectedRows();
    // Points the row of oldPath at newPath after the project was renamed, then renews every row.
    void RenameItem(const QString &oldPath, const QString &newPath);
    QVProjectListRowDataPtr rowData(int row);
    void rowData(int row, const QVProjectListRowDataPtr &value);
    // The row whose tag is data, or -1.
    int RowOf(const QVProjectListRowDataPtr &data) const;
    static bool ShouldAcceptDrag(const platform::DragItem &drag);

signals:
    void ListBecameEmpty(bool isEmpty);

protected:
    void Event_Open() override;

private:
    bool HandleCellTextPaint(platform::Graphics &g, int row, int column, int x, int y, bool dragImage);
    bool HandleKeyDown(const QString &key);
};
