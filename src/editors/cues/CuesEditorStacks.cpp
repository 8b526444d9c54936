// The settings menu of the cue list page, and the cue stacks and zones it creates, renames and deletes.
#include "device/RequestOutcome.h"
#include "editors/cues/CuesEditorPanel.h"

#include <QPointer>
#include <functional>

#include "base/Text.h"
#include "controls/NewCueStackWindow.h"
#include "core/CardNames.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceCommands.h"
#include "editors/cues/CueStackDialogs.h"
#include "model/ZoneResource.h"
#include "panels/CueZonePanel.h"
#include "panels/FaceLink.h"
#include "panels/FolderListing.h"
#include "panels/ObjectStore.h"
#include "panels/QVResourceListBox.h"
#include "device/RequestReply.h"
#include "device/ShowWrite.h"
#include "platform/MenuItem.h"
#include "support/DeferredNotice.h"

namespace {

enum CueStackMenuTag { kCueStackMenuDuplicate = 0, kCueStackMenuAdd = 1, kCueStackMenuRename = 2,
                       kCueStackMenuDelete = 3, kCueStackMenuRefresh = 4 };

// A stack's folder requests answer through their own handlers rather than in the page's own
// acknowledgement handler, so each flow knows its next step; they live with the editor window, so a
// step that must follow on the device (the zones reloaded) does not depend on the page.
QObject *CueStackRequestOwner(QObject *window, QObject *panel)
{
    return window ? window : panel;
}

// window: where a failure is told; the page's window, or the editor window when the page has gone.
void SendLoadZones(DeviceCommands *device, QObject *window)
{
    SendReload(device, QStringLiteral("LOAD ZONES"), window);
}

} // namespace

QString CuesEditorPanel::CueStackFolderPrefix() const
{
    return mCueIdiom ? QStringLiteral("cues/") : QStringLiteral("presets/");
}

QString CuesEditorPanel::CueStackKindWord() const
{
    return mCueIdiom ? QStringLiteral("cue stack") : QStringLiteral("zone");
}

std::optional<platform::MenuItem> CuesEditorPanel::SettingsButton_BuildMenu()
{
    CueStackList *stacks = cueStacks();
    const QString name = stacks && stacks->IsCueStackSelected() ? stacks->SelectedItemName() : QString();
    const auto row = [](int tag, const QString &text, bool enabled) {
        platform::MenuItem item(QString::number(tag), text);
        item.enabled = enabled;
        return item;
    };
    const QChar ellipsis(0x2026);
    platform::MenuItem menu(QString(), QStringLiteral("Extras"));
    menu.children.append(row(kCueStackMenuDuplicate,
                             (mCueIdiom ? QStringLiteral("Duplicate Cue") : QStringLiteral("Duplicate Preset")) + ellipsis,
                             ObjectList()->selectedRow() >= 0));
    menu.children.append(platform::MenuItem(QString(), QStringLiteral("-")));
    menu.children.append(row(kCueStackMenuAdd,
                             (mCueIdiom ? QStringLiteral("Add New Cue Stack") : QStringLiteral("Add New Zone")) + ellipsis,
                             true));
    const QString noun = mCueIdiom ? QStringLiteral("Cue Stack") : QStringLiteral("Zone");
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    menu.children.append(row(kCueStackMenuRename,
                             (name.isEmpty() ? QStringLiteral("Rename ") + noun : QStringLiteral("Rename ") + quoted) + ellipsis,
                             !name.isEmpty()));
    menu.children.append(row(kCueStackMenuDelete,
                             (name.isEmpty() ? QStringLiteral("Delete ") + noun : QStringLiteral("Delete ") + quoted) + ellipsis,
                             !name.isEmpty()));
    return menu;
}

void CuesEditorPanel::SettingsButton_MenuAction(const platform::MenuItem &item)
{
    // A row shown disabled does nothing, whatever let it be chosen.
    if (!item.enabled)
        return;
    bool isTag = false;
    const int tag = item.name.toInt(&isTag);
    if (!isTag)
        return;
    CueStackList *stacks = cueStacks();
    switch (tag) {
    case kCueStackMenuDuplicate:
        DuplicateShowDialog();
        break;
    case kCueStackMenuAdd:
        AddNewCueStackShowDialog();
        break;
    case kCueStackMenuRename:
    case kCueStackMenuDelete: {
        const QString name = stacks && stacks->IsCueStackSelected() ? stacks->SelectedItemName() : QString();
        if (name.isEmpty())
            return;
        if (tag == kCueStackMenuRename)
            RenameCueStackShowDialog(name);
        else
            DeleteCueStackShowDialog(name);
        break;
    }
    case kCueStackMenuRefresh:
        ObjectList()->RefreshListing(-1);
        break;
    default:
        break;
    }
}

void CuesEditorPanel::AddNewCueStackShowDialog()
{
    auto *dialog = new NewCueStackWindow(mCueIdiom, window());
    connect(dialog, &NewCueStackWindow::CreateNewCueStack, this,
            [this, dialog](const QString &name) { CreateNewCueStackHandler(dialog, name); });
    dialog->open();
}

void CuesEditorPanel::IfCueStackNameIsFree(const QString &name, std::function<void()> proceed)
{
    if (const QString refusal = CardNames::Refusal(name); !refusal.isEmpty()) {
        DeferredNotice::Tell(this, refusal, QString());
        return;
    }
    if (!showFiles())
        return;
    // The device's folder decides, not the navigation list, which may be half relisted: another
    // stack of the same name in any letter case would be replaced by a move, or would give a second
    // folder that the list cannot tell apart.
    auto *listing = new FolderListing(this);
    const auto files = hostFace<ShowFileRequests>();
    listing->fileRequests = [files]() -> ShowFileRequests * { return files.data(); };
    listing->createMissingFolder = true;
    // A question of the moment, asked once: it stands for no list to make true again.
    listing->asksAgain = false;
    listing->toldInPlace = false;
    auto taken = std::make_shared<bool>(false);
    const QString prefix = CueStackFolderPrefix();
    listing->entryListed = [name, taken, prefix](const QString &path, const QDateTime &, qint64, bool,
                                                 const QVariant &) {
        // Entries name the folder's own path first; the folder itself leaves nothing.
        QString entry = path;
        const qsizetype at = entry.indexOf(prefix, 0, Qt::CaseInsensitive);
        if (at >= 0)
            entry.remove(0, at + prefix.size());
        if (entry.endsWith(QLatin1Char('/')) || entry.endsWith(QLatin1Char('\\')))
            entry.chop(1);
        if (!entry.isEmpty() && platform::SameText(entry, name))
            *taken = true;
    };
    QPointer<CuesEditorPanel> self(this);
    listing->listingEnded = [self, listing, name, taken, proceed = std::move(proceed)](const QVariant &) {
        listing->deleteLater();
        if (!self)
            return;
        if (*taken) {
            // A folder of that name the navigation list did not show yet gets its item.
            if (const auto stacks = self->hostFace<CueStackList>(); stacks.data())
                stacks->RefreshCueStacks();
            const QString kind = self->CueStackKindWord();
            DeferredNotice::Tell(self, QStringLiteral("There is already a %1 called \"%2\".").arg(kind, name),
                                 QStringLiteral("Names of %1s are told apart without regard to letter case. "
                                                "Choose another name.")
                                     .arg(kind));
            return;
        }
        proceed();
    };
    listing->listingFailed = [listing](const RequestOutcome &, const QString &, const QVariant &) { listing->deleteLater(); };
    listing->List(prefix);
}

void CuesEditorPanel::CreateNewCueStackHandler(NewCueStackWindow *dialog, const QString &name)
{
    Q_UNUSED(dialog)
    if (name.isEmpty())
        return;
    QPointer<CuesEditorPanel> self(this);
    IfCueStackNameIsFree(name, [self, name] {
        ShowFileRequests *files = self ? self->showFiles() : nullptr;
        if (!files)
            return;
        const QString folder = self->CueStackFolderPrefix() + name + QLatin1Char('/');
        auto *request = RequestReply::ForChange(CueStackRequestOwner(self->windowObject(), self),
                                          QStringLiteral("the creation of ") + folder, DeviceCodes::Ack::FolderCreated);
        const auto stacks = self->hostFace<CueStackList>();
        const bool cueIdiom = self->mCueIdiom;
        request->acknowledged = [self, stacks, cueIdiom, folder](const QString &) {
            if (cueIdiom) {
                if (stacks.data())
                    stacks->RefreshCueStacks();
            } else if (self) {
                self->CreateEmptyZone(folder);
            }
        };
        request->failed = [self, name, cueIdiom](const RequestOutcome &outcome, const QString &) {
            DeferredNotice::TellFailure(self,
                                        QStringLiteral("The %1 \"%2\" could not be created.")
                                            .arg(cueIdiom ? QStringLiteral("cue stack") : QStringLiteral("zone"), name),
                                        outcome);
        };
        ShowWrite::MakeFolder(folder).Send(files, request);
    });
}

void CuesEditorPanel::CreateEmptyZone(const QString &folder)
{
    ShowFileRequests *files = showFiles();
    if (!files)
        return;
    auto zone = std::make_shared<ZoneResource>(0);
    zone->directory = folder;
    auto *store = new ObjectStore(files, QStringLiteral("The record of the zone \"%1\"")
                                             .arg(StringExtensions::PathLeaf(folder)),
                                  this);
    const auto stacks = hostFace<CueStackList>();
    // The zone shows in the list and on the device only once its record is there.
    store->followUp = [stacks] {
        if (stacks.data())
            stacks->RefreshCueStacks();
    };
    store->ReloadWith(deviceCommands(), QStringLiteral("LOAD ZONES"));
    // A record another client stored in that folder meanwhile is kept.
    store->StoreNewResource(zone);
}

void CuesEditorPanel::RenameCueStackShowDialog(const QString &name)
{
    auto *dialog = new RenameCueStackWindow(mCueIdiom, name, window());
    connect(dialog, &RenameCueStackWindow::RenameCueStack, this,
            [this, dialog](const QString &oldName, const QString &newName) {
                RenameCueStackHandler(dialog, oldName, newName);
            });
    dialog->open();
}

void CuesEditorPanel::RenameCueStackHandler(RenameCueStackWindow *dialog, const QString &oldName,
                                            const QString &newName)
{
    Q_UNUSED(dialog)
    if (newName.isEmpty() || oldName.isEmpty() || platform::SameText(oldName, newName))
        return;
    QPointer<CuesEditorPanel> self(this);
    IfCueStackNameIsFree(newName, [self, oldName, newName] {
        if (!self)
            return;
        if (!platform::SameText(oldName, self->mStackName)) {
            self->MoveCueStackFolder(oldName, newName);
            return;
        }
        // Edits of the stack shown go into its folder before the folder moves: stored later, they
        // would land in the old folder. A store, a delete or a copy under way and the move would
        // race each other on separate connections, so the move waits for their answers.
        self->mFolderMoving = true;
        if (self->touched())
            self->DoApply(self->ObjectList()->selectedRow());
        self->mChanges.AfterAll([self, oldName, newName] {
            if (self)
                self->MoveCueStackFolder(oldName, newName);
        });
    });
}

void CuesEditorPanel::MoveCueStackFolder(const QString &oldName, const QString &newName)
{
    ShowFileRequests *files = showFiles();
    if (!files)
        return;
    const QString from = CueStackFolderPrefix() + oldName + QLatin1Char('/');
    const QString to = CueStackFolderPrefix() + newName + QLatin1Char('/');
    auto *request = RequestReply::ForChange(CueStackRequestOwner(windowObject(), this), QStringLiteral("the move of ") + from,
                                      DeviceCodes::Ack::Moved);
    const auto stacks = hostFace<CueStackList>();
    const auto zoneList = hostFace<ZoneListLink>();
    const QPointer<QObject> window(windowObject());
    const FaceLink<DeviceCommands> device(deviceCommands());
    const bool cueIdiom = mCueIdiom;
    QPointer<CuesEditorPanel> self(this);
    request->acknowledged = [stacks, zoneList, window, device, cueIdiom, oldName, newName](const QString &) {
        if (!stacks.data())
            return;
        stacks->SelectStackAfterRefresh(newName);
        stacks->RefreshCueStacks();
        if (!cueIdiom) {
            SendLoadZones(device.Get(), window);
            if (zoneList.data())
                zoneList->MarkZoneDirty(oldName);
        }
    };
    request->failed = [self, stacks, oldName, newName, cueIdiom](const RequestOutcome &outcome, const QString &) {
        // The folder stays where it was: the page lists it again.
        if (self && self->mFolderMoving) {
            self->mFolderMoving = false;
            if (QVResourceListBox *list = self->ObjectList())
                list->RefreshListing(-1);
        }
        // The card holds a folder of that name that the list did not show: listed, it gets its item.
        if (ObjectStore::FoundFileThere(outcome) && stacks.data()) {
            stacks->SelectStackAfterRefresh(oldName);
            stacks->RefreshCueStacks();
        }
        DeferredNotice::TellFailure(self,
                                    QStringLiteral("The %1 \"%2\" could not be renamed to \"%3\".")
                                        .arg(cueIdiom ? QStringLiteral("cue stack") : QStringLiteral("zone"), oldName,
                                             newName),
                                    outcome);
    };
    // Only a name the list did not show reaches here (a listed one is refused before): another
    // client's folder there is kept, whether or not the card honours a move's refusal to overwrite.
    ShowWrite::Move(from, to).OnTaken(ShowWrite::Taken::Refuse).Send(files, request);
}

void CuesEditorPanel::DeleteCueStackShowDialog(const QString &name)
{
    auto *dialog = new DeleteCueStackWindow(mCueIdiom, name, window());
    connect(dialog, &DeleteCueStackWindow::DeleteCueStack, this,
            [this, dialog](const QString &stackName) { DeleteCueStackHandler(dialog, stackName); });
    dialog->open();
}

void CuesEditorPanel::DeleteCueStackHandler(DeleteCueStackWindow *dialog, const QString &name)
{
    Q_UNUSED(dialog)
    ShowFileRequests *files = showFiles();
    // The folder that goes is the one this page lists: never the default list's own folder, and
    // only the stack the user confirmed.
    if (!files || mStackName.isEmpty() || !platform::SameText(name, mStackName)) {
        qCWarning(lcUi).noquote() << "refused to delete" << name << "from the page of" << mStackName;
        return;
    }
    // The edits go with the folder: kept, they would be stored into it again when the page goes.
    if (mTouchedOverride)
        RevertButton_Action();
    if (touched() && !mTouchedOverride)
        RevertButton_Action();
    if (touched())
        touched(false);
    const QString folder = ObjectList()->path;
    // The window removes the item once the folder has gone.
    auto *request = RequestReply::ForChange(CueStackRequestOwner(windowObject(), this),
                                      QStringLiteral("the deletion of ") + folder, DeviceCodes::Ack::Deleted);
    const auto stacks = hostFace<CueStackList>();
    const bool cueIdiom = mCueIdiom;
    request->acknowledged = [stacks, cueIdiom, name = mStackName](const QString &) {
        if (stacks.data())
            stacks->CueStackDeleted(cueIdiom, name);
    };
    QPointer<CuesEditorPanel> self(this);
    request->failed = [self, cueIdiom, name = mStackName](const RequestOutcome &outcome, const QString &) {
        DeferredNotice::TellFailure(self,
                                    QStringLiteral("The %1 \"%2\" could not be deleted.")
                                        .arg(cueIdiom ? QStringLiteral("cue stack") : QStringLiteral("zone"), name),
                                    outcome);
    };
    ShowWrite::Delete(folder).Send(files, request);
}

void CuesEditorPanel::ZoneUpdatedHandler(CueZonePanel *sender, const std::shared_ptr<ZoneResource> &zone, bool stored)
{
    // A stored zone has had its reload sent by its store; one on its way is followed like the
    // page's own stores.
    if (!stored && sender)
        mChanges.TrackStore(sender->storeUnderWay());
    mZone = zone;
}
