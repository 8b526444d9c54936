#include "platform/Ui.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <algorithm>

#include "base/Logging.h"
#include "platform/BlockingCalls.h"

namespace platform {

namespace {
QtUi gQtUi;
Ui *gCurrent = nullptr;

// A grid layout has no row to insert at its top: every item moves down one row to make room.
void PutAboveGrid(QGridLayout &grid, QWidget *widget)
{
    struct Placed {
        QLayoutItem *item;
        int row, column, rowSpan, columnSpan;
    };
    QList<Placed> placed;
    while (grid.count() > 0) {
        Placed p{nullptr, 0, 0, 1, 1};
        grid.getItemPosition(0, &p.row, &p.column, &p.rowSpan, &p.columnSpan);
        p.item = grid.takeAt(0);
        placed.append(p);
    }
    const int columns = std::max(1, grid.columnCount());
    grid.addWidget(widget, 0, 0, 1, columns);
    for (const Placed &p : placed)
        grid.addItem(p.item, p.row + 1, p.column, p.rowSpan, p.columnSpan);
}
} // namespace

Ui &Ui::Current()
{
    return gCurrent ? *gCurrent : gQtUi;
}

Ui *Ui::Install(Ui *ui)
{
    Ui *previous = gCurrent;
    gCurrent = ui;
    return previous;
}

int Ui::PopupMenuEntries(const QList<PopupEntry> &entries, const QPoint &globalPosition)
{
    QStringList texts;
    for (const PopupEntry &entry : entries)
        texts.append(entry.text);
    return PopupMenu(texts, globalPosition);
}

QString Ui::ChooseSaveFileOfType(QWidget *over, const QString &title, const QString &suggestedName, const FileType &)
{
    return ChooseSaveFile(over, title, suggestedName, QString());
}

bool Ui::MoveToTrash(const QString &path, QString *placeInTrash)
{
    // The home trash lies in the user's data folder, which a fresh account may not have yet: without
    // it the framework moves the file into the current folder, under "files", and calls that the trash.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty())
        QDir().mkpath(data);
    QDir here = QDir::current();
    const bool hadFiles = here.exists(QStringLiteral("files"));
    const bool hadInfo = here.exists(QStringLiteral("info"));
    QString place;
    if (!QFile::moveToTrash(path, &place))
        return false;
    if (QDir::isRelativePath(place)) {
        // No trash after all: the file goes back where it was, its note goes, and so do the folders
        // made for them.
        const QString moved = here.absoluteFilePath(place);
        here.remove(QStringLiteral("info/") + QFileInfo(moved).fileName() + QStringLiteral(".trashinfo"));
        const bool back = QDir().rename(moved, path);
        if (!hadFiles)
            here.rmdir(QStringLiteral("files"));
        if (!hadInfo)
            here.rmdir(QStringLiteral("info"));
        qCWarning(lcPlatform).noquote() << "no trash for" << path
                                        << (back ? QStringLiteral("- left where it was") : "- it is now at " + moved);
        if (!back && placeInTrash)
            *placeInTrash = moved;
        return !back;
    }
    if (placeInTrash)
        *placeInTrash = place;
    return true;
}

void Ui::Message(QWidget *over, const QString &message, const QString &explanation)
{
    MessageDialog dialog;
    dialog.message = message;
    dialog.explanation = explanation;
    ShowMessage(dialog, over);
}

void Ui::OpenUrl(const QUrl &url, QWidget *over)
{
    if (StartBrowser(url))
        return;
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message = QStringLiteral("No web browser could be started to open the page.");
    dialog.explanation = QStringLiteral("Copy its address into a browser:\n\n") + url.toString(QUrl::FullyEncoded);
    ShowMessage(dialog, over);
}

MessageAnswer Ui::ShowMessage(const MessageDialog &dialog, QWidget *parent)
{
    if (BlockingCalls::Holds(parent)) {
        qCInfo(lcPlatform).noquote() << "Not shown over a closed window:" << dialog.message << dialog.explanation;
        return dialog.cancelText.isEmpty() ? MessageAnswer::Action : MessageAnswer::Cancel;
    }
    return RunMessage(dialog, parent);
}

Qt::DropAction Ui::Drag(QDrag *drag, Qt::DropActions supported, Qt::DropAction defaultAction)
{
    return BlockingCalls::Exec(drag, supported, defaultAction);
}

MessageAnswer QtUi::RunMessage(const MessageDialog &dialog, QWidget *parent)
{
    const BlockingCalls::Made<QMessageBox> box(parent);
    if (!dialog.title.isEmpty())
        box->setWindowTitle(dialog.title);
    // Texts from a page, a file or a device are shown as they are: "&", "<b>" and quotes included.
    box->setTextFormat(Qt::PlainText);
    box->setText(dialog.message);
    box->setInformativeText(dialog.explanation);
    if (auto *informative = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    switch (dialog.icon) {
    case MessageDialog::Icon::Note: box->setIcon(QMessageBox::Information); break;
    case MessageDialog::Icon::Caution: box->setIcon(QMessageBox::Warning); break;
    case MessageDialog::Icon::Stop: box->setIcon(QMessageBox::Critical); break;
    }
    QPushButton *action = box->addButton(dialog.actionText, QMessageBox::AcceptRole);
    QPushButton *cancel =
        dialog.cancelText.isEmpty() ? nullptr : box->addButton(dialog.cancelText, QMessageBox::RejectRole);
    QPushButton *alternate =
        dialog.alternateText.isEmpty() ? nullptr : box->addButton(dialog.alternateText, QMessageBox::DestructiveRole);
    box->setDefaultButton(cancel && dialog.cancelIsDefault ? cancel : action);
    if (cancel)
        box->setEscapeButton(cancel);
    BlockingCalls::Exec(box.get());
    // Gone, closed with its window or closed with no button: nobody chose, which is what Cancel
    // means where there is one.
    if (!box || BlockingCalls::Holds(box.get()) || !box->clickedButton())
        return cancel ? MessageAnswer::Cancel : MessageAnswer::Action;
    if (cancel && box->clickedButton() == cancel)
        return MessageAnswer::Cancel;
    if (alternate && box->clickedButton() == alternate)
        return MessageAnswer::Alternate;
    return MessageAnswer::Action;
}

void QtUi::Beep()
{
    QApplication::beep();
}

namespace {
// The folder a chooser opens in: start, or where start is not a folder that exists (a folder not
// made yet, such as a Documents folder the desktop never made, or a file) the nearest one above it
// that does. A file dialog given a path that is not a folder would put its last part in the name
// field instead.
QString ExistingFolder(const QString &start)
{
    if (start.isEmpty())
        return {};
    QFileInfo folder(QDir::cleanPath(QDir(start).absolutePath()));
    while (!folder.isDir() && !folder.isRoot() && folder.absoluteFilePath() != folder.absolutePath())
        folder.setFile(folder.absolutePath());
    return folder.isDir() ? folder.absoluteFilePath() : QString();
}

// A folder chooser; with TakeNew it also takes a folder the user names in it that is not there yet,
// in a folder that is, as a save dialog takes a file's name: its caller makes it.
class FolderDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // Only with the dialog's own widgets, which it sets up.
    void TakeNew()
    {
        mTakesNew = true;
        setOption(QFileDialog::DontUseNativeDialog);
        // The dialog greys its button for a name that is not there; these run after it has.
        const auto enable = [this] {
            auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QPushButton *choose = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
            if (choose && NamesNew())
                choose->setEnabled(true);
        };
        if (auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            connect(name, &QLineEdit::textChanged, this, enable);
        connect(this, &QFileDialog::currentChanged, this, enable);
        connect(this, &QFileDialog::directoryEntered, this, enable);
    }

    void accept() override
    {
        if (mTakesNew && NamesNew()) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

private:
    // The name typed is of no entry there, in a folder that is.
    bool NamesNew() const
    {
        const QStringList files = selectedFiles();
        const QFileInfo named(files.value(0));
        return !files.isEmpty() && !named.exists() && !named.isSymLink() && named.dir().exists();
    }

    bool mTakesNew = false;
};

// The first file chosen in dialog, once it is accepted; empty otherwise.
template <class Dialog> QString Chosen(const BlockingCalls::Made<Dialog> &dialog)
{
    if (BlockingCalls::Exec(dialog.get()) != QDialog::Accepted || !dialog || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().first();
}
} // namespace

QString QtUi::ChooseOpenFile(QWidget *over, const QString &title, const QString &filter, const QString &startFolder,
                            const QString &actionCaption)
{
    const BlockingCalls::Made<QFileDialog> dialog(over, title, QString(), filter);
    if (const QString folder = ExistingFolder(startFolder); !folder.isEmpty())
        dialog->setDirectory(folder);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (!actionCaption.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, actionCaption);
    return Chosen(dialog);
}

QString QtUi::ChooseSaveFile(QWidget *over, const QString &title, const QString &suggestedName,
                             const QString &startFolder, const QString &prompt)
{
    // A suggestion that is a whole path already names its own folder.
    const QString folder = QFileInfo(suggestedName).isAbsolute() ? QString() : ExistingFolder(startFolder);
    const QString start = folder.isEmpty() ? suggestedName : folder + QLatin1Char('/') + suggestedName;
    const BlockingCalls::Made<QFileDialog> dialog(over, title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    if (!prompt.isEmpty()) {
        // The prompt goes into the dialog's own layout, which a system dialog would not offer.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
    }
    dialog->selectFile(start);
    if (!prompt.isEmpty()) {
        if (auto *grid = qobject_cast<QGridLayout *>(dialog->layout()))
            PutAboveGrid(*grid, new QLabel(prompt, dialog.get()));
    }
    return Chosen(dialog);
}

QString QtUi::ChooseSaveFileOfType(QWidget *over, const QString &title, const QString &suggestedName,
                                   const FileType &type)
{
    const BlockingCalls::Made<QFileDialog> dialog(over, title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->selectFile(suggestedName);
    if (!type.extension.isEmpty()) {
        dialog->setDefaultSuffix(type.extension);
        dialog->setNameFilters({QStringLiteral("%1 (*.%2)").arg(type.name, type.extension), QStringLiteral("* (*)")});
    }
    return Chosen(dialog);
}

QString QtUi::ChooseFolder(QWidget *over, const QString &title, const QString &startFolder, FolderChoice choice)
{
    const BlockingCalls::Made<FolderDialog> dialog(over, title);
    // A system dialog would answer only a folder that is there.
    if (choice == FolderChoice::OrNew)
        dialog->TakeNew();
    if (const QString folder = ExistingFolder(startFolder); !folder.isEmpty())
        dialog->setDirectory(folder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return Chosen(dialog);
}

std::optional<QColor> QtUi::ChooseColor(QWidget *over, const QColor &initial, const QString &title)
{
    const BlockingCalls::Made<QColorDialog> dialog(initial, over);
    dialog->setWindowTitle(title);
    if (BlockingCalls::Exec(dialog.get()) != QDialog::Accepted || !dialog || !dialog->selectedColor().isValid())
        return std::nullopt;
    return dialog->selectedColor();
}

int QtUi::PopupMenu(const QStringList &items, const QPoint &globalPosition)
{
    QList<PopupEntry> entries;
    for (const QString &text : items)
        entries.append(PopupEntry{text, true, false, {}});
    return QtUi::PopupMenuEntries(entries, globalPosition);
}

int QtUi::PopupMenuEntries(const QList<PopupEntry> &entries, const QPoint &globalPosition)
{
    const BlockingCalls::Made<QMenu> menu;
    QList<QAction *> actions;
    for (const PopupEntry &entry : entries) {
        if (entry.text == QLatin1String("-")) {
            actions.append(menu->addSeparator());
            continue;
        }
        QAction *action = menu->addAction(entry.text);
        action->setEnabled(entry.enabled);
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        if (!entry.icon.isNull())
            action->setIcon(QIcon(QPixmap::fromImage(entry.icon)));
        actions.append(action);
    }
    QAction *chosen = BlockingCalls::Exec(menu.get(), globalPosition);
    return chosen && menu ? int(actions.indexOf(chosen)) : -1;
}

bool QtUi::StartBrowser(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

Qt::KeyboardModifiers QtUi::AsyncModifiers()
{
    return QGuiApplication::queryKeyboardModifiers();
}

} // namespace platform
