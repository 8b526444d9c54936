// The Variables page's in-place editing: moving the editor, the keys of a name, the name rules, the
// end of an edit with the commands it sends, New and Delete, and the drawing of the value columns.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "base/Text.h"
#include "controls/SuperListBox.h"
#include "controls/SuperSpriteButton.h"
#include "core/Logging.h"
#include "editors/variables/VariablesEditorPanel.h"
#include "panels/DeviceCommand.h"
#include "panels/UnsendableText.h"
#include "platform/Graphics.h"
#include "platform/Keys.h"
#include "platform/Ui.h"

namespace {

const QString kVariableNameCharacters =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-");

// Keys a name cell lets through besides the name characters: they edit, move or end the edit.
bool VariableNameEditingKey(char16_t code)
{
    using namespace platform::Keys;
    return code == Backspace || code == Escape || code == Left || code == Right || code == Up || code == Down ||
           code == Enter;
}

QString QuotedVariableText(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

// ---------------------------------------------------------------- commands

QString VariablesEditorPanel::SetCommand(const QString &name, const QString &value)
{
    return QuotedVariableText(name) + u'=' + QuotedVariableText(value);
}

QString VariablesEditorPanel::RenameCommand(const QString &name, const QString &value, const QString &oldName)
{
    return SetCommand(name, value) + u';' + QuotedVariableText(oldName) + QStringLiteral("=\"\"");
}

QString VariablesEditorPanel::ClearCommand(const QString &name)
{
    return QuotedVariableText(name) + QStringLiteral("=\"\"");
}

void VariablesEditorPanel::SendVariableCommand(const QString &command, const QStringList &parts)
{
    // The texts go into the command as they are: a quote or a line break would end it and let the rest
    // run as commands of its own, and an empty name is no variable. The cell keeps what was typed.
    static const QString subjects[] = {QStringLiteral("Its name"), QStringLiteral("Its value"),
                                       QStringLiteral("Its former name")};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (const std::optional<QChar> refused =
                UnsendableText::FirstRefused(parts[i], UnsendableText::Rule::QuotesAndLineBreaks)) {
            qCInfo(lcUi) << "not sent to the device, a quote or line break would split it:" << command;
            UnsendableText::Tell(this, QStringLiteral("The variable was not changed on the device."),
                                 subjects[std::min<qsizetype>(i, 2)], *refused);
            return;
        }
    }
    if (parts.isEmpty() || parts.first().isEmpty())
        return;
    DeviceCommand::Send(deviceCommands(), command,
                        {window(), QStringLiteral("The command \"%1\" was not carried out.").arg(command),
                         {QStringLiteral("The command \"%1\"").arg(command)}});
}

// ---------------------------------------------------------------- moving the editor

bool VariablesEditorPanel::IsNone(int row, int column) const
{
    return List->CellTag(row, column).toInt() == kNoneMarker;
}

bool VariablesEditorPanel::ValidateName(const QString &name, int row) const
{
    if (name.isEmpty())
        return false;
    for (int other = 0; other < List->ListCount(); ++other)
        if (other != row && platform::SameText(List->Cell(other, kNameColumn), name))
            return false;
    return true;
}

bool VariablesEditorPanel::ValidateCell(int row, int column) const
{
    if (column != kNameColumn || row < 0 || row >= List->ListCount())
        return true;
    // The open editor's text is what leaving the cell will commit.
    QLineEdit *editor = List->ActiveCell();
    const bool open = editor && row == mEditingRow && column == mEditingColumn;
    return ValidateName(open ? editor->text() : List->Cell(row, column), row);
}

void VariablesEditorPanel::ListboxEditCell(int row, int column, bool resort)
{
    // Leaving a name cell sorts the list; the list follows its target row through that sort itself.
    Q_UNUSED(resort)
    if (row < 0 || row >= List->ListCount() || column < kNameColumn || column > kCurrentColumn)
        return;
    if ((row != mEditingRow || column != mEditingColumn) && !ValidateCell(mEditingRow, mEditingColumn)) {
        platform::Ui::Current().Beep();
        return;
    }
    const qint64 mark = ++mEditTargetSerial;
    List->SetCellTag(row, kNonVolatileColumn, mark);
    mLastRow = row;
    mLastColumn = column;
    // A value that is no longer current must not be what the editor starts from.
    if (IsNone(row, column))
        List->SetCell(row, column, QString());
    List->EditCell(row, column);
    int target = -1;
    for (int r = 0; r < List->ListCount(); ++r) {
        if (List->CellTag(r, kNonVolatileColumn).toLongLong() == mark) {
            target = r;
            List->SetCellTag(r, kNonVolatileColumn, QVariant());
            break;
        }
    }
    if (target < 0 || !List->IsEditing()) {
        mEditingRow = mEditingColumn = -1;
        return;
    }
    mLastRow = mEditingRow = target;
    mLastColumn = mEditingColumn = column;
}

bool VariablesEditorPanel::ListboxKeyDownHandler(const QString &key)
{
    if (key.size() != 1)
        return false;
    const char16_t code = key.at(0).unicode();
    if (code == platform::Keys::Tab) {
        const int last = LiveColumnVisible() ? kCurrentColumn : kDefaultColumn;
        const int count = List->ListCount();
        int row = mLastRow;
        int column = mLastColumn;
        if (!(platform::Ui::Current().AsyncModifiers() & Qt::ShiftModifier)) {
            if (column + 1 <= last) {
                ++column;
            } else {
                row = row + 1 < count ? row + 1 : 0;
                column = kNameColumn;
            }
        } else if (column - 1 >= 0) {
            --column;
        } else {
            row = row - 1 >= 0 ? row - 1 : count - 1;
            column = last;
        }
        ListboxEditCell(row, column, true);
        return true;
    }
    if (mLastColumn != kNameColumn)
        return false;
    if (kVariableNameCharacters.contains(key.at(0)) || VariableNameEditingKey(code))
        return false;
    platform::Ui::Current().Beep();
    return true;
}

void VariablesEditorPanel::CommitOpenEditor()
{
    if (QLineEdit *editor = List->ActiveCell()) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
    }
}

// ---------------------------------------------------------------- the end of an edit

void VariablesEditorPanel::List_CellAction(int row, int column)
{
    if (row < 0 || row >= List->ListCount())
        return;
    List->setSelectedRow(row);
    List->SetRowTag(row, 0);
    mEditingRow = mEditingColumn = -1;
    if (!editable()) {
        Update();
        return;
    }
    switch (column) {
    case kNameColumn: {
        const QString name = List->Cell(row, kNameColumn);
        if (!ValidateName(name, row)) {
            List->RemoveRow(row);
            Update();
            return;
        }
        const QString reported = List->CellTag(row, kNameColumn).toString();
        List->SortWithNoUpdates();
        row = RowForVariable(name);
        List->setSelectedRow(row);
        const QString current = List->Cell(row, kCurrentColumn);
        // Renaming a variable to the name it has would clear it; one never reported has nothing to rename.
        if (!reported.isEmpty() && !platform::SameText(reported, name))
            SendVariableCommand(RenameCommand(name, current, reported), {name, current, reported});
        break;
    }
    case kDefaultColumn: {
        const QString value = List->Cell(row, kDefaultColumn);
        List->SetCellTag(row, kDefaultColumn, value.isEmpty() ? kNoneMarker : 0);
        if (IsNone(row, kCurrentColumn)) {
            const QString name = List->Cell(row, kNameColumn);
            SendVariableCommand(SetCommand(name, value), {name, value});
            List->SetCell(row, kCurrentColumn, value);
            List->SetCellTag(row, kCurrentColumn, value.isEmpty() ? kNoneMarker : 0);
        }
        break;
    }
    case kCurrentColumn: {
        List->SetCellTag(row, kCurrentColumn, 0);
        const QString name = List->Cell(row, kNameColumn);
        const QString value = List->Cell(row, kCurrentColumn);
        SendVariableCommand(SetCommand(name, value), {name, value});
        break;
    }
    default:
        break;
    }
    Update();
}

void VariablesEditorPanel::List_DoubleClick()
{
    if (RefuseUntilLoaded())
        return;
    if (mLastColumn >= kNameColumn && mLastColumn <= kCurrentColumn)
        ListboxEditCell(mLastRow, mLastColumn, true);
}

void VariablesEditorPanel::List_UserChanged()
{
    DeleteButton->setEnabled(!List->SelectedRows().isEmpty());
}

// ---------------------------------------------------------------- New and Delete

void VariablesEditorPanel::DoNewVariable()
{
    if (RefuseUntilLoaded())
        return;
    if (mEditingRow != -1 && mEditingColumn != -1 && !ValidateCell(mEditingRow, mEditingColumn)) {
        platform::Ui::Current().Beep();
        return;
    }
    List->AddRow(QStringList{QString(), QString(), QString(), QString()});
    const int row = List->LastIndex();
    List->SetCellTag(row, kDefaultColumn, kNoneMarker);
    List->SetCellTag(row, kCurrentColumn, kNoneMarker);
    mLastRow = row;
    mLastColumn = kNameColumn;
    ListboxEditCell(row, kNameColumn, false);
}

void VariablesEditorPanel::DeleteSelectedRows()
{
    if (RefuseUntilLoaded())
        return;
    CommitOpenEditor();
    const QList<int> rows = List->SelectedRows();
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const int row = rows.at(i);
        if (!IsNone(row, kCurrentColumn)) {
            const QString name = List->Cell(row, kNameColumn);
            SendVariableCommand(ClearCommand(name), {name});
        }
        List->RemoveRow(row);
    }
    Update();
    mEditingRow = mEditingColumn = -1;
    DeleteButton->setEnabled(false);
}

// ---------------------------------------------------------------- drawing

bool VariablesEditorPanel::List_CellTextPaint(platform::Graphics &g, int row, int column)
{
    if ((column == kDefaultColumn || column == kCurrentColumn) && IsNone(row, column)) {
        g.SetDrawingColor(QColor(0xAA, 0xAA, 0xAA));
        g.SetItalic(true);
        g.DrawText(QStringLiteral("(none)"), 0, 15);
        return true;
    }
    if (column == kCurrentColumn &&
        !platform::SameText(List->Cell(row, kCurrentColumn), List->Cell(row, kDefaultColumn)))
        g.SetBold(true);
    return false;
}
