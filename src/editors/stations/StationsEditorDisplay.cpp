#include <QHash>
#include <algorithm>
#include <utility>

#include "base/Numbers.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "editors/stations/forms/OutputPropertiesPanel.h"
#include "editors/stations/forms/PagePropertiesPanel.h"
#include "editors/stations/forms/PortPropertiesPanel.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/StationButtonFolder.h"
#include "editors/stations/StationNavigation.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/writes/StationWrites.h"
#include "model/OutputResource.h"
#include "model/PageResource.h"
#include "model/PortResource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/GoneFolders.h"
#include "panels/ListRetry.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/RecordListController.h"
#include "panels/RecordRowStates.h"
#include "panels/ScrollContainer.h"
#include "platform/Ui.h"

// Showing a station: the computed properties, the navigation list, the embedded panels, the loading
// of rows still to be read and the device's change counter.

namespace {

QVariant StationsResourceVariant(const std::shared_ptr<Resource> &res)
{
    return QVariant::fromValue(res);
}

} // namespace

// ---------------------------------------------------------------- computed properties

int64_t StationsEditorPanel::CurrentStationID() const
{
    return mStationMenu->itemIndex();
}

std::shared_ptr<StationResource> StationsEditorPanel::CurrentStation() const
{
    const int64_t number = CurrentStationID();
    if (number < 0)
        return nullptr;
    return std::dynamic_pointer_cast<StationResource>(mStationMenu->GetResourceByID(number));
}

int64_t StationsEditorPanel::CurrentPageID() const
{
    return mPageMenu->isHidden() ? -1 : mPageMenu->itemIndex();
}

std::shared_ptr<PageResource> StationsEditorPanel::CurrentPage() const
{
    const int64_t number = CurrentPageID();
    if (number < 0)
        return nullptr;
    return std::dynamic_pointer_cast<PageResource>(mPageMenu->GetResourceByID(number));
}

QVResourceListRowDataPtr StationsEditorPanel::CurrentRowData() const
{
    if (mStationPanel)
        return SettingsRow(false);
    if (mPagePanel)
        return SettingsRow(true);
    if (mTriggerPanel || mOutputPanel || mPortPanel)
        return mNavigationList->rowData(mNavigationList->selectedRow());
    return nullptr;
}

bool StationsEditorPanel::IsVariableButtonStation() const
{
    const auto station = CurrentStation();
    return station && station->buttons() == -1;
}

QString StationsEditorPanel::ButtonAddRefusal() const
{
    const auto station = CurrentStation();
    if (!station)
        return QStringLiteral("No station is shown.");
    if (mNewResource >= 0 && station->resID == mNewResource)
        return QStringLiteral("Save the station first.");
    if (station->hasPages() && CurrentPageID() < 0)
        return mPageMenu->PageCount() < 1 ? QStringLiteral("The station has no page yet: add one in its Station Settings.")
                                         : QStringLiteral("Choose one of its pages first.");
    return {};
}

QString StationsEditorPanel::StationPath() const
{
    const int64_t number = CurrentStationID();
    return number < 0 ? QString() : QStringLiteral("stations/%1/").arg(number);
}

QString StationsEditorPanel::PagePath() const
{
    const int64_t page = CurrentPageID();
    return page < 0 ? StationPath() : StationPath() + QStringLiteral("p%1/").arg(page);
}

bool StationsEditorPanel::IsUnsaved(const std::shared_ptr<Resource> &res) const
{
    // What has gone from the card leaves the menus, edits or not.
    if (!res || IsGone(res->Path()))
        return false;
    if (res->resID == mNewResource && std::dynamic_pointer_cast<StationResource>(res)) {
        // The new station's own record; one another client stored under its number is read.
        const QVResourceListRowDataPtr record = mStationMenu->rowData(mStationMenu->RowWithResource(res));
        if (!record || record->newRecord)
            return true;
    }
    // The record in the property area while it holds unapplied edits is never read over.
    return touched() && Shows(res);
}

// ---------------------------------------------------------------- showing a station or a page

void StationsEditorPanel::ShowStation(int64_t number)
{
    const auto station = std::dynamic_pointer_cast<StationResource>(mStationMenu->GetResourceByID(number));
    // A page left with an edit to apply keeps it while another station's pages are listed.
    for (int64_t row = 0; row < mPageMenu->PageCount(); ++row)
        if (const QVPageMenu::RowData record = mPageMenu->rowData(row);
            record && RecordRowStates::EditToApply(*record) && !IsGone(record->res->Path()) &&
            std::find(mLeftEdits.begin(), mLeftEdits.end(), record) == mLeftEdits.end())
            mLeftEdits.push_back(record);
    mPageMenu->path = QStringLiteral("stations/%1/").arg(number);
    mCheckingRows = false;
    mPageMenu->RemoveAllRows();
    ShowFolder(mPageMenu->path);
    if (!station) {
        qCWarning(lcUi) << "station" << number << "has no row to show";
        ShowNoStation();
        return;
    }
    // The page controls go first: the buttons come from the chosen page's folder.
    DisplayPagesUI(station->hasPages());
    BuildNavigationList(station, false);
    if (station->hasPages())
        mPageMenu->RefreshListing(-1);
    mNavigationList->setSelectedRow(1);
    PageCopyToFields(StationsResourceVariant(station), false);
    mLastRowData = CurrentRowData();
    mStationDeleteButton->setEnabled(number != 0);
    EnableResourceButtons();
    CheckForDirtyRows();
    mWrites->CheckStationWebFolder(station, mNewResource);
}

void StationsEditorPanel::ShowNoStation()
{
    mPageMenu->RemoveAllRows();
    mNavigationList->DeleteAllRows();
    DisplayPagesUI(false);
    PageClearFields();
    mLastRowData.reset();
    mStationDeleteButton->setEnabled(false);
}

void StationsEditorPanel::ChangeNavigationToPage(int64_t number)
{
    if (mPageMenu->RowWithID(number) < 0)
        return;
    ShowFolder(StationPath() + QStringLiteral("p%1/").arg(number));
    int section = -1;
    int item = -1;
    mNavigationList->GetSectionedSelection(section, item);
    const int64_t buttonsBefore = mButtonsSection;
    const auto station = CurrentStation();
    BuildNavigationList(station, true);
    if (mPagePanel)
        PageCopyToFields(StationsResourceVariant(CurrentPage()), false);
    if (mLayoutPanel && station)
        mLayoutPanel->ShowPage(number, station->viewportWidth(), station->viewportHeight());
    if (mTriggerPanel && section >= 0 && section == buttonsBefore && mButtonsSection >= 0) {
        // The same button of the new page, when the page has one.
        mNavigationList->SetSectionedSelection(int(mButtonsSection), item);
        const QVResourceListRowDataPtr record = mNavigationList->rowData(mNavigationList->selectedRow());
        if (mNavigationList->RowSection(mNavigationList->selectedRow()) == mButtonsSection && record && record->res) {
            PageCopyToFields(StationsResourceVariant(record->res), false);
            mLastRowData = record;
        } else {
            mNavigationList->setSelectedRow(-1);
            PageClearFields();
            mLastRowData.reset();
        }
    }
    EnableResourceButtons();
    if (!mCheckingRows)
        CheckForDirtyRows();
}

void StationsEditorPanel::BuildNavigationList(const std::shared_ptr<StationResource> &station, bool keepSelection)
{
    // What the list shows is the device's from now on: its return is heard.
    mButtonRetry->Follow();
    // A station that has gone stays shown, chosen in no menu, as it was until another is chosen.
    if (!station && IsGone(mShownFolder))
        return;
    int section = -1;
    int item = -1;
    if (keepSelection)
        mNavigationList->GetSectionedSelection(section, item);
    const QVResourceListRowDataPtr chosen = keepSelection ? mNavigationList->rowData(mNavigationList->selectedRow())
                                                          : nullptr;
    const bool chosenListed = section >= 0 && section == mButtonsSection && mButtonsSection >= 0 &&
                              !mButtonFolder->Folder().isEmpty();
    // Records already read stay with the rows of the same files; a listed button's row holding edits
    // the device has not taken stays too, as a list page's row outlives a listing.
    QHash<QString, QVResourceListRowDataPtr> known;
    std::vector<QVResourceListRowDataPtr> edited;
    const auto keyOf = [](const Resource &res) {
        return res.ClassName() + u'|' + QString::number(res.resType) + u'|' + res.Path();
    };
    const auto stillToApply = [this](const QVResourceListRowDataPtr &record) {
        return RecordRowStates::EditToApply(*record) && !IsGone(record->res->Path());
    };
    for (int row = 0; row < mNavigationList->ListCount(); ++row) {
        const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
        if (!record || !record->res)
            continue;
        known.insert(keyOf(*record->res), record);
        // The rows of a page that has gone stay as they were, read no more: no listing brings them.
        if (record->unstored || record->storing > 0 || IsUnsaved(record->res) || IsGone(record->res->Path()))
            edited.push_back(record);
        // An edit still to apply outlives the list, whatever page or station it is built for.
        if (stillToApply(record) && std::find(mLeftEdits.begin(), mLeftEdits.end(), record) == mLeftEdits.end())
            mLeftEdits.push_back(record);
    }
    // The row chosen stays chosen while the listing comes, edits or not: what is typed into it is
    // still its edit.
    if (chosen && chosen->res && std::find(edited.begin(), edited.end(), chosen) == edited.end())
        edited.push_back(chosen);
    std::erase_if(mLeftEdits, [&](const QVResourceListRowDataPtr &record) { return !stillToApply(record); });
    for (const QVResourceListRowDataPtr &record : mLeftEdits)
        if (!known.contains(keyOf(*record->res))) {
            known.insert(keyOf(*record->res), record);
            edited.push_back(record);
        }
    mNavigationList->DeleteAllRows();
    mButtonsSection = mContactsSection = mOutputsSection = mPortsSection = -1;
    mButtonsAwaitPage = false;
    mButtonFolder->Clear();
    mHighestButtonID = 0;
    mListShape = station ? StationNavigation::ShapeOf(*station) : StationNavigation::Shape();
    if (!station)
        return;

    const QString category = QString::number(station->resID);
    const QString stationFolder = QStringLiteral("stations/%1/").arg(station->resID);
    int64_t page = CurrentPageID();
    // A page that has gone stays shown, chosen in no menu, until another is chosen.
    if (page < 0 && station->hasPages() && IsGone(mShownFolder) && mShownFolder.startsWith(stationFolder + u'p'))
        page = platform::LeadingInteger(mShownFolder.mid(stationFolder.size() + 1));
    const QString buttonFolder = station->hasPages() && page >= 0 ? stationFolder + QStringLiteral("p%1/").arg(page)
                                                                   : stationFolder;
    mNavigationList->AddRow(QStringLiteral("-Station"));
    mNavigationList->AddRow(QStringLiteral("Station Settings"));
    if (station->hasPages())
        mNavigationList->AddRow(QStringLiteral("Page Settings"));
    // A station not yet saved has no files to show or read: only its settings until its Save.
    const bool unsaved = mNewResource >= 0 && station->resID == mNewResource;
    if (unsaved) {
        EnableResourceButtons();
        return;
    }
    if (station->resID >= 1) {
        mNavigationList->AddRow(QStringLiteral("Layout"));
        // Where the row lies in the window, for those who drive the program from outside.
        if (lcUi().isInfoEnabled() && isVisible()) {
            const int row = mNavigationList->ListCount() - 1;
            const QPoint at = mNavigationList->viewport()->mapTo(
                window(), QPoint(mNavigationList->ColumnLeft(0) + mNavigationList->ColumnWidth(0) / 2,
                                 mNavigationList->HeadingHeight() +
                                     (row - mNavigationList->ScrollPosition()) * mNavigationList->DefaultRowHeight() +
                                     mNavigationList->DefaultRowHeight() / 2));
            qCInfo(lcUi).noquote() << QStringLiteral("station navigation row Layout at %1,%2").arg(at.x()).arg(at.y());
        }
    }

    int64_t sectionNumber = 0;
    const auto addRows = [&](int64_t count, const QString &folder, const std::function<std::shared_ptr<Resource>(int64_t)> &make) {
        for (int64_t number = 1; number <= count; ++number) {
            std::shared_ptr<Resource> res = make(number);
            res->directory = folder;
            const QString key = keyOf(*res);
            const int row = mNavigationList->ListCount();
            if (const QVResourceListRowDataPtr old = known.value(key)) {
                mNavigationList->AddRow(QString());
                mNavigationList->rowData(row, old);
                mNavigationList->RefreshRow(row, false);
            } else {
                StationNavigation::InsertRow(*mNavigationList, row, res, category);
            }
        }
    };
    const auto trigger = [](int64_t kind) {
        return [kind](int64_t number) -> std::shared_ptr<Resource> {
            auto res = std::make_shared<TriggerResource>(number);
            res->resType = kind;
            return res;
        };
    };

    const int64_t buttons = station->buttons();
    // A paged station's buttons are those of the page chosen: until its pages are listed and one is
    // chosen, its heading and rows would name the wrong folder, so they wait for it.
    const bool pageAwaited = station->hasPages() && page < 0;
    mButtonsAwaitPage = buttons != 0 && pageAwaited;
    if (buttons != 0 && !pageAwaited) {
        mButtonsSection = ++sectionNumber;
        mNavigationList->AddRow(station->hasPages() && page >= 1 ? QStringLiteral("-Buttons (Page %1)").arg(page)
                                                                : QStringLiteral("-Buttons"));
        if (buttons > 0) {
            addRows(buttons, buttonFolder, trigger(0));
        } else if (showFiles()) {
            // Buttons not fixed in number: the files of the folder are the buttons. The listing brings
            // them; the rows holding edits stay meanwhile, in number order.
            std::sort(edited.begin(), edited.end(), [](const auto &a, const auto &b) { return a->resID < b->resID; });
            QHash<int64_t, QVResourceListRowDataPtr> read;
            for (const QVResourceListRowDataPtr &record : std::as_const(known)) {
                const auto *listed = dynamic_cast<const TriggerResource *>(record->res.get());
                if (listed && listed->resType == 0 && record->res->directory == buttonFolder &&
                    std::find(edited.begin(), edited.end(), record) == edited.end())
                    read.insert(record->resID, record);
            }
            for (const QVResourceListRowDataPtr &record : edited) {
                const auto *listed = dynamic_cast<const TriggerResource *>(record->res.get());
                if (!listed || listed->resType != 0 || record->res->directory != buttonFolder)
                    continue;
                const int row = mNavigationList->ListCount();
                mNavigationList->AddRow(QString());
                mNavigationList->rowData(row, record);
                mNavigationList->RefreshRow(row, false);
                mHighestButtonID = std::max(mHighestButtonID, record->resID);
            }
            mButtonFolder->List(buttonFolder, std::move(read));
        }
    }
    if (station->contacts() > 0) {
        mContactsSection = ++sectionNumber;
        mNavigationList->AddRow(QStringLiteral("-Contacts"));
        addRows(station->contacts(), stationFolder, trigger(1));
    }
    if (station->outputs() > 0) {
        mOutputsSection = ++sectionNumber;
        mNavigationList->AddRow(QStringLiteral("-Outputs"));
        addRows(station->outputs(), stationFolder,
                [](int64_t number) -> std::shared_ptr<Resource> { return std::make_shared<OutputResource>(number); });
    }
    if (station->ports() > 0) {
        mPortsSection = ++sectionNumber;
        mNavigationList->AddRow(QStringLiteral("-Ports"));
        addRows(station->ports(), stationFolder, [](int64_t number) -> std::shared_ptr<Resource> {
            // A port not yet set up has the port's defaults, not a bit rate of 0.
            auto port = std::make_shared<PortResource>();
            port->resID = number;
            return port;
        });
    }
    if (keepSelection && section >= 0) {
        // A listed button's row is found again only by its record: the listing has yet to bring the
        // rest, and the places of the others differ until it has.
        if (const int row = chosen ? mNavigationList->RowOfRecord(chosen) : -1; row >= 0)
            mNavigationList->setSelectedRow(row);
        else if (chosenListed)
            mNavigationList->setSelectedRow(-1);
        else
            mNavigationList->SetSectionedSelection(section, item);
    }
}

bool StationsEditorPanel::KeepRowWithoutFile(const QVResourceListRowDataPtr &record)
{
    if (!record->res)
        return false;
    const auto *trigger = dynamic_cast<const TriggerResource *>(record->res.get());
    const bool listedButton = trigger && trigger->resType == 0 && IsVariableButtonStation() &&
                              !mButtonFolder->Folder().isEmpty();
    // Read no more: the row's answer has come. Its folder is on the card: the list looked first.
    record->dirty = false;
    record->loading = false;
    const int row = mNavigationList->RowOfRecord(record);
    // A row of a list built again since shows nothing any more.
    if (row < 0)
        return true;
    if (!listedButton) {
        // The station's count makes the place, not its file.
        EmptyPlace(record);
        return true;
    }
    // The folder's files are the buttons: a listing of it decides, and the row leaves at its end.
    qCInfo(lcUi) << "the file of" << record->res->Path() << "has gone; its folder is listed again";
    mNavigationList->InvalidateCell(row, -1);
    mButtonFolder->FoundGone(record);
    return true;
}

void StationsEditorPanel::EmptyPlace(const QVResourceListRowDataPtr &record)
{
    const std::shared_ptr<Resource> gone = record->res;
    const std::shared_ptr<Resource> blank = RecordRowStates::BlankPlace(*gone);
    qCInfo(lcUi) << "the file of" << gone->Path() << "has gone; its place stays empty";
    record->res = blank;
    record->resCopy.reset();
    record->withoutFile = true;
    record->readFailureTold = false;
    mNavigationList->RefreshRowWithResource(blank, false);
    if (Shows(gone))
        PageCopyToFields(StationsResourceVariant(blank), false);
    EnableResourceButtons();
}

// ---------------------------------------------------------------- loading rows

bool StationsEditorPanel::CheckForDirtyRows()
{
    if (!mStationMenu)
        return false;
    mCheckingRows = true;
    // One read at a time across the lists: the one on its way goes on with the rest when it comes.
    if (mStationMenu->ReadUnderWay() || mPageMenu->ReadUnderWay() || mNavigationList->ReadUnderWay())
        return true;
    if (mStationMenu->RequestNextDirtyRow(&mRowReads))
        return true;
    if (!mPageMenu->isHidden() && mPageMenu->RequestNextDirtyRow(&mRowReads))
        return true;
    StationNavigation::MarkNextLoading(*mNavigationList,
                                       [this](const std::shared_ptr<Resource> &res) { return IsUnsaved(res); });
    if (mNavigationList->RequestNextDirtyRow(&mRowReads))
        return true;
    // None left to read: no row is being read after all, and the next run's failure is news.
    mReadFailureTold = false;
    for (int row = 0; row < mNavigationList->ListCount(); ++row) {
        const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
        if (record->loading && record->dirty)
            record->loading = false;
    }
    mCheckingRows = false;
    return false;
}

void StationsEditorPanel::SystemStatusChanged(SystemStatus status, bool isActive)
{
    if (!isActive)
        return;
    const int64_t seed = status.resChangeSeed(5);
    if (mLastTriggerSeed != -1 && seed != mLastTriggerSeed) {
        // The station shown is read again, as are its page's settings when they hold edits (a page's
        // settings are only its name and PIN, read when chosen), edits held laid over what the card
        // holds. Another station's are read when chosen.
        StationNavigation::MarkSettingsToRead(SettingsRow(false), GoneFolders::Of(showFiles()));
        if (const QVResourceListRowDataPtr page = SettingsRow(true); page && IsUnsaved(page->res))
            StationNavigation::MarkSettingsToRead(page, GoneFolders::Of(showFiles()));
        bool settings = false;
        for (const QVResourceListRowDataPtr &record : {SettingsRow(false), SettingsRow(true)})
            if (record && record->dirty) {
                qCInfo(lcUi).noquote() << "the stations changed on the device:" << record->res->Path()
                                       << (IsUnsaved(record->res) ? "is read again under the edits" : "is read again");
                settings = true;
            }
        if (settings)
            CheckForDirtyRows();
        // Buttons and contacts changed on the device: their rows are read again, a folder found there
        // before is looked for again at the next file found gone, and the station or page shown
        // that has gone is looked for to be found back.
        if (GoneFolders *record = GoneFolders::Of(showFiles())) {
            record->NewLook();
            record->LookAgain(mShownFolder);
        }
        bool marked = false;
        for (int row = 0; row < mNavigationList->ListCount(); ++row) {
            const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
            // A row holding edits the device has not taken is not read over.
            if (record->res && !record->unstored && std::dynamic_pointer_cast<TriggerResource>(record->res) &&
                !IsGone(record->res->Path())) {
                record->dirty = true;
                marked = true;
            }
        }
        // Whatever came before: a read on its way goes on with the rows marked.
        if (marked)
            CheckForDirtyRows();
    }
    mLastTriggerSeed = seed;
}

// ---------------------------------------------------------------- the property area

bool StationsEditorPanel::Shows(const std::shared_ptr<Resource> &res) const
{
    const StationObjectPanel *panel = ShownObjectPanel();
    return panel && panel->record == res;
}

StationObjectPanel *StationsEditorPanel::ShownObjectPanel() const
{
    if (mStationPanel)
        return mStationPanel;
    if (mPagePanel)
        return mPagePanel;
    if (mTriggerPanel)
        return mTriggerPanel;
    if (mOutputPanel)
        return mOutputPanel;
    return mPortPanel;
}

void StationsEditorPanel::ClosePanelsExcept(QWidget *keep)
{
    const auto close = [keep](auto *&panel) {
        if (!panel || panel == keep)
            return;
        // It may be the panel whose event led here: it goes once that call has returned.
        panel->hide();
        panel->disconnect();
        panel->deleteLater();
        panel = nullptr;
    };
    close(mStationPanel);
    close(mPagePanel);
    close(mTriggerPanel);
    close(mOutputPanel);
    close(mPortPanel);
    close(mLayoutPanel);
}

template <class Panel> Panel *StationsEditorPanel::OpenObjectPanel(Panel *&slot)
{
    ClosePanelsExcept(slot);
    if (!slot) {
        slot = new Panel(this);
        connect(slot, &StationObjectPanel::DataChanged, this, &StationsEditorPanel::RecordEdited);
        // The panels that have rules report their height and test command lines.
        if constexpr (requires { &Panel::SizeChanged; })
            connect(slot, &Panel::SizeChanged, this, &StationsEditorPanel::TriggerPanelSizeChangedHandler);
        if constexpr (requires(Panel *panel) { panel->TestScript = std::function<bool(const QString &)>(); })
            slot->TestScript = [this](const QString &text) { return mRecords->TestScript(text); };
        if constexpr (requires { &Panel::AddPagesAction; })
            connect(slot, &Panel::AddPagesAction, this, [this] { mWrites->AddPagesHandler(WritesShown()); });
        mScrollView->EmbedPanel(slot, 0, 0, true);
    }
    return slot;
}

void StationsEditorPanel::PageCopyToFields(const QVariant &data, bool refresh)
{
    if (data.typeId() == QMetaType::QString) {
        if (data.toString() != QLatin1String("Layout"))
            return;
        const auto station = CurrentStation();
        const int64_t page = std::max<int64_t>(0, CurrentPageID());
        // A panel edits one station for its life: another station's layout gets a panel of its own.
        ClosePanelsExcept(mLayoutPanel && station && mLayoutPanel->station() == station->resID ? mLayoutPanel : nullptr);
        if (!mLayoutPanel && station) {
            mLayoutPanel = new LayoutEditorPanel(*this, station->resID, page, station->style(), station->viewportWidth(),
                                                station->viewportHeight());
            mLayoutPanel->StationName = [this, number = station->resID] {
                const auto shown = std::dynamic_pointer_cast<StationResource>(mStationMenu->GetResourceByID(number));
                return shown ? shown->name() : QString();
            };
            connect(mLayoutPanel, &LayoutEditorPanel::Touched, this, [this](bool value) { touched(value); });
            connect(mLayoutPanel, &LayoutEditorPanel::LayoutSaved, this, &StationsEditorPanel::LayoutSavedHandler);
            connect(mLayoutPanel, &LayoutEditorPanel::AddButtonResource, this,
                    [this](int64_t number) { mWrites->AddButtonResourceHandler(number, WritesShown()); });
            connect(mLayoutPanel, &LayoutEditorPanel::DeleteButtonResource, this,
                    [this](int64_t number) { mWrites->DeleteButtonResourceHandler(number, WritesShown()); });
            connect(mLayoutPanel, &LayoutEditorPanel::LinkToButton, this, &StationsEditorPanel::SelectButtonWithID);
            mLayoutPanel->nextButtonID(mHighestButtonID + 1);
            // The page editor scrolls its own page: the panel fills the view, with no bar around it,
            // and follows its size.
            mScrollView->EmbedPanel(mLayoutPanel, 0, 0, false);
        } else if (mLayoutPanel && station) {
            mLayoutPanel->ShowPage(page, station->viewportWidth(), station->viewportHeight());
        }
        mViewPath = StationPath() + QStringLiteral("html/%1.layout").arg(page);
        return;
    }
    const auto res = data.value<std::shared_ptr<Resource>>();
    if (!res)
        return;
    StationObjectPanel *panel = nullptr;
    if (std::dynamic_pointer_cast<StationResource>(res))
        panel = OpenObjectPanel(mStationPanel);
    else if (std::dynamic_pointer_cast<PageResource>(res))
        panel = OpenObjectPanel(mPagePanel);
    else if (std::dynamic_pointer_cast<TriggerResource>(res))
        panel = OpenObjectPanel(mTriggerPanel);
    else if (std::dynamic_pointer_cast<OutputResource>(res))
        panel = OpenObjectPanel(mOutputPanel);
    else if (std::dynamic_pointer_cast<PortResource>(res))
        panel = OpenObjectPanel(mPortPanel);
    if (!panel)
        return;
    mViewPath = res->Path();
    panel->CopyToFields(data, refresh);
}

void StationsEditorPanel::PageClearFields()
{
    mViewPath.clear();
    ClosePanelsExcept(nullptr);
    mApplyButton->setEnabled(false);
    mRevertButton->setEnabled(false);
    touched(false);
    EnableResourceButtons();
}

// ---------------------------------------------------------------- edits in the embedded panels

namespace {

// Whether the edited record is the row's; a stray one is only logged.
bool StationsRecordMatches(const QVResourceListRowDataPtr &row, const std::shared_ptr<Resource> &res)
{
    if (row && row->res == res)
        return true;
    qCWarning(lcUi).noquote() << QStringLiteral("Resource does not match displayed resource %1, %2")
                                     .arg(row && row->res ? row->res->resID : -1)
                                     .arg(res ? res->resID : -1);
    return false;
}

} // namespace

void StationsEditorPanel::RecordEdited(const std::shared_ptr<Resource> &res, bool redraw)
{
    // The shown panel's record is the chosen row's: the station's, the page's or a navigation row's.
    const QVResourceListRowDataPtr row = CurrentRowData();
    if (!StationsRecordMatches(row, res))
        return;
    touched(!(row->resCopy && res->IsEqualTo(row->resCopy.get())));
    if (redraw)
        if (StationObjectPanel *panel = ShownObjectPanel())
            panel->CopyToFields(StationsResourceVariant(res), true);
    if (mStationPanel)
        mStationMenu->RefreshRowWithResource(res, false);
    else if (mPagePanel)
        mPageMenu->RefreshRowWithResource(res, false);
    else
        mNavigationList->RefreshRowWithResource(res, false);
}

void StationsEditorPanel::TriggerPanelSizeChangedHandler()
{
    if (mTriggerPanel)
        mScrollView->contentHeight(mTriggerPanel->height());
    else if (mPagePanel)
        mScrollView->contentHeight(mPagePanel->height());
}

void StationsEditorPanel::LayoutSavedHandler()
{
    if (SuperPopupMenu *menu = std::exchange(mMenuAfterLayoutSave, nullptr)) {
        // The layout is stored: the station or page the user chose is shown now.
        touched(false);
        menu->itemIndex(mChoiceAfterLayoutSave);
        if (menu == mStationMenu)
            StationMenu_UserChanged();
        else
            PageMenu_UserChanged();
        return;
    }
    if (!mReselectRowAfterLayoutSave)
        return;
    mReselectRowAfterLayoutSave = false;
    // The layout is stored: the row the user chose meanwhile opens now.
    touched(false);
    NavigationList_UserChanged();
}
