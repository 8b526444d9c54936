#include "editors/stations/StationsEditorPanel.h"

#include "core/Logging.h"
#include "model/PageResource.h"
#include "model/StationResource.h"
#include "panels/GoneFolders.h"
#include "panels/QVPageMenu.h"
#include "panels/QVStationMenu.h"

// The station and page menus: their row texts, the ends of their listings and the user's choices.

namespace {

// "12: Lobby"; a record of another kind reads "12: ?".
template <class Record>
QString StationsMenuRowText(const std::shared_ptr<Resource> &res, QString (*name)(const Record &))
{
    if (!res)
        return {};
    if (const auto *typed = dynamic_cast<const Record *>(res.get()))
        return QString::number(res->resID) + QStringLiteral(": ") + name(*typed);
    return QString::number(res->resID) + QStringLiteral(": ?");
}

QString StationsMenuStationName(const StationResource &station)
{
    return station.name();
}

QString StationsMenuPageName(const PageResource &page)
{
    return page.name;
}

} // namespace

QString StationsEditorPanel::StationMenu_GetRowText(const std::shared_ptr<Resource> &res) const
{
    return StationsMenuRowText<StationResource>(res, &StationsMenuStationName);
}

QString StationsEditorPanel::PageMenu_GetRowText(const std::shared_ptr<Resource> &res) const
{
    return StationsMenuRowText<PageResource>(res, &StationsMenuPageName);
}

void StationsEditorPanel::StationMenu_DirectoryUpdated()
{
    qCInfo(lcUi) << "station menu lists" << mStationMenu->ListCount() - int(mStationMenu->rowOffset()) << "stations";
    UnchooseGoneShown();
    // A chain of loads under way takes up the new rows itself.
    if (!mCheckingRows)
        CheckForDirtyRows();
}

void StationsEditorPanel::PageMenu_DirectoryUpdated()
{
    if (mPageMenu->PageCount() < 1)
        return;
    DisplayPagesUI(true);
    // A page gone while shown stays shown, chosen in no menu, until another is chosen.
    if (UnchooseGoneShown())
        return;
    // A station shown afresh has no page chosen yet: its first page is.
    if (mPageMenu->itemIndex() < 0 || mPageMenu->RowWithID(mPageMenu->itemIndex()) < 0) {
        const int64_t first = mPageMenu->PageNumberByIndex(0);
        mPageMenu->itemIndex(first);
        ChangeNavigationToPage(first);
    } else if (mButtonsAwaitPage) {
        // Chosen as the listing came (a new station's first page): the buttons come with it.
        ChangeNavigationToPage(mPageMenu->itemIndex());
    }
    if (!mCheckingRows)
        CheckForDirtyRows();
}

void StationsEditorPanel::StationMenu_UserChanged()
{
    const int64_t number = mStationMenu->itemIndex();
    if (number != -1)
        ShowStation(number);
    // A station or page found gone before is looked for again: the menu shows what the card holds.
    if (GoneFolders *record = Gone())
        record->LookAgainWithin(mStationMenu->path);
}

void StationsEditorPanel::PageMenu_UserChanged()
{
    const int64_t number = mPageMenu->itemIndex();
    if (number == -1)
        return;
    ChangeNavigationToPage(number);
}
