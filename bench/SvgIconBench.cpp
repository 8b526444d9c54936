#include "IconSample.h"
#include "controls/svg/DrawSVG.h"
#include "platform/Graphics.h"

#include <QFile>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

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

namespace {

// The first hundred icons of the tests' icon sample, each set to be drawn at size x size pixels: the
// root's width and height say so, the viewBox stays. Empty when the sample holds fewer.
QList<QByteArray> ThemeIcons(int size)
{
    constexpr int kThemeIconCount = 100;
    const QStringList paths = IconSample::Files().mid(0, kThemeIconCount);
    QList<QByteArray> icons;
    if (paths.size() < kThemeIconCount)
        return icons;
    static const QRegularExpression sizeAttribute(QStringLiteral("\\s(width|height)\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString text = QString::fromUtf8(file.readAll());
        const qsizetype start = text.indexOf(QStringLiteral("<svg"));
        const qsizetype end = start < 0 ? -1 : text.indexOf(QLatin1Char('>'), start);
        if (end < 0)
            continue;
        QString tag = text.mid(start, end - start);
        tag.remove(sizeAttribute);
        tag += QStringLiteral(" width=\"%1\" height=\"%1\"").arg(size);
        text.replace(start, end - start, tag);
        icons << text.toUtf8();
    }
    return icons;
}

QImage NewImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void DrawOurs(const DrawSVG::XMLNode &document, int size)
{
    QImage image = NewImage(size);
    platform::Graphics g(&image);
    DrawSVG::renderXML(g, document, 0, 0, size, size, 0, 0, -10000, -10000, false);
    benchmark::DoNotOptimize(image.constBits());
}

void DrawQt(QSvgRenderer &renderer, int size)
{
    QImage image = NewImage(size);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

struct Timings {
    std::vector<double> perIcon; // microseconds, summed over the iterations
    void Add(size_t icon, std::chrono::steady_clock::duration d)
    {
        if (perIcon.size() <= icon)
            perIcon.resize(icon + 1);
        perIcon[icon] += std::chrono::duration<double, std::micro>(d).count();
    }
    double Median(double iterations) const
    {
        std::vector<double> v = perIcon;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2] / iterations;
    }
    double Total(double iterations) const
    {
        double sum = 0;
        for (double t : perIcon)
            sum += t;
        return sum / iterations;
    }
};

// The program's renderer and Qt's side by side on the same icons at the same size: argument 0 the
// size, argument 1 whether reading the file is timed too (1) or only drawing it (0). Counters are
// microseconds per icon (median) and per hundred icons (total), and the ratios ours / Qt's.
void ThemeIconsSideBySide(benchmark::State &state)
{
    const int size = int(state.range(0));
    const bool withParsing = state.range(1) != 0;
    const QList<QByteArray> icons = ThemeIcons(size);
    if (icons.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("too few SVG icons under ") + IconSample::Folder()));
        return;
    }
    std::vector<std::unique_ptr<DrawSVG::XMLNode>> documents;
    std::vector<std::unique_ptr<QSvgRenderer>> renderers;
    for (const QByteArray &icon : icons) {
        DrawSVG::XMLNode::ParseResult result;
        documents.push_back(DrawSVG::XMLNode::ParseDocument(icon, &result));
        renderers.push_back(std::make_unique<QSvgRenderer>(icon));
    }
    Timings ours, qt;
    using Clock = std::chrono::steady_clock;
    auto drawOurs = [&](size_t k) {
        const auto start = Clock::now();
        try {
            if (withParsing) {
                DrawSVG::XMLNode::ParseResult result;
                auto document = DrawSVG::XMLNode::ParseDocument(icons[qsizetype(k)], &result);
                if (document)
                    DrawOurs(*document, size);
            } else if (documents[k]) {
                DrawOurs(*documents[k], size);
            }
        } catch (const std::exception &) {
            // An icon the renderer refuses costs what it took to refuse it.
        }
        ours.Add(k, Clock::now() - start);
    };
    auto drawQt = [&](size_t k) {
        const auto start = Clock::now();
        if (withParsing) {
            QSvgRenderer renderer(icons[qsizetype(k)]);
            DrawQt(renderer, size);
        } else {
            DrawQt(*renderers[k], size);
        }
        qt.Add(k, Clock::now() - start);
    };
    // Whichever goes second finds the rasteriser's code and freed memory warm: the order alternates.
    bool oursFirst = true;
    for (auto _ : state) {
        for (size_t k = 0; k < size_t(icons.size()); ++k) {
            if (oursFirst) {
                drawOurs(k);
                drawQt(k);
            } else {
                drawQt(k);
                drawOurs(k);
            }
        }
        oursFirst = !oursFirst;
    }
    const double n = double(state.iterations());
    state.counters["ours_median_us"] = ours.Median(n);
    state.counters["qt_median_us"] = qt.Median(n);
    state.counters["median_ratio"] = ours.Median(n) / qt.Median(n);
    state.counters["ours_total_us"] = ours.Total(n);
    state.counters["qt_total_us"] = qt.Total(n);
    state.counters["total_ratio"] = ours.Total(n) / qt.Total(n);
}

} // namespace

BENCHMARK(ThemeIconsSideBySide)
    ->ArgNames({"px", "parse"})
    ->Args({24, 1})
    ->Args({48, 1})
    ->Args({24, 0})
    ->Args({48, 0})
    ->Unit(benchmark::kMillisecond);

namespace {

// A large picture with a wide pen: a few hundred segments, each covering a long band.
void RenderWidePenOnLargePicture(benchmark::State &state)
{
    QString d = QStringLiteral("M 100 100");
    for (int k = 0; k < 300; ++k)
        d += QStringLiteral(" L %1 %2").arg(100 + (k * 37) % 1800).arg(100 + (k * 53) % 1800);
    const QString svg = QStringLiteral("<svg width='2048' height='2048'><path d='%1' fill='none' stroke='red' "
                                       "stroke-width='100'/></svg>")
                            .arg(d);
    const QString uri = QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(svg.toUtf8().toBase64());
    for (auto _ : state) {
        std::optional<DrawSVG::Picture> picture = DrawSVG::MimeDataToSVGPicture(uri);
        benchmark::DoNotOptimize(picture);
    }
}

} // namespace

BENCHMARK(RenderWidePenOnLargePicture)->Unit(benchmark::kMillisecond);

namespace {

// Reading only: the same hundred icons read into trees by the program's reader and by the stream
// reader alone. Counters are microseconds per hundred icons, and the ratio ours / stream reader's.
void ThemeIconsReading(benchmark::State &state)
{
    const QList<QByteArray> icons = ThemeIcons(24);
    if (icons.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("too few SVG icons under ") + IconSample::Folder()));
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, stream{};
    for (auto _ : state) {
        auto start = Clock::now();
        for (const QByteArray &icon : icons) {
            DrawSVG::XMLNode::ParseResult result;
            auto document = DrawSVG::XMLNode::ParseDocument(icon, &result);
            benchmark::DoNotOptimize(document.get());
        }
        ours += Clock::now() - start;
        start = Clock::now();
        for (const QByteArray &icon : icons) {
            DrawSVG::XMLNode::ParseResult result;
            auto document = DrawSVG::XMLNode::ParseWithStreamReader(icon, &result);
            benchmark::DoNotOptimize(document.get());
        }
        stream += Clock::now() - start;
    }
    const double n = double(state.iterations());
    const double oursUs = std::chrono::duration<double, std::micro>(ours).count() / n;
    const double streamUs = std::chrono::duration<double, std::micro>(stream).count() / n;
    state.counters["ours_total_us"] = oursUs;
    state.counters["stream_total_us"] = streamUs;
    state.counters["ratio"] = oursUs / streamUs;
}

} // namespace

BENCHMARK(ThemeIconsReading)->Unit(benchmark::kMillisecond);

namespace {

// The path data of the same hundred theme icons, read into paths alone: the share of reading an
// icon that goes to its "d" attributes.
void ReadThemeIconPathData(benchmark::State &state)
{
    const QList<QByteArray> icons = ThemeIcons(24);
    static const QRegularExpression pathData(QStringLiteral("\\sd\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"));
    QStringList data;
    qsizetype characters = 0;
    for (const QByteArray &icon : icons) {
        const QString text = QString::fromUtf8(icon);
        for (auto it = pathData.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            data << (m.capturedLength(2) > 0 ? m.captured(2) : m.captured(3));
            characters += data.back().size();
        }
    }
    if (data.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("too few SVG icons under ") + IconSample::Folder()));
        return;
    }
    for (auto _ : state) {
        for (const QString &d : data) {
            QPainterPath path = DrawSVG::parsePathData(d);
            benchmark::DoNotOptimize(path);
        }
    }
    state.SetItemsProcessed(state.iterations() * data.size());
    state.SetBytesProcessed(state.iterations() * characters);
}

} // namespace

BENCHMARK(ReadThemeIconPathData)->Unit(benchmark::kMicrosecond);
