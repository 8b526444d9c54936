#include "SvgTestSupport.h"

#include <QElapsedTimer>
#include <ctime>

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

// Milliseconds of processor time this thread has used: unlike the wall clock, what other processes
// do meanwhile does not count, so two drawings on a busy machine still compare as on an idle one.
qint64 ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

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
        const std::string outcome =
            Outcome(QStringLiteral("<svg width='32' height='32'>%1</svg>").arg(QLatin1String(element)));
        EXPECT_TRUE(outcome == "picture" || outcome == "svg 5") << element << ": " << outcome;
    }
}

TEST(DrawSVGLimits, NotXml)
{
    EXPECT_EQ(Outcome(QStringLiteral("\x01\x02garbage<<<")), "svg 3");
    EXPECT_EQ(Outcome(QStringLiteral("<svg><g></svg>")), "svg 3");
    // Entity expansion is bounded by the reader.
    const QString laughs = QStringLiteral(
        "<!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
        "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>"
        "<!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'><!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'>]>"
        "<svg width='8' height='8'><text>&f;&f;&f;&f;&f;&f;&f;&f;</text></svg>");
    const std::string outcome = Outcome(laughs);
    EXPECT_TRUE(outcome == "svg 3" || outcome == "picture") << outcome;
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
    // A long outline of short steps, as a traced shape has.
    QString d = QStringLiteral("M 2 2");
    for (int k = 0; k < 100000; ++k)
        d += QStringLiteral(" L %1 %2").arg(2 + (k % 600) / 10.0).arg(2 + (k / 600) * 0.36);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Outcome(QStringLiteral("<svg width='64' height='64'><path d='%1' fill='none' stroke='red'/></svg>").arg(d)),
              "picture");
    EXPECT_LT(timer.elapsed(), 60000);

    // Many closed subpaths: every closepath gets its line back to the start without moving the rest.
    const QString squares = Repeat(QStringLiteral("M 1 1 h 2 v 2 h -2 z "), 30000);
    timer.restart();
    EXPECT_EQ(Outcome(QStringLiteral("<svg width='8' height='8'><path d='%1'/></svg>").arg(squares)), "picture");
    EXPECT_LT(timer.elapsed(), 60000);
}

TEST(DrawSVGLimits, WorkIsChargedByWhatIsDrawn)
{
    // Ten thousand small arcs are little to draw.
    const QString arcs = QStringLiteral("M 0 0 ") + Repeat(QStringLiteral("A 5 5 0 0 1 10 0 A 5 5 0 0 1 0 0 "), 5000);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Outcome(QStringLiteral("<svg width='16' height='16'><path d='%1'/></svg>").arg(arcs)), "picture");
    EXPECT_LT(timer.elapsed(), 10000);

    // A few hundred segments crossing a large picture again and again, thin or wide, cost about what
    // making the pictures and covering them once does, not seconds of summing coverage.
    QString zigzag = QStringLiteral("M 100 100");
    for (int k = 0; k < 300; ++k)
        zigzag += QStringLiteral(" L %1 %2").arg(100 + (k * 37) % 1800).arg(100 + (k * 53) % 1800);
    auto timed = [&](const QString &content) {
        const qint64 start = ThreadCpuMs();
        EXPECT_EQ(Outcome(QStringLiteral("<svg width='2048' height='2048'>%1</svg>").arg(content)), "picture");
        return ThreadCpuMs() - start;
    };
    // New pictures are cleared memory that costs its time when first drawn on, so the yardstick draws on all of it.
    const qint64 covered = timed(QStringLiteral("<rect width='2048' height='2048' fill='blue'/>"));
    for (int width : {1, 100}) {
        const qint64 drawn =
            timed(QStringLiteral("<path d='%1' fill='none' stroke='red' stroke-width='%2'/>").arg(zigzag).arg(width));
        EXPECT_LT(drawn, 3 * covered + 1000) << "width " << width << ", covered pictures " << covered << " ms";
    }

    // What covers the whole picture again and again is too much drawing, and is refused quickly.
    const QString covers = Repeat(QStringLiteral("<rect width='1024' height='1024' fill='red'/>"), 2000);
    timer.restart();
    EXPECT_EQ(Outcome(QStringLiteral("<svg width='1024' height='1024'>%1</svg>").arg(covers)), "svg 5");
    EXPECT_LT(timer.elapsed(), 10000);

    const QString images = Repeat(QStringLiteral("<text x='0' y='9' font-size='9' transform='rotate(1)'>Label text</text>"), 1000);
    const std::string outcome = Outcome(QStringLiteral("<svg width='1024' height='1024'>%1</svg>").arg(images));
    EXPECT_TRUE(outcome == "svg 5" || outcome == "picture") << outcome;
}

TEST(DrawSVGLimits, StrayStyleSheetsDoNotEndTheRendering)
{
    EXPECT_EQ(Outcome(QStringLiteral("<svg width='8' height='8'><style type='text/css'>;;}{;</style><style type='text/css'/>"
                                     "<rect width='8' height='8'/></svg>")),
              "picture");
}
