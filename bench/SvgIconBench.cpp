#include "controls/svg/DrawSVG.h"

#include <benchmark/benchmark.h>

// The layout editor's palette draws every icon at 1x and 2x when it opens: a hundred icons of the
// kinds a touch-screen page uses, each rendered through the whole entry.

namespace {

QString Icon(int k, int size)
{
    const QString colors[] = {QStringLiteral("#2060c0"), QStringLiteral("red"), QStringLiteral("rgb(40, 160, 60)"),
                              QStringLiteral("#f80"), QStringLiteral("darkslategray")};
    const QString color = colors[k % 5];
    QString body;
    switch (k % 6) {
    case 0: // push button with label
        body = QStringLiteral("<rect x='1' y='4' width='22' height='16' fill='%1' stroke='white' stroke-width='1.5'/>"
                              "<text x='12' y='16' font-size='8' fill='white' text-anchor='middle'>B%2</text>")
                   .arg(color).arg(k);
        break;
    case 1: // arrow
        body = QStringLiteral("<path d='M4 12 L14 4 V9 H20 v6 H14 v5 Z' fill='%1' transform='rotate(%2 12 12)'/>")
                   .arg(color).arg((k * 90) % 360);
        break;
    case 2: // slider
        body = QStringLiteral("<style type='text/css'>.t{fill:#888}.k{fill:white;stroke:%1;stroke-width:1.5}</style>"
                              "<rect class='t' x='2' y='11' width='20' height='2'/><circle class='k' cx='%2' cy='12' r='4'/>")
                   .arg(color).arg(6 + k % 12);
        break;
    case 3: // fader
        body = QStringLiteral("<line x1='12' y1='2' x2='12' y2='22' stroke='#444' stroke-width='2'/>"
                              "<g transform='translate(0 %2)'><rect x='6' y='0' width='12' height='5' fill='%1'/>"
                              "<polyline points='7,2 17,2' stroke='white' fill='none'/></g>")
                   .arg(color).arg(4 + k % 14);
        break;
    case 4: // ring with a rounded gauge
        body = QStringLiteral("<path fill='%1' d='M12 2 A10 10 0 1 1 11.99 2 z M12 6 A6 6 0 1 0 12.01 6 z'/>"
                              "<path d='M12 12 L12 4' stroke='black' stroke-width='2' transform='rotate(%2 12 12)'/>")
                   .arg(color).arg(k * 7);
        break;
    default: // speaker with curves
        body = QStringLiteral("<path d='M3 9 H8 L14 4 V20 L8 15 H3 Z' fill='%1'/>"
                              "<path d='M16 8 Q20 12 16 16' fill='none' stroke='%1' stroke-width='1.5'/>"
                              "<path d='M18 5 C24 9 24 15 18 19' fill='none' stroke='%1' stroke-width='1.5'/>")
                   .arg(color);
        break;
    }
    const QString svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%1' viewBox='0 0 24 24'>%2</svg>")
                            .arg(size).arg(body);
    return QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(svg.toUtf8().toBase64());
}

void RenderPalette(benchmark::State &state)
{
    const int size = int(state.range(0));
    QStringList icons;
    for (int k = 0; k < 100; ++k)
        icons << Icon(k, size);
    for (auto _ : state) {
        for (const QString &icon : icons) {
            std::optional<DrawSVG::Picture> picture = DrawSVG::MimeDataToSVGPicture(icon);
            benchmark::DoNotOptimize(picture);
        }
    }
    state.SetItemsProcessed(state.iterations() * icons.size());
}

} // namespace

// 100 icons per iteration, each rendered at 1x and 2x; the argument is the 1x size in pixels.
BENCHMARK(RenderPalette)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

namespace {

// A traced outline of 100,000 short steps, the size the renderer promises to take in its stride.
void RenderLongPath(benchmark::State &state)
{
    QString d = QStringLiteral("M 2 2");
    for (int k = 0; k < 100000; ++k)
        d += QStringLiteral(" L %1 %2").arg(2 + (k % 600) / 10.0).arg(2 + (k / 600) * 0.36);
    const QString svg = QStringLiteral("<svg width='64' height='64'><path d='%1' fill='none' stroke='red'/></svg>").arg(d);
    const QString uri = QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(svg.toUtf8().toBase64());
    for (auto _ : state) {
        std::optional<DrawSVG::Picture> picture = DrawSVG::MimeDataToSVGPicture(uri);
        benchmark::DoNotOptimize(picture);
    }
}

} // namespace

BENCHMARK(RenderLongPath)->Unit(benchmark::kMillisecond);
