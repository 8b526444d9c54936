#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "ListingOnlyRequests.h"
#include "OfflineReplies.h"
#include "base/Text.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "device/ShowFileRequests.h"
#include "model/CueResource.h"
#include "panels/DeviceLink.h"
#include "panels/QVResourceListBox.h"

// The cue list of an offline project with 5,000 cues: the first listing, which adds every row, and
// a listing of the unchanged folder, which only finds them again.

namespace {

constexpr int kCues = 5000;

// A project folder with kCues cue files, made once.
const QString &CueProject()
{
    static QTemporaryDir dir;
    static const QString show = [] {
        const QString path = dir.path() + "/Show/";
        QDir().mkpath(path + "cues");
        const QByteArray record(64, '\0');
        for (int i = 1; i <= kCues; ++i) {
            QFile file(path + QStringLiteral("cues/%1.00.cue").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write(record);
        }
        return path;
    }();
    return show;
}

// A cue list set up as a page sets up its object list: sorted by number, each object loaded as the
// one before it is filed.
class BenchCueList {
public:
    BenchCueList(Brevant &project, ListingOnlyRequests &requests)
    {
        host.resize(600, 400);
        ObjectList = new QVResourceListBox(&host);
        ObjectList->setGeometry(0, 0, 600, 400);
        ObjectList->path = "cues/";
        ObjectList->className = "CueResource";
        ObjectList->resourceName = "Cue";
        ObjectList->SetColumnCount(6);
        ObjectList->SetColumnWidths("20,80,*,80,60,60");
        ObjectList->SetHasHeading(true);
        ObjectList->ValidateFilePath = [](const QString &relative) {
            return platform::SameText(StringExtensions::PathExtension(relative), "cue");
        };
        ObjectList->MakeNewResource = [](int64_t number, int64_t kind) {
            std::shared_ptr<Resource> res = Resource::FromClassName("CueResource");
            res->resID = number;
            res->resType = kind;
            return res;
        };
        ObjectList->GetCellText = [](const std::shared_ptr<Resource> &res, int64_t column) -> QString {
            if (!res)
                return {};
            if (column == 1)
                return QStringLiteral("%1").arg(res->resID, 8, 10, QLatin1Char('0')) + u'/' +
                       QString::number(res->newResID);
            auto *cue = dynamic_cast<const CueResource *>(res.get());
            return column == 2 && res->valid && cue ? cue->name : QString();
        };
        QObject::connect(ObjectList, &QVResourceListBox::DirectoryUpdated,
                         [this] { ObjectList->RequestNextDirtyRow(nullptr); });
        ObjectList->device(DeviceLink(&project));
        ObjectList->fileRequests(&requests);
    }
    // What showing the page does.
    void Relist()
    {
        ObjectList->columnToSort = 1;
        ObjectList->RefreshListing(-1);
    }

    QWidget host;
    QVResourceListBox *ObjectList = nullptr;
};

void ListCuesOffline(benchmark::State &state)
{
    Brevant project;
    ListingOnlyRequests requests(project, CueProject());
    for (auto _ : state) {
        state.PauseTiming();
        auto cues = std::make_unique<BenchCueList>(project, requests);
        state.ResumeTiming();
        // The listing, its end included, as it comes from the event loop.
        cues->Relist();
        AwaitOfflineReplies();
        state.PauseTiming();
        if (cues->ObjectList->ListCount() != kCues) {
            state.SkipWithError("not every cue was listed");
            break;
        }
        cues.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = kCues;
}
BENCHMARK(ListCuesOffline)->Unit(benchmark::kMillisecond);

void RelistUnchangedCuesOffline(benchmark::State &state)
{
    Brevant project;
    ListingOnlyRequests requests(project, CueProject());
    auto cues = std::make_unique<BenchCueList>(project, requests);
    cues->Relist();
    AwaitOfflineReplies();
    QVResourceListBox *list = cues->ObjectList;
    // Every object as if loaded.
    for (int row = 0; row < list->ListCount(); ++row) {
        list->rowData(row)->dirty = false;
        list->rowData(row)->loading = false;
    }
    for (auto _ : state) {
        cues->Relist();
        AwaitOfflineReplies();
    }
    int dirty = 0;
    for (int row = 0; row < list->ListCount(); ++row)
        dirty += list->rowData(row)->dirty ? 1 : 0;
    if (list->ListCount() != kCues || dirty != 0)
        state.SkipWithError("the relisting changed rows");
    state.counters["rows"] = kCues;
}
BENCHMARK(RelistUnchangedCuesOffline)->Unit(benchmark::kMillisecond);

} // namespace
