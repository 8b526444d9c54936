#include "SvgTestSupport.h"

#include <QPaintEngine>
#include <QPainter>
#include <climits>

// Whatever the input, the entry gives a picture, no picture or a clean error, in bounded time.

namespace {

// The outcome of one entry call: "picture", "none", "svg N" or "render error".
std::string Outcome(const QString &svg)
{
    try {
        return DrawSVG::MimeDataToSVGPicture(svgtest::DataUri(svg)) ? "picture" : "none";
    } catch (const DrawSVG::SVGException &e) {
        return "svg " + std::to_string(e.ErrorNumber);
    } catch (const DrawSVG::RenderError &) {
        return "render error";
    }
}

// A surface that draws nothing and keeps what the renderer asked of it: each outline stroked, with
// whether it was to be smoothed, and each shape filled. What the rasteriser is given to do decides
// what a drawing costs, whatever else the machine is doing meanwhile.
class DrawingRecorder : public QPaintDevice {
public:
    struct Stroke {
        int segments;
        bool antialiased;
        double width;
    };

    DrawingRecorder(int width, int height) : mWidth(width), mHeight(height), mEngine(this) {}
    QPaintEngine *paintEngine() const override { return &mEngine; }

    // The document rendered on the surface, as a picture of its own size is.
    void Render(const QString &svg)
    {
        const std::unique_ptr<DrawSVG::XMLNode> document = svgtest::Parse(svg);
        ASSERT_TRUE(document);
        QPainter painter(this);
        platform::Graphics g(&painter, mWidth, mHeight);
        constexpr int64_t own = -10000;
        DrawSVG::renderXML(g, *document, 0, 0, own, own, 0, 0, own, own, false);
    }

    std::vector<Stroke> strokes;
    int fills = 0;
    // The path elements of every filled outline together.
    int64_t filledElements = 0;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return mWidth;
        case PdmHeight: return mHeight;
        case PdmDepth: return 32;
        case PdmWidthMM: return mWidth * 254 / 960;
        case PdmHeightMM: return mHeight * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(DrawingRecorder *owner) : QPaintEngine(AllFeatures), mOwner(owner) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyHints)
                mAntialiased = state.renderHints().testFlag(QPainter::Antialiasing);
            if (state.state() & DirtyPen) {
                mStroked = state.pen().style() != Qt::NoPen;
                mPenWidth = state.pen().widthF();
            }
            if (state.state() & DirtyBrush)
                mFilled = state.brush().style() != Qt::NoBrush;
        }
        void drawPath(const QPainterPath &path) override
        {
            if (mStroked)
                mOwner->strokes.push_back({int(path.elementCount()) - 1, mAntialiased, mPenWidth});
            if (mFilled) {
                ++mOwner->fills;
                mOwner->filledElements += path.elementCount();
            }
        }
        void drawRects(const QRectF *, int count) override { mOwner->fills += mFilled ? count : 0; }
        void drawRects(const QRect *, int count) override { mOwner->fills += mFilled ? count : 0; }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}

    private:
        DrawingRecorder *mOwner;
        bool mAntialiased = false;
        bool mStroked = true;
        bool mFilled = false;
        double mPenWidth = 1;
    };

    int mWidth;
    int mHeight;
    mutable Engine mEngine;
};

QString Repeat(const QString &text, int times)
{
    QString out;
    out.reserve(text.size() * times);
    for (int k = 0; k < times; ++k)
        out += text;
    return out;
}

} // namespace

TEST(DrawSVGLimits, PictureSizes)
{
    EXPECT_EQ(Outcome(QStringLiteral("<svg width='1' height='1'><rect width='1' height='1' fill='red'/></svg>")), "picture");
    EXPECT_EQ(Outcome(QStringLiteral("<svg width='10000' height='10000'/>")), "svg 4");
    EXPECT_EQ(Outcome(QStringLiteral("<svg width='16385' height='1'/>")), "svg 4");
    EXPECT_EQ(Outcome(QStringLiteral("<svg width='1e300' height='1e300'/>")), "svg 4");
    EXPECT_EQ(Outcome(QStringLiteral("<svg viewBox='0 0 99999999999 5'/>")), "svg 4");
    EXPECT_EQ(Outcome(QStringLiteral("<svg width='4000' height='2'/>")), "picture");
    // A percentage far beyond the picture asks for a rendering too large to make.
    EXPECT_EQ(Outcome(QStringLiteral("<svg width='100000000%' height='10'/>")), "svg 4");
    EXPECT_EQ(Outcome(QStringLiteral("<svg width='-50%' height='10'/>")), "picture");
}

TEST(DrawSVGLimits, HugeNumbers)
{
    for (const char *element : {
             "<circle cx='5' cy='5' r='1e300'/>",
             "<circle cx='1e308' cy='-1e308' r='1e307' stroke='red' stroke-width='1e300'/>",
             "<rect width='1e308' height='1e308' stroke='red'/>",
             "<rect x='-1e18' y='-1e18' width='2e18' height='2e18' fill='red'/>",
             "<ellipse rx='1e200' ry='1e200' transform='scale(1e300) scale(1e300)'/>",
             "<line x1='-1e300' y1='0' x2='1e300' y2='5' stroke='red' stroke-width='1e9'/>",
             "<polygon points='1e300,1e300 -1e300,5 0,-1e300' stroke='blue'/>",
             "<path d='M 1e300 1e300 L -1e300 5 C 1e308 1e308 -1e308 0 4 4 Q 1e400 1 2 2 z' stroke='red'/>",
             "<path d='M 0 0 A 1e300 1e-300 1e300 1 1 1e300 5 A 0 0 0 0 0 4 4 a -5 -5 0 1 1 3 3' stroke='red'/>",
             "<text x='1e300' y='5' font-size='1e300'>A</text>",
             "<text x='5' y='5' font-size='1e6' transform='rotate(45)'>Wide text run</text>",
             "<g transform='matrix(1e300 1e300 1e300 1e300 1e300 1e300)'><rect width='5' height='5'/></g>",
             "<g transform='rotate(1e300) skewX(90) skewY(1e300)'><circle r='5'/></g>",
         }) {
        // Each is a few shapes on a small picture: drawn, whatever its numbers, well inside the allowance.
        EXPECT_EQ(Outcome(QStringLiteral("<svg width='32' height='32'>%1</svg>").arg(QLatin1String(element))), "picture")
            << element;
    }
}

TEST(DrawSVGLimits, NotXml)
{
    EXPECT_EQ(Outcome(QStringLiteral("\x01\x02garbage<<<")), "svg 3");
    EXPECT_EQ(Outcome(QStringLiteral("<svg><g></svg>")), "svg 3");
    // Entity expansion is bounded by the reader: an entity may grow to 4096 characters, and the
    // first that grows further makes the document malformed.
    const QString fits = QStringLiteral(
        "<!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
        "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>]><svg width='8' height='8'><text>&c;&c;&c;&c;</text></svg>");
    EXPECT_EQ(Outcome(fits), "picture");
    const QString laughs = QStringLiteral(
        "<!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
        "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>"
        "<!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'><!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'>]>"
        "<svg width='8' height='8'><text>&f;&f;&f;&f;&f;&f;&f;&f;</text></svg>");
    EXPECT_EQ(Outcome(laughs), "svg 3");
}

TEST(DrawSVGLimits, DeepNesting)
{
    const QString shallow = QStringLiteral("<svg width='8' height='8'>") + Repeat(QStringLiteral("<g>"), 150)
                            + QStringLiteral("<rect width='8' height='8' fill='red'/>") + Repeat(QStringLiteral("</g>"), 150)
                            + QStringLiteral("</svg>");
    EXPECT_EQ(Outcome(shallow), "picture");
    const QString deep = QStringLiteral("<svg>") + Repeat(QStringLiteral("<g>"), 100000) + Repeat(QStringLiteral("</g>"), 100000)
                         + QStringLiteral("</svg>");
    EXPECT_EQ(Outcome(deep), "svg 5");
}

TEST(DrawSVGLimits, PathOfAHundredThousandCommands)
{
    // A long outline of short steps, as a traced shape has: drawn, and each step given to the
    // painter once, so the drawing grows with the outline and no faster.
    QString d = QStringLiteral("M 1 2"); // so that the first step has a length too
    for (int k = 0; k < 100000; ++k)
        d += QStringLiteral(" L %1 %2").arg(2 + (k % 600) / 10.0).arg(2 + (k / 600) * 0.36);
    const QString traced = QStringLiteral("<svg width='64' height='64'><path d='%1' fill='none' stroke='red'/></svg>").arg(d);
    EXPECT_EQ(Outcome(traced), "picture");
    DrawingRecorder tracing(64, 64);
    tracing.Render(traced);
    int64_t segments = 0;
    for (const DrawingRecorder::Stroke &stroke : tracing.strokes)
        segments += stroke.segments;
    EXPECT_EQ(segments, 100000);
    EXPECT_EQ(tracing.fills, 0);

    // Many closed subpaths: every closepath gets its line back to the start without moving the rest.
    // One outline is filled, of its 30,000 squares' moves and lines.
    const QString squares = Repeat(QStringLiteral("M 1 1 h 2 v 2 h -2 z "), 30000);
    const QString filled = QStringLiteral("<svg width='8' height='8'><path d='%1'/></svg>").arg(squares);
    EXPECT_EQ(Outcome(filled), "picture");
    DrawingRecorder filling(8, 8);
    filling.Render(filled);
    EXPECT_EQ(filling.fills, 1);
    EXPECT_EQ(filling.filledElements, 30000 * 5);
}

TEST(DrawSVGLimits, WorkIsChargedByWhatIsDrawn)
{
    // Ten thousand small arcs are little to draw.
    const QString arcs = QStringLiteral("M 0 0 ") + Repeat(QStringLiteral("A 5 5 0 0 1 10 0 A 5 5 0 0 1 0 0 "), 5000);
    EXPECT_EQ(Outcome(QStringLiteral("<svg width='16' height='16'><path d='%1'/></svg>").arg(arcs)), "picture");

    // What covers the whole picture again and again is too much drawing, and is refused once the
    // allowance is spent: long before the last of the copies is drawn.
    const QString covers =
        QStringLiteral("<svg width='1024' height='1024'>%1</svg>")
            .arg(Repeat(QStringLiteral("<rect width='1024' height='1024' fill='red'/>"), 2000));
    EXPECT_EQ(Outcome(covers), "svg 5");
    DrawingRecorder covered(1024, 1024);
    try {
        covered.Render(covers);
        ADD_FAILURE() << "drawn to the end";
    } catch (const DrawSVG::SVGException &e) {
        EXPECT_EQ(e.ErrorNumber, 5);
    }
    EXPECT_GT(covered.fills, 0);
    EXPECT_LT(covered.fills, 1000);

    // Text drawn through a matrix goes through a picture of the run's size, and that picture is
    // charged. A thousand small labels are little to draw, whatever the face: each run's picture is
    // some hundreds of pixels where the allowance is tens of millions.
    const QString labels = Repeat(QStringLiteral("<text x='0' y='9' font-size='9' transform='rotate(1)'>Label text</text>"), 1000);
    EXPECT_EQ(Outcome(QStringLiteral("<svg width='1024' height='1024'>%1</svg>").arg(labels)), "picture");
    // Large ones, wholly outside the picture, still cost their pictures: a run of five letters
    // 200 pixels high makes one of more than 80,000 pixels in any face (and of far fewer than the
    // most one run may make), so forty of them are more than an allowance of a million.
    const QString large = Repeat(QStringLiteral("<text x='0' y='-2000' font-size='200' transform='rotate(1)'>Label</text>"), 40);
    DrawSVG::setWorkBudget(1000000);
    const std::string outcome = Outcome(QStringLiteral("<svg width='1024' height='1024'>%1</svg>").arg(large));
    DrawSVG::setWorkBudget(DrawSVG::kWorkBudget);
    EXPECT_EQ(outcome, "svg 5");
}

TEST(DrawSVGLimits, OutlinesCrossingALargePictureAreNotGivenToTheSmoothingRasteriserWhole)
{
    // The smoothing rasteriser sums coverage along every pixel an edge crosses, and its time grows
    // with the square of the edges that cross one row: an outline of many edges crossing a large
    // picture takes it seconds. A wide pen goes to it in short pieces; an outline too long for
    // that is drawn unsmoothed; a thin one is cheap whole. A short outline beside them stays as it is.
    const auto zigzag = [](int step) {
        QString d = QStringLiteral("M 100 100");
        for (int k = 1; k <= 299; ++k)
            d += QStringLiteral(" L %1 %2").arg(100 + (k * 37 * step) % 1800).arg(100 + (k * 53 * step) % 1800);
        return d;
    };
    struct Case {
        const char *what;
        int step;    // 1: some 45,000 pixels of outline; 24: some 330,000
        int width;
        int pieces;  // how many strokes the zigzag goes to the painter in
        bool smoothed;
    };
    const Case cases[] = {
        {"thin", 1, 1, 1, true},
        {"wide", 1, 100, 19, true},
        {"long and thin", 24, 1, 1, false},
        {"long and wide", 24, 100, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString svg = QStringLiteral("<svg width='2048' height='2048'>"
                                           "<path d='%1' fill='none' stroke='red' stroke-width='%2'/>"
                                           "<path d='M 10 10 L 40 10 L 40 40' fill='none' stroke='blue' stroke-width='%2'/>"
                                           "</svg>")
                                .arg(zigzag(c.step))
                                .arg(c.width);
        EXPECT_EQ(Outcome(svg), "picture");
        DrawingRecorder recorder(2048, 2048);
        recorder.Render(svg);
        ASSERT_EQ(recorder.strokes.size(), size_t(c.pieces) + 1);
        for (int k = 0; k < c.pieces; ++k) {
            const DrawingRecorder::Stroke &piece = recorder.strokes[size_t(k)];
            EXPECT_EQ(piece.antialiased, c.smoothed) << k;
            EXPECT_EQ(piece.width, c.width) << k;
            // A piece holds one segment of the next, so the pen's joins come out as drawn whole.
            EXPECT_LE(piece.segments, c.pieces > 1 ? 17 : 299) << k;
        }
        if (c.pieces == 1) {
            EXPECT_EQ(recorder.strokes.front().segments, 299);
        }
        EXPECT_EQ(recorder.strokes.back().segments, 2);
        EXPECT_TRUE(recorder.strokes.back().antialiased);
    }
}

TEST(DrawSVGLimits, StrayStyleSheetsDoNotEndTheRendering)
{
    EXPECT_EQ(Outcome(QStringLiteral("<svg width='8' height='8'><style type='text/css'>;;}{;</style><style type='text/css'/>"
                                     "<rect width='8' height='8'/></svg>")),
              "picture");
}
