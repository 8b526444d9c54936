/*
 * Fills a hierarchical four-column list with device files and folders, and handles adding,
 * dropping and deleting them. RefreshListing clears the visited marks and asks FolderListing for a
 * folder; each entry then comes through EntryListed to AddItem, and ListingEnded sorts and removes
 * that folder's rows the listing did not mention. A row's data is a shared record kept in its tag,
 * and mKnownPaths must hold the folded path of every record for lookups to work. Stores and
 * deletes add or remove no rows themselves but start a new listing once answered.
 */
#include "panels/QVFileBrowserListBox.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

#include "base/Text.h"
#include "core/CardNames.h"
#include "core/Logging.h"
#include "core/StringConversions.h"
#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "device/DeviceStatus.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"
#include "device/ShowWrite.h"
#include "panels/DeviceAnswerWait.h"
#include "panels/FolderListing.h"
#include "panels/ObjectStore.h"
#include "panels/OverwriteQuestion.h"
#include "panels/PageDevice.h"
#include "panels/QVFileBrowserDropTypes.h"
#include "device/RequestReply.h"
#include "panels/UploadFileWindow.h"
#include "platform/Pictures.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

namespace {

// The drop target's outline.
const QColor kDragOverColour(0xAC, 0xD8, 0xFD);
// The 16-pixel picture starts 3 pixels in and ends at 19, so text at 24 leaves a gap of 5.
constexpr int kPictureLeft = 3;
constexpr int kTextLeft = 24;

// A new QImage has undefined pixels, hence the transparent fill. The one-pixel pen extends a
// rectangle by one pixel, so the body covers y 5 to 14 and meets the tab's lower edge at 5.
QImage FolderPicture()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(0x3C, 0x7F, 0xC0));
    p.setBrush(QColor(0x8C, 0xC4, 0xF2));
    p.drawRect(QRect(1, 3, 5, 2));
    p.drawRect(QRect(1, 5, 13, 9));
    return image;
}

QImage DocumentPicture()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.setBrush(Qt::white);
    p.drawRect(QRect(3, 1, 10, 13));
    p.drawLine(5, 5, 11, 5);
    p.drawLine(5, 8, 11, 8);
    p.drawLine(5, 11, 9, 11);
    return image;
}

// Works once per process. A picture already registered under either name is kept; the names must
// match those Event_CellTextPaint asks for.
void RegisterPictures()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    if (!platform::Pictures::Exists(QStringLiteral("File_Folder")))
        platform::Pictures::Register(QStringLiteral("File_Folder"), FolderPicture);
    if (!platform::Pictures::Exists(QStringLiteral("File_Document")))
        platform::Pictures::Register(QStringLiteral("File_Document"), DocumentPicture);
}

// The key form for mKnownPaths. Insertions and lookups must both use it, or a path differing only
// in case would seem to have no row.
QString Folded(const QString &text)
{
    return text.toCaseFolded();
}

} // namespace

QVFileBrowserListBox::QVFileBrowserListBox(QWidget *parent) : SuperListBox(parent)
{
    RegisterPictures();
    // As both hosts lay it out.
    SetColumnCount(4);
    // "999 bytes" needs more than a tenth of the list at the window's default size.
    SetColumnWidths(QStringLiteral("38%,12%,25%,25%"));
    ColumnsResizable = false;
    SetHasHeading(true);
    SetHeading(0, QStringLiteral("Name"));
    SetHeading(1, QStringLiteral("Size"));
    SetHeading(2, QStringLiteral("Kind"));
    SetHeading(3, QStringLiteral("Date"));
    Hierarchical = true;
    SelectionType = SelectionTypes::Single;
    connect(this, &SuperListBox::UserChanged, this, [this] { UpdateListCaption(); });

    mListing = new FolderListing(this);
    mListing->fileRequests = [this] { return fileRequests(); };
    mListing->deviceStatus = [this] { return deviceStatus(); };
    // Asked again: the root as a refresh lists it, an open folder as its opening does; a folder
    // closed meanwhile is not wanted any more.
    mListing->listAgain = [this](const QString &folder, const QVariant &) {
        if (folder == path) {
            RefreshListing(folder, -1);
            return;
        }
        const int row = RowWithPath(folder);
        if (row >= 0 && Expanded(row))
            mListing->List(folder, folder);
        else
            mListing->Forget(folder);
    };
    mListing->failuresChanged = [this] { UpdateListCaption(); };
    mListing->entryListed = [this](const QString &itemPath, const QDateTime &modified, qint64 size, bool isFolder,
                                   const QVariant &) { EntryListed(itemPath, modified, size, isFolder); };
    mListing->listingEnded = [this](const QVariant &folder) { ListingEnded(folder.toString()); };
    // The rows stay as they were; the user has been told.
    mListing->listingFailed = [this](const RequestOutcome &, const QString &, const QVariant &) {
        // The same closing steps as ListingEnded, but without DeleteUnvisitedRows: after a
        // failure, a missing visited mark does not show that the entry has gone.
        mListingBatch.reset();
        SortPending();
        emit Loading(false);
    };
}

QVFileBrowserListBox::~QVFileBrowserListBox() = default;

DeviceStatus *QVFileBrowserListBox::deviceStatus() const
{
    return mDevice.Get();
}

void QVFileBrowserListBox::device(const PageDevice &device)
{
    mDevice = device.deviceStatus();
}

ShowFileRequests *QVFileBrowserListBox::fileRequests() const
{
    return mRequests.Get();
}

void QVFileBrowserListBox::fileRequests(ShowFileRequests *requests)
{
    mRequests.Set(requests);
}

// ---------------------------------------------------------------- rows and records

QVFileBrowserListBox::RowData QVFileBrowserListBox::rowData(int row)
{
    if (row < 0 || row >= ListCount())
        return nullptr;
    // A row without a record gets an empty one here. Tag and caller share it, so a field changed
    // through the returned pointer needs no further SetRowTag.
    RowData record = RowTag(row).value<RowData>();
    if (!record) {
        record = std::make_shared<QVFileBrowserRowData>();
        SetRowTag(row, QVariant::fromValue(record));
    }
    return record;
}

// Replaces the row's record and makes its path findable by RowWithPath. The cells keep their old
// text until RefreshRow is called.
void QVFileBrowserListBox::rowData(int row, const RowData &record)
{
    if (row < 0 || row >= ListCount())
        return;
    SetRowTag(row, QVariant::fromValue(record));
    if (record)
        mKnownPaths.insert(Folded(record->path));
}

// Unlike rowData, makes no record. The type check must come before the cast, which reads the tag
// as a shared_ptr without conversion. The returned pointer owns nothing and holds only while the
// row keeps its record.
const QVFileBrowserRowData *QVFileBrowserListBox::RecordAt(int row) const
{
    const QVariant tag = RowTag(row);
    if (tag.metaType() != QMetaType::fromType<RowData>())
        return nullptr;
    return static_cast<const RowData *>(tag.constData())->get();
}

// A path missing from the set is answered without a scan. Code that gives a record a new path must
// therefore add the folded path to mKnownPaths; otherwise this returns -1 for a row that exists,
// and AddItem would insert a second one.
int QVFileBrowserListBox::RowWithPath(const QString &itemPath) const
{
    if (!mKnownPaths.contains(Folded(itemPath)))
        return -1;
    for (int row = 0; row < ListCount(); ++row) {
        const QVFileBrowserRowData *record = RecordAt(row);
        if (record && platform::SameText(record->path, itemPath))
            return row;
    }
    return -1;
}

int QVFileBrowserListBox::ParentRowForPath(const QString &itemPath) const
{
    return RowWithPath(StringExtensions::PathDir(itemPath));
}

// Rewrites the four cells from the record. A row of -1 is ignored, so RefreshRowWithPath can pass
// on a failed lookup unchecked. Without a valid date the last cell is empty.
void QVFileBrowserListBox::RefreshRow(int row)
{
    if (row < 0 || row >= ListCount())
        return;
    const RowData record = rowData(row);
    SetCell(row, 0, StringExtensions::PathLeaf(record->path));
    SetCell(row, 1, record->isDirectory ? QStringLiteral("-") : StringConversions::FileSizeString(record->fileSize));
    SetCell(row, 2, StringConversions::FileTypeFromPath(record->path));
    QString date;
    if (record->lastModified.isValid()) {
        const QDateTime local = record->lastModified.toLocalTime();
        // Made once: asking the system for its locale at every row is the slowest part of a fill.
        static const QLocale locale = QLocale::system();
        date = locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ')
               + locale.toString(local.time(), QLocale::ShortFormat);
    }
    SetCell(row, 3, date);
}

void QVFileBrowserListBox::RefreshRowWithPath(const QString &itemPath)
{
    RefreshRow(RowWithPath(itemPath));
}

// Adds one entry and sorts at once. With the flag cleared, a SortPending timer already queued does
// nothing, as this sort covers the waiting rows too.
void QVFileBrowserListBox::AddItemWithPath(const QString &itemPath, const QDateTime &modified, int64_t size,
                                           bool isFolder)
{
    AddItem(itemPath, modified, size, isFolder);
    mSortPending = false;
    SortWithNoUpdates();
}

// The trailing slash gives a folder a different path from a file of the same name. A new row goes
// directly below its parent, one level deeper: with "audio/fx/" at row 4 and level 1,
// "audio/fx/hit.wav" enters at row 5 and level 2. Without a parent row it enters at row 0 and
// level 0.
void QVFileBrowserListBox::AddItem(const QString &itemPath, const QDateTime &modified, int64_t size, bool isFolder)
{
    QString entry = itemPath;
    if (isFolder)
        entry = StringExtensions::PathForceTrailingSlash(entry);
    int row = RowWithPath(entry);
    RowData record;
    if (row < 0) {
        const int folderRow = ParentRowForPath(StringExtensions::PathStripTrailingSlash(entry));
        const int level = folderRow < 0 ? 0 : int(rowData(folderRow)->indentLevel) + 1;
        if (isFolder)
            InsertFolder(folderRow + 1, QString(), level);
        else
            InsertRow(folderRow + 1, QString(), level);
        row = LastIndex();
        record = rowData(row);
        record->path = entry;
        record->indentLevel = level;
        record->dirty = true;
        mKnownPaths.insert(Folded(entry));
    } else {
        record = rowData(row);
    }
    // Set for rows already known too: the mark keeps DeleteUnvisitedRows from removing an entry
    // the listing has just reported.
    record->visited = true;
    record->lastModified = modified;
    record->fileSize = size;
    record->isDirectory = isFolder;
    RefreshRow(row);
    mSortPending = true;
}

// Reached from the timer, from ListingEnded and after failures. Whichever comes first sorts and
// clears the flag, and the others then do nothing.
void QVFileBrowserListBox::SortPending()
{
    if (!mSortPending)
        return;
    mSortPending = false;
    SortWithNoUpdates();
}

// Must run before a refresh's first entry arrives, or that entry would lose its mark. Rebuilding
// the set also drops the paths of rows removed since the last time.
void QVFileBrowserListBox::UnvisitAllRows()
{
    mKnownPaths.clear();
    for (int row = 0; row < ListCount(); ++row) {
        const RowData record = rowData(row);
        record->visited = false;
        mKnownPaths.insert(Folded(record->path));
    }
}

// Judges only direct children of folder, because UnvisitAllRows cleared the marks everywhere while
// the listing covered one folder. For "audio/", an unvisited "audio/old.wav" goes but
// "audio/fx/old.wav" stays.
void QVFileBrowserListBox::DeleteUnvisitedRows(const QString &folder)
{
    // From the bottom up, so that a removal does not shift the rows still to be looked at.
    for (int row = ListCount() - 1; row >= 0; --row) {
        if (row >= ListCount())
            continue; // closing a folder row below took rows with it
        const RowData record = rowData(row);
        if (record->visited)
            continue;
        const QString dir = StringExtensions::PathDir(StringExtensions::PathStripTrailingSlash(record->path));
        if (!platform::SameText(dir, folder))
            continue;
        // Closed before removal, so that the rows shown under an open folder go with it.
        SetExpanded(row, false);
        RemoveRow(row);
    }
}

// ---------------------------------------------------------------- listing

void QVFileBrowserListBox::RefreshListing(const QString &folder, int64_t)
{
    // Without its device the browser belongs to a window on its way out: nothing to list.
    if (!deviceStatus()) {
        qCWarning(lcUi) << "the file browser of" << path << "has no device to list";
        return;
    }
    UnvisitAllRows();
    // The sort after the listing uses this column, so a refresh returns the list to name order.
    SetSortedColumn(0);
    SetColumnSortDirection(0, SortAscending);
    emit Loading(true);
    if (folder.isEmpty())
        return;
    // The show's own folder may not exist yet: made, it lists as empty. A vanished subfolder is not made again.
    if (folder == path)
        mListing->ListMakingIfMissing(folder, folder);
    else
        mListing->List(folder, folder);
}

void QVFileBrowserListBox::ListingEnded(const QString &folder)
{
    // Rows are removed only now, when the entries have all marked theirs. The caption comes last
    // because the selected row may be among those removed.
    mListingBatch.reset();
    SortPending();
    DeleteUnvisitedRows(folder);
    emit DirectoryUpdated();
    emit Loading(false);
    UpdateListCaption();
}

void QVFileBrowserListBox::EntryListed(const QString &itemPath, const QDateTime &modified, qint64 size, bool isFolder)
{
    // The listed root folder itself has no row.
    if (platform::SameText(itemPath, path))
        return;
    // Opened by the first entry and held until ListingEnded or a failure resets it; a listing
    // without entries opens none.
    if (!mListingBatch)
        mListingBatch.emplace(*this);
    // Read before AddItem sets the flag: the first of three entries sees false and queues the
    // timer, the other two see true and queue nothing.
    const bool scheduled = mSortPending;
    AddItem(itemPath, modified, size, isFolder);
    // Sorted once per batch: at the end of the listing, or when the event loop comes round first.
    if (!scheduled)
        QTimer::singleShot(0, this, &QVFileBrowserListBox::SortPending);
}

// A failed delete leaves the rows as they are.
void QVFileBrowserListBox::DeleteFailed(const RequestOutcome &outcome, const QString &itemPath)
{
    SortPending();
    DeferredNotice::TellFailure(this, QStringLiteral("\"%1\" could not be deleted.").arg(itemPath), outcome);
}

void QVFileBrowserListBox::Event_ExpandRow(int row)
{
    // Uses List rather than RefreshListing, so the marks of other rows and the chosen sort column
    // stay as they are. The results still arrive through EntryListed and ListingEnded.
    SuperListBox::Event_ExpandRow(row);
    const QString folder = rowData(row)->path;
    mListing->List(folder, folder);
}

void QVFileBrowserListBox::Event_DoubleClick()
{
    SuperListBox::Event_DoubleClick();
    const int row = selectedRow();
    if (row < 0)
        return;
    SetExpanded(row, !Expanded(row));
}

void QVFileBrowserListBox::UpdateListCaption()
{
    // What could not be listed is said before the choice.
    if (const QStringList failed = mListing->FailedFolders(); !failed.isEmpty()) {
        emit UpdateListCaption(QStringLiteral("\"%1\" could not be listed").arg(failed.first()));
        return;
    }
    const int row = selectedRow();
    if (row < 0) {
        emit UpdateListCaption(QString());
        return;
    }
    // With "audio/hit.wav" selected, the caption reads "/show/audio/hit.wav".
    emit UpdateListCaption(QStringLiteral("/show/") + rowData(row)->path);
}

// ---------------------------------------------------------------- new and delete

void QVFileBrowserListBox::DoNew()
{
    const QString chosen = platform::Ui::Current().ChooseOpenFile(
        this, QStringLiteral("Select a File to Add"), QString(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QStringLiteral("Add"));
    if (chosen.isEmpty())
        return;
    QFile file(chosen);
    const QString name = QFileInfo(chosen).fileName();
    // Refused before the file is read: the name would reach the card in two encodings at once.
    if (const QString refusal = CardNames::Refusal(name); !refusal.isEmpty()) {
        platform::Ui::Current().Message(this, QStringLiteral("The file \"%1\" was not added.").arg(name), refusal);
        return;
    }
    QByteArray data;
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    // isOpen catches a failed open, and error catches a read that broke off, which would otherwise
    // store a shortened file. An empty file passes, since it sets no error.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        qCWarning(lcUi) << "could not read" << chosen << file.errorString();
        platform::Ui::Current().Message(this, QStringLiteral("The file \"%1\" could not be read.").arg(name),
                                        file.errorString());
        return;
    }
    file.close();
    const QStringList shown = ListedNames(path, {name});
    const OverwriteQuestion::Answer answer = OverwriteQuestion::Files(shown, false).Ask(!shown.isEmpty(), window());
    if (answer == OverwriteQuestion::Answer::Declined)
        return;
    // Always into the root folder, whatever row is selected; the listing that follows the store
    // shows its row.
    auto *store = new ObjectStore(fileRequests(), QStringLiteral("The file \"%1\"").arg(name), this);
    // The file's own path is passed as the folder. No row lies inside it, so DeleteUnvisitedRows
    // removes none of the others, although their marks were cleared. The lambda holds its own
    // QString, independent of later changes to path.
    store->stored = [this, listed = QString(path + name)] { RefreshListing(listed, -1); };
    store->ReadBackWith(deviceStatus());
    store->readBack = [this, listed = QString(path + name)](const ObjectStore::ReadBack &) { RefreshListing(listed, -1); };
    // A file the list did not show kept the new one out: listed, it shows.
    store->failed = [this](const RequestOutcome &outcome) {
        if (ObjectStore::FoundFileThere(outcome))
            RefreshListing(path, -1);
    };
    // Stored paths begin with a slash and row paths do not: "audio/" and "hit.wav" give
    // "/audio/hit.wav".
    const QString stored = QStringLiteral("/") + path + name;
    // Only a name the list showed, and the user agreed to replace, is stored over; a show made afresh
    // has no folder for its files yet.
    store->StoreFile(stored, data, OverwriteQuestion::Guard(answer), ShowWrite::KindFolderOf(stored));
}

// Asks first unless Alt is held. The folder listed afterwards is the parent even for a folder row:
// "audio/fx/" loses its slash before PathDir, which gives "audio/".
void QVFileBrowserListBox::DoDelete()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString entry = rowData(row)->path;
    const bool optionDown = platform::Ui::Current().AsyncModifiers().testFlag(Qt::AltModifier);
    if (!optionDown) {
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.message = QStringLiteral("Do you want to delete the ")
                         + (StringExtensions::PathIsDirectory(entry) ? QStringLiteral("directory ")
                                                                      : QStringLiteral("file "))
                         + QLatin1Char('"') + StringExtensions::PathLeaf(entry) + QStringLiteral("\"?");
        dialog.explanation = QStringLiteral("This operation cannot be undone.");
        dialog.actionText = QStringLiteral("Delete");
        dialog.cancelText = QStringLiteral("Cancel");
        if (platform::Ui::Current().ShowMessage(dialog, window()) != platform::MessageAnswer::Action)
            return;
    }
    // The row goes when the listing that follows the acknowledgement no longer has it.
    const QString folder = StringExtensions::PathDir(StringExtensions::PathStripTrailingSlash(entry));
    ShowFileRequests *requests = fileRequests();
    auto *reply = RequestReply::ForChange(this, QStringLiteral("the deletion of ") + entry, DeviceCodes::Ack::Deleted);
    // Its folder is listed again, and the entry's row goes.
    reply->acknowledged = [this, folder](const QString &) { RefreshListing(folder, -1); };
    reply->failed = [this](const RequestOutcome &outcome, const QString &itemPath) { DeleteFailed(outcome, itemPath); };
    // Sent last, when both handlers are in place, so that no answer finds the reply without them.
    ShowWrite::Delete(entry).Send(requests, reply);
}

bool QVFileBrowserListBox::Event_KeyDown(const QString &key)
{
    // Character 8 is backspace. The key counts as handled even when nothing is selected or the
    // user cancels.
    if (key == QString(QChar(8))) {
        DoDelete();
        return true;
    }
    return SuperListBox::Event_KeyDown(key);
}

// ---------------------------------------------------------------- drawing

bool QVFileBrowserListBox::Event_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y,
                                               bool dragImage)
{
    if (column != 0)
        return SuperListBox::Event_CellTextPaint(g, row, column, x, y, dragImage);
    // Pen size and colour are put back afterwards, because the same graphics object goes on to
    // draw the name.
    if (row == mDragOverRow) {
        const QColor pen = g.DrawingColor();
        const double size = g.PenSize();
        g.SetDrawingColor(kDragOverColour);
        g.SetPenSize(2);
        g.DrawRoundRect(0, 0, g.Width(), g.Height(), 5, 5);
        g.SetPenSize(size);
        g.SetDrawingColor(pen);
    }
    const RowData record = rowData(row);
    const QString picture = record && record->isDirectory ? QStringLiteral("File_Folder") : QStringLiteral("File_Document");
    g.DrawPicture(platform::Pictures::Named(picture), x + kPictureLeft, 1);
    g.DrawText(Cell(row, column), x + kTextLeft, y);
    return true;
}

// ---------------------------------------------------------------- drag and drop

void QVFileBrowserListBox::Event_Open()
{
    SuperListBox::Event_Open();
    // Any file or folder (QVFileBrowserDropTypes::All()).
    SetAcceptDrops(true);
}

bool QVFileBrowserListBox::Event_DragOver(int x, int y, const platform::DragItem &, Qt::DropAction)
{
    // A target of -1, from no row under the pointer or a parent without a row, makes
    // Event_DropObject use the root folder.
    const int row = RowFromXY(x, y);
    int target = -1;
    if (row >= 0)
        target = ParentRowForPath(StringExtensions::PathDir(rowData(row)->path));
    // Repaints only when the target changes: the old row loses its outline and the new one gains
    // it.
    if (target != mDragOverRow) {
        if (mDragOverRow >= 0)
            InvalidateCell(int(mDragOverRow), -1);
        if (target >= 0)
            InvalidateCell(target, -1);
        mDragOverRow = target;
    }
    return false;
}

void QVFileBrowserListBox::Event_DropObject(const platform::DragItem &drag, Qt::DropAction)
{
    // Worked out now rather than in the timer, since mDragOverRow may change before that fires.
    const QString folder = mDragOverRow >= 0 ? StringExtensions::PathDir(rowData(int(mDragOverRow))->path) : path;
    QStringList files;
    for (const QUrl &url : drag.FolderItems()) {
        // Items without a local path, such as web links, are left out. If no file remains, the
        // drop ends as declined without a question.
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    // The upload window is modal: it runs once the drop itself has been answered.
    QTimer::singleShot(0, this, [this, folder, files] {
        QStringList names;
        for (const QString &file : files)
            names << QFileInfo(file).fileName();
        const QStringList listed = ListedNames(folder, names);
        // True when a dropped name matches a folder row, as "fx" matches "audio/fx/"; a file row
        // "audio/fx" does not count.
        const bool intoFolders = std::any_of(listed.begin(), listed.end(), [&](const QString &name) {
            return RowWithPath(folder + name + u'/') >= 0;
        });
        // Only the names listed, once the user agreed, are stored over.
        const OverwriteQuestion::Answer answer =
            files.isEmpty() ? OverwriteQuestion::Answer::Declined
                            : OverwriteQuestion::Files(listed, intoFolders).Ask(!listed.isEmpty(), window());
        if (answer != OverwriteQuestion::Answer::Declined)
            DoUploadFiles(folder, files, answer == OverwriteQuestion::Answer::Replace ? listed : QStringList());
        if (mDragOverRow >= 0)
            InvalidateCell(int(mDragOverRow), -1);
        mDragOverRow = -1;
    });
}

// The replace list, the connections and the hook are all set before ShowModal, so the window
// starts complete and no signal sent while it is shown is missed.
void QVFileBrowserListBox::DoUploadFiles(const QString &destination, const QStringList &files,
                                         const QStringList &replacing)
{
    auto *upload = new UploadFileWindow(fileRequests(), deviceStatus(), destination, files, window());
    upload->replacing = replacing;
    connect(upload, &UploadFileWindow::NotifyUploadFinished, this, &QVFileBrowserListBox::HandleUploadFinished);
    connect(upload, &UploadFileWindow::NotifyUploadFailed, this, &QVFileBrowserListBox::HandleUploadFailed);
    connect(upload, &UploadFileWindow::CollapseRowForPath, this, &QVFileBrowserListBox::HandleCollapseRowForPath);
    if (UploadWindowMade)
        UploadWindowMade(upload);
    upload->ShowModal();
}

// Each name is tried as a file and, with a slash added, as a folder. Rows are the only source, so
// an entry on the device that has no row is not reported.
QStringList QVFileBrowserListBox::ListedNames(const QString &folder, const QStringList &names) const
{
    QStringList listed;
    for (const QString &name : names)
        if (RowWithPath(folder + name) >= 0 || RowWithPath(folder + name + u'/') >= 0)
            listed << name;
    return listed;
}

// Turns an upload's path into the form the rows use. Were the show path "/x/", "/x/audio/a.wav"
// would become "audio/a.wav". Without file requests or a show path, the text comes back unchanged.
QString QVFileBrowserListBox::WithoutShowPath(const QString &itemPath) const
{
    ShowFileRequests *requests = fileRequests();
    const QString showPath = requests ? requests->showPath() : QString();
    QString rest = itemPath;
    const qsizetype at = showPath.isEmpty() ? -1 : platform::IndexOfText(rest, showPath);
    if (at >= 0)
        rest.remove(at, showPath.size());
    return rest;
}

void QVFileBrowserListBox::HandleUploadFinished(UploadFileWindow *, const QString &itemPath)
{
    RefreshListing(WithoutShowPath(itemPath), -1);
}

// The first listing shows what did arrive. For an unknown outcome a second one waits for the
// device, and folder is captured by value because it is needed after this method returns.
void QVFileBrowserListBox::HandleUploadFailed(UploadFileWindow *, const QString &itemPath, bool unknown)
{
    const QString folder = WithoutShowPath(itemPath);
    RefreshListing(folder, -1);
    if (!unknown)
        return;
    // What the device made of an item it left unanswered shows once it answers again.
    if (!mAnswerWait)
        mAnswerWait = new DeviceAnswerWait(this);
    mAnswerWait->Wait(deviceStatus(), [this, folder] { RefreshListing(folder, -1); });
}

// A path without a row is ignored. A closed folder is listed afresh by Event_ExpandRow when it
// opens again.
void QVFileBrowserListBox::HandleCollapseRowForPath(UploadFileWindow *, const QString &itemPath)
{
    const int row = RowWithPath(WithoutShowPath(itemPath));
    if (row >= 0)
        SetExpanded(row, false);
}
