#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "editors/stations/forms/StationFormHost.h"
#include "panels/QVResourceListRowData.h"

class PageResource;
class QVResourceListBox;
class QVStationMenu;
class Resource;
class StationResource;

// The Stations page as its writes see it: what its forms see, the menus and the list that hold the
// records written, the station, page and record shown, and what the page shows once a write has
// ended. The page implements it; the writes reach nothing else of the page.
class StationWritesHost : public StationFormHost {
public:
    virtual QVStationMenu *StationMenu() const = 0;
    virtual QVResourceListBox *NavigationList() const = 0;

    // What is shown.
    virtual std::shared_ptr<StationResource> CurrentStation() const = 0;
    virtual std::shared_ptr<PageResource> CurrentPage() const = 0;
    virtual QVResourceListRowDataPtr CurrentRowData() const = 0;
    virtual QString StationPath() const = 0;
    virtual QString PagePath() const = 0;
    // Why no button can be added to the station shown now; empty when one can.
    virtual QString ButtonAddRefusal() const = 0;
    // The property area shows res.
    virtual bool Shows(const std::shared_ptr<Resource> &res) const = 0;
    // The new station that waits to be stored: this one, or -1 for none.
    using StationFormHost::newResource;
    virtual void newResource(int64_t number) = 0;
    // Whether the record shown holds edits not applied; Apply and Revert follow a change of it, and
    // follow the page again, changed or not, at FollowTouched.
    virtual bool Touched() const = 0;
    virtual void Touch(bool edits) = 0;
    virtual void FollowTouched() = 0;

    // What the page shows once a write has ended, as StationsEditorPanel says.
    virtual void PageCopyToFields(const QVariant &data, bool refresh) = 0;
    virtual void ClearFieldFocus() = 0;
    virtual void KeepDeclinedEdits(const QVResourceListRowDataPtr &rowData, bool neverStored, bool refresh,
                                   bool asked) = 0;
    virtual void FollowStationFolder(const QString &folder) = 0;
    virtual void ChangeNavigationToPage(int64_t number) = 0;
    virtual void DisplayPagesUI(bool show) = 0;
    virtual void BuildNavigationList(const std::shared_ptr<StationResource> &station, bool keepSelection) = 0;
    virtual void BuildNavigationListCallback() = 0;
    virtual void RefreshPagesCallback() = 0;
    virtual void EnableResourceButtons() = 0;
    virtual void UpdatePageDeleteEnable() = 0;
    // The navigation row chosen and its record shown.
    virtual void ShowNavigationRow(int row) = 0;
    virtual void ReadShownRecordAgain(const QVResourceListRowDataPtr &record) = 0;
    virtual void StationFolderDeleted(const QString &path) = 0;
    // The page "+" made, a PageResource, once its files are stored or not.
    virtual void NewPageCompletionCallback(const QVariant &userData) = 0;
    // A record whose store did not go through after its row left the list for another page or
    // station: an edit still to apply, kept until its page or station is shown again.
    virtual void KeepLeftEdit(const QVResourceListRowDataPtr &record) = 0;
    // What the page shows still to apply under folder goes with it.
    virtual void DropLeftEditsUnder(const QString &folder) = 0;
    virtual void DoNewStation() = 0;

protected:
    ~StationWritesHost() = default;
};
