#include "app/QVProjectListBox.h"

#include <QFileInfo>

#include "base/Text.h"
#include "core/FileExtensions.h"
#include "device/Brevant.h"
#include "platform/Keys.h"
#include "platform/Pictures.h"

namespace {
QString NativePath(const QString &folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}
} // namespace

QVProjectListBox::QVProjectListBox(QWidget *parent) : SuperListBox(parent)
{
    SetColumnCount(2);
    SetColumnWidths(QStringLiteral("31%,69%"));
    ColumnsResizable = true;
    SetHasHeading(true);
    SetHeading(0, QStringLiteral("Project"));
    SetHeading(1, QStringLiteral("Path"));
    SetDefaultRowHeight(18);
    SelectionType = SelectionTypes::Single;
    EnableDrag = true;
    EnableDragReorder = false;
    CellTextPaint = [this](platform::Graphics &g, int row, int column, int x, int y, bool dragImage) {
        return HandleCellTextPaint(g, row, column, x, y, dragImage);
    };
    KeyDown = [this](const QString &key) { return HandleKeyDown(key); };
}

void QVProjectListBox::Event_Open()
{
    PressHeader(0);
    SuperListBox::Event_Open();
}

QVProjectListRowDataPtr QVProjectListBox::AddProjectToList(const QString &folder)
{
    const QString path = NativePath(folder);
    for (int row = 0; row < ListCount(); ++row) {
        const QVProjectListRowDataPtr data = rowData(row);
        if (platform::SameText(data->file, path))
            return data;
    }
    auto device = Brevant::MakeShared(DeviceIdentity::Project(QDir(path)));
    emit ListBecameEmpty(false);
    AddRow(QString());
    const int row = LastIndex();
    const QVProjectListRowDataPtr data = rowData(row);
    data->brevant = device;
    data->file = path;
    RefreshRow(row);
    SortWithNoUpdates();
    return data;
}

QString QVProjectListBox::GetCellText(const QVProjectListRowData &data, int column)
{
    if (column == 0)
        return QFileInfo(data.file).fileName();
    if (column == 1)
        return data.file;
    return QStringLiteral("?");
}

void QVProjectListBox::HandleRemoveRow(int row)
{
    if (row < 0 || row >= ListCount())
        return;
    if (Expanded(row))
        SetExpanded(row, false);
    RemoveRow(row);
    if (ListCount() == 0)
        emit ListBecameEmpty(true);
}

void QVProjectListBox::RefreshRow(int row)
{
    if (row < 0 || row >= ListCount())
        return;
    const QVProjectListRowDataPtr data = rowData(row);
    for (int column = 0; column < ColumnCount(); ++column)
        SetCell(row, column, GetCellText(*data, column));
}

void QVProjectListBox::RemoveSelectedRows()
{
    for (int row = 0; row < ListCount(); ++row) {
        if (Selected(row))
            HandleRemoveRow(row--);
    }
}

void QVProjectListBox::RenameItem(const QString &oldPath, const QString &newPath)
{
    // Folder references here are plain paths, which do not follow a folder that moves.
    const QString from = NativePath(oldPath);
    for (int row = 0; row < ListCount(); ++row) {
        const QVProjectListRowDataPtr data = rowData(row);
        if (!oldPath.isEmpty() && platform::SameText(data->file, from))
            data->file = NativePath(newPath);
        if (data->brevant)
            data->brevant->ProjectFolderMoved(QDir(data->file));
        RefreshRow(row);
    }
}

QVProjectListRowDataPtr QVProjectListBox::rowData(int row)
{
    if (row < 0 || row >= ListCount())
        return nullptr;
    const QVariant tag = RowTag(row);
    if (tag.canConvert<QVProjectListRowDataPtr>()) {
        if (QVProjectListRowDataPtr data = tag.value<QVProjectListRowDataPtr>())
            return data;
    }
    auto data = std::make_shared<QVProjectListRowData>();
    SetRowTag(row, QVariant::fromValue(data));
    return data;
}

void QVProjectListBox::rowData(int row, const QVProjectListRowDataPtr &value)
{
    if (row >= 0 && row < ListCount())
        SetRowTag(row, QVariant::fromValue(value));
}

int QVProjectListBox::RowOf(const QVProjectListRowDataPtr &data) const
{
    for (int row = 0; row < ListCount(); ++row) {
        const QVariant tag = RowTag(row);
        if (tag.canConvert<QVProjectListRowDataPtr>() && tag.value<QVProjectListRowDataPtr>() == data)
            return row;
    }
    return -1;
}

bool QVProjectListBox::ShouldAcceptDrag(const platform::DragItem &drag)
{
    if (drag.HasRawData(QStringLiteral("qv2.show")))
        return true;
    const QList<QUrl> items = drag.FolderItems();
    return !items.isEmpty() && FileExtensions::IsValidBrevantProject(items.first().toLocalFile());
}

bool QVProjectListBox::HandleCellTextPaint(platform::Graphics &g, int row, int column, int x, int y, bool dragImage)
{
    if (column == 0) {
        g.DrawPicture(platform::Pictures::Named(QStringLiteral("File_Show")), x, 1);
        g.DrawText(Cell(row, column), x + 22, y);
    } else if (!dragImage) {
        g.DrawText(Cell(row, column), x, y);
    }
    return true;
}

bool QVProjectListBox::HandleKeyDown(const QString &key)
{
    if (OpenSelectionOnReturn(key))
        return true;
    const char16_t code = key.isEmpty() ? 0 : key[0].unicode();
    if (code != platform::Keys::Backspace && code != platform::Keys::Delete)
        return false;
    RemoveSelectedRows();
    return true;
}
