#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "IdentitySetup.h"
#include "ListingOnlyRequests.h"
#include "OfflineReplies.h"
#include "controls/SuperTextField.h"
#include "device/Brevant.h"
#include "editors/groups/GroupPropertiesPanel.h"
#include "editors/groups/GroupsEditorPanel.h"
#include "model/GroupResource.h"
#include "panels/QVResourceListBox.h"

// The Groups page with 1,000 groups, each holding every other one of the 16,384 channels: a channel
// text of some 45,000 characters per row. A repaint of the 40 rows in view must stay under 8 ms, and
// a key typed into a group's name (the pane shown again, the row's cells rebuilt) under 2 ms.

namespace {

constexpr int kGroupBenchCount = 1000;
constexpr int kGroupBenchRowsInView = 40;

const QString &GroupBenchShow()
{
    static QTemporaryDir dir;
    static const QString show = [] {
        const QString path = dir.path() + "/Show/";
        QDir().mkpath(path + "groups");
        for (int i = 1; i <= kGroupBenchCount; ++i) {
            QFile file(path + QStringLiteral("groups/%1.group").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write("G1");
        }
        return path;
    }();
    return show;
}

// Every odd channel: bits 0, 2, 4... of the mask.
QByteArray EveryOtherChannel()
{
    return QByteArray(16384 / 8, char(0xAA));
}

// The page with every group listed and read, as the device's answers would leave it.
struct GroupBenchPage {
    Brevant project;
    std::unique_ptr<ListingOnlyRequests> requests;
    GroupsEditorPanel page;

    bool Open()
    {
        SetUpIdentity(project).online = false;
        SetUpIdentity(project).localFile = QDir(GroupBenchShow());
        requests = std::make_unique<ListingOnlyRequests>(project, GroupBenchShow());
        page.ObjectList->fileRequests(requests.get());
        page.SetDevice(&project);
        page.Visible(true);
        page.NotifyPanelDidBecomeActive();
        AwaitOfflineReplies();
        QVResourceListBox *list = page.ObjectList;
        if (list->ListCount() != kGroupBenchCount)
            return false;
        const QByteArray mask = EveryOtherChannel();
        for (int row = 0; row < list->ListCount(); ++row) {
            const auto group = std::dynamic_pointer_cast<GroupResource>(list->rowData(row)->res);
            if (!group)
                return false;
            group->valid = true;
            group->name = QStringLiteral("Group %1").arg(group->resID);
            group->mask(mask);
            // Filed as the list files a record it has read.
            const QVResourceListRowDataPtr record = list->rowData(row);
            record->resCopy = group->Clone();
            record->dirty = false;
            record->loading = false;
            list->RefreshRowWithResource(group, false);
        }
        list->SortWithNoUpdates();
        list->resize(596, list->HeadingHeight() + kGroupBenchRowsInView * list->DefaultRowHeight() + 4);
        return !list->rowData(0)->loading && list->Cell(0, 3).size() > 40000;
    }
};

void BM_GroupListRepaintsFortyRowsOfLongChannelLists(benchmark::State &state)
{
    GroupBenchPage bench;
    if (!bench.Open()) {
        state.SkipWithError("the groups were not listed and read");
        return;
    }
    QVResourceListBox *list = bench.page.ObjectList;
    QImage view(list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        list->viewport()->render(&view);
        benchmark::DoNotOptimize(view.constBits());
    }
}
BENCHMARK(BM_GroupListRepaintsFortyRowsOfLongChannelLists)->Unit(benchmark::kMillisecond);

void BM_GroupNameKeystroke(benchmark::State &state)
{
    GroupBenchPage bench;
    if (!bench.Open()) {
        state.SkipWithError("the groups were not listed and read");
        return;
    }
    // As a click on the row selects it.
    bench.page.ObjectList->setSelectedRow(500);
    emit bench.page.ObjectList->UserChanged();
    SuperTextField *name = bench.page.propertiesPanel->NameField;
    if (!name->isEnabled()) {
        state.SkipWithError("the group is not shown");
        return;
    }
    name->setCursorPosition(int(name->text().size()));
    bool type = true;
    for (auto _ : state) {
        // A letter, then a backspace: the name never grows.
        QKeyEvent key(QEvent::KeyPress, type ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                      type ? QStringLiteral("a") : QString());
        QApplication::sendEvent(name, &key);
        type = !type;
    }
    if (bench.page.ObjectList->Cell(500, 2) != name->text())
        state.SkipWithError("the row did not follow the name");
}
BENCHMARK(BM_GroupNameKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace
