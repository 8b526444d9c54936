/*
 * Times a full rebuild of the source list, a repaint of its viewport and the handling of a pointer
 * move. Each benchmark builds its own LongShow before its loop, so filling the list and first
 * showing the window stay out of the figures. The repaint and pointer cases first scroll towards
 * the end, where thousands of rows lie above the visible ones.
 */
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

#include "controls/NQSourceList.h"
#include "platform/WindowControls.h"

// The editor window's sidebar on a long show: four sections and 2,000 cue folders below one expanded
// entry, in a view 40 rows high.

namespace {

struct LongShow {
    QWidget window;
    // The window owns the list as its child and deletes it, so nothing here does.
    NQSourceList *list = new NQSourceList(&window);

    LongShow()
    {
        window.resize(200, 820);
        list->setGeometry(0, 0, 180, 800);
        list->Style = 2;
        platform::WindowControls::OpenControls(&window);
        auto icon = std::make_shared<const QImage>(16, 16, QImage::Format_ARGB32);
        for (const char *name : {"LIVE", "RESOURCES", "TRIGGERS", "SETTINGS"}) {
            list->AppendSection(QLatin1String(name), true, false);
            for (int i = 0; i < 5; ++i) {
                auto item = NQSourceListItem::New();
                item->Name = QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(i);
                item->Icon = icon;
                list->AppendItem(item, QLatin1String(name), -1, -1);
            }
        }
        // The first entry of RESOURCES becomes the parent of all 2,000 folders. It is expanded and
        // the list rebuilt only after they are in.
        const NQSourceListItem::Ptr cues = list->GetSection(QStringLiteral("RESOURCES"))->Children.front();
        for (int i = 0; i < 2000; ++i) {
            auto folder = NQSourceListItem::New();
            // Padding to four digits makes the order by name that of the numbers: Stack 0002 comes
            // before Stack 0010. The badge counts run from 0 to 6, so every seventh folder has a
            // count of 0.
            folder->Name = QStringLiteral("Stack %1").arg(i, 4, 10, QLatin1Char('0'));
            folder->Icon = icon;
            folder->BadgeCount = i % 7;
            list->AppendItemSorted(folder, cues);
        }
        cues->Expanded(true);
        list->Rebuild();
        window.show();
        // Handles the events that showing the window has queued, so they do not fall into the
        // first measured round.
        QApplication::processEvents();
    }
};

void Rebuild(benchmark::State &state)
{
    LongShow show;
    for (auto _ : state)
        show.list->Rebuild();
    state.counters["rows"] = show.list->ListCount();
}
BENCHMARK(Rebuild)->Unit(benchmark::kMillisecond);

void RepaintViewAtTheEnd(benchmark::State &state)
{
    LongShow show;
    show.list->SetScrollPosition(show.list->ListCount());
    // The third row from the end is selected, so that the repaint includes a selected row.
    show.list->SelectRow(show.list->ListCount() - 3);
    QImage image(show.list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        show.list->viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(RepaintViewAtTheEnd)->Unit(benchmark::kMillisecond);

void PointerMove(benchmark::State &state)
{
    LongShow show;
    show.list->SetScrollPosition(show.list->ListCount());
    QWidget *viewport = show.list->viewport();
    int y = 0;
    for (auto _ : state) {
        // Steps of 7 run 7, 14 and so on to 798, then wrap to 5. As 7 and 800 share no factor, all
        // 800 heights are visited before one repeats. At 20 pixels a row, the pointer enters
        // another row every second or third move.
        y = (y + 7) % 800;
        const QPointF at(100, y);
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        // The two rows it marked are painted.
        QApplication::processEvents();
    }
}
BENCHMARK(PointerMove)->Unit(benchmark::kMicrosecond);

} // namespace
