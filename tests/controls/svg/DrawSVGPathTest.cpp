#include "SvgTestSupport.h"

#include <cmath>

using DrawSVG::CurveShape;
using DrawSVG::PathTokens;

namespace {

QString Join(const PathTokens &tokens)
{
    QStringList list(tokens.begin(), tokens.end());
    return list.join(QLatin1Char(' '));
}

QString Scan(const QString &d)
{
    return Join(DrawSVG::scanPathData(d));
}

QString PrePass(const QString &d)
{
    PathTokens tokens = DrawSVG::scanPathData(d);
    DrawSVG::closeSubpaths(tokens);
    return Join(tokens);
}

struct Drawn {
    std::vector<CurveShape> segments;
    bool closed = false;
};

std::vector<Drawn> Trace(const QString &d, const DrawSVG::Matrix &m = DrawSVG::initIdentityMatrix())
{
    std::vector<Drawn> out;
    PathTokens tokens = DrawSVG::scanPathData(d);
    DrawSVG::closeSubpaths(tokens);
    DrawSVG::runPathCommands(tokens, m, [&](DrawSVG::FigureShape &figure, bool closed) {
        out.push_back({figure.Segments(), closed});
    });
    return out;
}

// The drawing pass alone, on tokens as written.
std::vector<Drawn> TraceTokens(const QString &tokens)
{
    std::vector<Drawn> out;
    PathTokens list;
    for (const QString &t : tokens.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.push_back(t);
    DrawSVG::runPathCommands(list, DrawSVG::initIdentityMatrix(), [&](DrawSVG::FigureShape &figure, bool closed) {
        out.push_back({figure.Segments(), closed});
    });
    return out;
}

// "x1,y1>x2,y2" for each straight segment.
QString Lines(const std::vector<CurveShape> &segments)
{
    QStringList out;
    for (const CurveShape &s : segments)
        out << QStringLiteral("%1,%2>%3,%4").arg(s.X).arg(s.Y).arg(s.X2).arg(s.Y2);
    return out.join(QLatin1Char(' '));
}

void ExpectCurve(const CurveShape &s, int order, QPointF start, QPointF c0, QPointF c1, QPointF end)
{
    EXPECT_EQ(s.Order, order);
    EXPECT_NEAR(s.X, start.x(), 1e-9);
    EXPECT_NEAR(s.Y, start.y(), 1e-9);
    EXPECT_NEAR(s.ControlX[0], c0.x(), 1e-9);
    EXPECT_NEAR(s.ControlY[0], c0.y(), 1e-9);
    if (order == 2) {
        EXPECT_NEAR(s.ControlX[1], c1.x(), 1e-9);
        EXPECT_NEAR(s.ControlY[1], c1.y(), 1e-9);
    }
    EXPECT_NEAR(s.X2, end.x(), 1e-9);
    EXPECT_NEAR(s.Y2, end.y(), 1e-9);
}

} // namespace

TEST(DrawSVGPathScanner, Tokens)
{
    struct Case {
        const char *d;
        const char *tokens;
    } cases[] = {
        {"1.5.5", "1.5 .5"},
        {"10-5", "10 -5"},
        {"1e-3", "1e-3"},
        {"2E-3", "2E-3"},
        {"1e5", "1e5"},
        {".5.5", ".5 .5"},
        {"-.5", "-.5"},
        {"M0,0L10,10z", "M 0 0 L 10 10 z"},
        {"M-5-5", "M -5 -5"},
        {"M 10 , 20", "M 10 20"},
        {"  M 1 2  ", "M 1 2"},
        {"", ""},
        {"   ", ""},
        {"1e+5", "1e + 5"},
        {"M1 2Q3 4 5 6", "M 1 2 Q 3 4 5 6"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Scan(QString::fromLatin1(c.d)), QLatin1String(c.tokens)) << c.d;

    // Line breaks and tabs inside the data are tokens of their own; each byte of a non-ASCII character too.
    const PathTokens broken = DrawSVG::scanPathData(QStringLiteral("M0 0\nL1 1\t"));
    EXPECT_EQ(Join(broken), QStringLiteral("M 0 0 \n L 1 1"));
    EXPECT_EQ(DrawSVG::scanPathData(QStringLiteral("M\u00e90")).size(), 4u);
}

TEST(DrawSVGPathPrePass, ClosingLinesAndPolygonOfStarts)
{
    struct Case {
        const char *d;
        const char *tokens;
    } cases[] = {
        {"M 0 0 L 10 0 L 10 10 z", "M 0 0 L 10 0 L 10 10 L 0 0 z"},
        {"M 10.50 7 h 5 z", "M 10.50 7 h 5 L 10.50 7 z"},
        {"M 0 0 L 10 0 Z", "M 0 0 L 10 0 L 0 0 Z"},
        {"M 0 0 L 1 0 z M 5 5 L 6 5 z", "M 0 0 L 1 0 L 0 0 z M 5 5 L 6 5 L 5 5 z"},
        {"M 10 10 L 20 10 L 20 20 z M 30 30 L 40 30 L 40 40 z M 50 50 L 60 50 L 60 60 z",
         "M 10 10 30 30 50 50 z M 10 10 L 20 10 L 20 20 L 10 10 z M 30 30 L 40 30 L 40 40 L 30 30 z "
         "M 50 50 L 60 50 L 60 60 L 50 50 z"},
        {"m 1 1 l 1 0 z m 2 2 l 1 0 z m 3 3 l 1 0 z", "M 1 1 4 3 8 6 z M 0 0 m 1 1 l 1 0 z m 2 2 l 1 0 z m 3 3 l 1 0 z"},
        {"M 0 0 10 0 10 10 z", "M 0 0 10 0 10 10 L 0 0 z"},
        {"M 0 0 L 10 0 M 20 20 L 30 20 z", "M 0 0 L 10 0 M 20 20 L 30 20 L 0 0 z"},
        {"M 0 0 T 10 10 L 5 5 z", "M 0 0 T 10 10 L 5 5 L 0 0 z"},
        {"M 0 0 L 10 z", "M 0 0 L 10 z"},
        {"M 0 0 C 1 1 2 2 3 3 4 4 5 5 6 6 z", "M 0 0 C 1 1 2 2 3 3 4 4 5 5 6 6 L 0 0 z"},
        {"M 0 0 x 9 L 1 1 z", "M 0 0 x 9 L 1 1 L 0 0 z"},
        {"L 1 1 z", "L 1 1 z"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PrePass(QString::fromLatin1(c.d)), QLatin1String(c.tokens)) << c.d;

    // An "m" that is not first does not make the path relative.
    EXPECT_EQ(PrePass(QStringLiteral("x m 1 1 l 1 0 z")), QStringLiteral("x m 1 1 l 1 0 L 1 1 z"));
}

TEST(DrawSVGPathPrePass, GroupsCutShortAtTheEndFail)
{
    EXPECT_THROW(PrePass(QStringLiteral("M 0 0 L 10")), DrawSVG::RenderError);
    EXPECT_THROW(PrePass(QStringLiteral("M 0 0 5")), DrawSVG::RenderError);
    EXPECT_THROW(PrePass(QStringLiteral("M")), DrawSVG::RenderError);
}

TEST(DrawSVGPathPass, FiguresAndTheirClosedFlag)
{
    EXPECT_EQ(Trace(QString()).size(), 1u);
    EXPECT_TRUE(Trace(QString()).front().segments.empty());

    auto one = Trace(QStringLiteral("M 0 0 L 10 0 L 10 10 z"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0].closed);
    EXPECT_EQ(Lines(one[0].segments), QStringLiteral("0,0>10,0 10,0>10,10 10,10>0,0"));

    auto two = Trace(QStringLiteral("M 0 0 L 10 0 M 20 0 L 30 0"));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_FALSE(two[0].closed);
    EXPECT_FALSE(two[1].closed);
    EXPECT_EQ(Lines(two[1].segments), QStringLiteral("20,0>30,0"));

    auto joined = Trace(QStringLiteral("M 0 0 L 10 0 L 10 10 z M 20 20 L 30 20 L 30 30 z"));
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_TRUE(joined[0].closed);
    EXPECT_EQ(joined[0].segments.size(), 6u);

    auto after = Trace(QStringLiteral("M 0 0 L 10 0 z L 20 20"));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_FALSE(after[0].closed);
    EXPECT_EQ(Lines(after[0].segments), QStringLiteral("0,0>10,0 10,0>0,0 0,0>20,20"));

    auto skipped = Trace(QStringLiteral("M 0 0 L 10 10 x L 20 0"));
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].segments.size(), 2u);
}

TEST(DrawSVGPathPass, NumbersWhereACommandIsDue)
{
    struct Case {
        const char *d;
        const char *message;
    } cases[] = {
        {"10 20 L 30 40", "Expected path command: 10"},
        {"M 0 0 L 10 10 z 5", "Expected path command: 5"},
        {"M 0 0 L 1 2\n3 4", "Expected path command: 3"},
        {"M 0 0 L 1 1 z 12.5", "Expected path command: 12.5"},
    };
    for (const Case &c : cases) {
        try {
            Trace(QString::fromLatin1(c.d));
            ADD_FAILURE() << "no exception for " << c.d;
        } catch (const DrawSVG::SVGException &e) {
            EXPECT_EQ(e.ErrorNumber, 1) << c.d;
            EXPECT_EQ(e.Message, QLatin1String(c.message)) << c.d;
        }
    }
    EXPECT_THROW(Trace(QStringLiteral("M 0 0 L 5 5 L 10")), DrawSVG::RenderError);
}

TEST(DrawSVGPathPass, MoveAndLineCommands)
{
    struct Case {
        const char *tokens;
        const char *lines;
    } cases[] = {
        {"m 10 20 l 5 0", "10,20>15,20"},
        {"M 10 20 30 40 50 60", "10,20>30,40 30,40>50,60"},
        {"m 10 20 5 5", "10,20>15,25"},
        {"M 1 2 H 5 7 v 3 -1", "1,2>5,2 5,2>7,2 7,2>7,5 7,5>7,4"},
        {"M 1 1 M 2 2 L 3 3", "2,2>3,3"},
        {"M 10 L 20 30", "10,0>20,30"},
        {"M 0 0 L 10 0 L 10 10 L 0 0 z m 5 5 l 1 0", "0,0>10,0 10,0>10,10 10,10>0,0 5,5>6,5"},
        {"m 0 0 l 10 0 l 0 10 z m 5 5 l 1 0", "0,0>10,0 10,0>10,10 15,15>16,15"},
    };
    for (const Case &c : cases) {
        auto drawn = TraceTokens(QString::fromLatin1(c.tokens));
        QStringList all;
        for (const Drawn &d : drawn) {
            if (!d.segments.empty())
                all << Lines(d.segments);
        }
        EXPECT_EQ(all.join(QLatin1Char(' ')), QLatin1String(c.lines)) << c.tokens;
    }
    // After the polygon a leading "m" path gets, the M moves within the closed figure and the m draws it.
    auto drawn = TraceTokens(QStringLiteral("M 0 0 10 0 10 10 z M 0 0 m 2 2 l 1 0"));
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(Lines(drawn[0].segments), QStringLiteral("0,0>10,0 10,0>10,10"));
    EXPECT_FALSE(drawn[0].closed);
    EXPECT_EQ(Lines(drawn[1].segments), QStringLiteral("2,2>3,2"));
    // A lone moveto draws nothing.
    drawn = TraceTokens(QStringLiteral("M 4 4"));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(drawn[0].segments.empty());
}

TEST(DrawSVGPathPass, CubicCurves)
{
    auto c = Trace(QStringLiteral("M 10 10 C 20 0 30 0 40 10"))[0].segments;
    ASSERT_EQ(c.size(), 1u);
    ExpectCurve(c[0], 2, {10, 10}, {20, 0}, {30, 0}, {40, 10});

    auto rel = Trace(QStringLiteral("M 10 10 c 10 -10 20 -10 30 0 10 -10 20 -10 30 0"))[0].segments;
    ASSERT_EQ(rel.size(), 2u);
    ExpectCurve(rel[0], 2, {10, 10}, {20, 0}, {30, 0}, {40, 10});
    ExpectCurve(rel[1], 2, {40, 10}, {50, 0}, {60, 0}, {70, 10});

    auto smooth = Trace(QStringLiteral("M 0 0 C 0 10 10 10 10 0 S 20 -10 20 0"))[0].segments;
    ASSERT_EQ(smooth.size(), 2u);
    ExpectCurve(smooth[1], 2, {10, 0}, {10, -10}, {20, -10}, {20, 0});

    auto afterQuadratic = Trace(QStringLiteral("M 0 0 Q 10 10 20 0 S 30 10 40 0"))[0].segments;
    ExpectCurve(afterQuadratic[1], 2, {20, 0}, {20, 0}, {30, 10}, {40, 0});

    auto afterLine = Trace(QStringLiteral("M 0 0 L 10 0 S 20 10 30 0"))[0].segments;
    ExpectCurve(afterLine[1], 2, {10, 0}, {10, 0}, {20, 10}, {30, 0});

    auto twoSmooth = Trace(QStringLiteral("M 0 0 S 10 10 20 0 40 -10 40 0"))[0].segments;
    ASSERT_EQ(twoSmooth.size(), 2u);
    ExpectCurve(twoSmooth[0], 2, {0, 0}, {0, 0}, {10, 10}, {20, 0});
    ExpectCurve(twoSmooth[1], 2, {20, 0}, {30, -10}, {40, -10}, {40, 0});

    // A skipped token ends the reflection of cubic curves.
    auto skipped = Trace(QStringLiteral("M 0 0 C 0 10 10 10 10 0 x S 20 -10 20 0"))[0].segments;
    ExpectCurve(skipped[1], 2, {10, 0}, {10, 0}, {20, -10}, {20, 0});

    // Under scale(2) the points are mapped and the reflection is made in device pixels.
    auto scaled = Trace(QStringLiteral("M 0 0 C 0 10 10 10 10 0 S 20 -10 20 0"), DrawSVG::initScaleMatrix(2, 2))[0].segments;
    ExpectCurve(scaled[0], 2, {0, 0}, {0, 20}, {20, 20}, {20, 0});
    ExpectCurve(scaled[1], 2, {20, 0}, {20, -20}, {40, -20}, {40, 0});
}

TEST(DrawSVGPathPass, QuadraticCurves)
{
    auto t = Trace(QStringLiteral("M 0 0 Q 10 10 20 0 T 40 0 T 60 0"))[0].segments;
    ASSERT_EQ(t.size(), 3u);
    ExpectCurve(t[0], 1, {0, 0}, {10, 10}, {}, {20, 0});
    ExpectCurve(t[1], 1, {20, 0}, {30, -10}, {}, {40, 0});
    ExpectCurve(t[2], 1, {40, 0}, {50, 10}, {}, {60, 0});

    auto rel = Trace(QStringLiteral("M 0 0 Q 10 10 20 0 t 20 0"))[0].segments;
    ExpectCurve(rel[1], 1, {20, 0}, {30, -10}, {}, {40, 0});

    auto q = Trace(QStringLiteral("M 5 5 q 5 5 10 0"))[0].segments;
    ExpectCurve(q[0], 1, {5, 5}, {10, 10}, {}, {15, 5});

    auto afterCubic = Trace(QStringLiteral("M 0 0 C 0 10 10 10 10 0 T 20 0"))[0].segments;
    ExpectCurve(afterCubic[1], 1, {10, 0}, {10, 0}, {}, {20, 0});

    // A skipped token leaves the reflection of quadratic curves in force.
    auto skipped = Trace(QStringLiteral("M 0 0 Q 10 10 20 0 x T 40 0"))[0].segments;
    ExpectCurve(skipped[1], 1, {20, 0}, {30, -10}, {}, {40, 0});
}

TEST(DrawSVGPathPass, HalfCircleArcs)
{
    auto up = Trace(QStringLiteral("M 0 0 A 10 10 0 0 1 20 0"))[0].segments;
    // 360 arc steps and one more to the exact end point.
    ASSERT_EQ(up.size(), 361u);
    EXPECT_NEAR(up[359].X2, 19.99999999996, 1e-9);
    EXPECT_NEAR(up[359].Y2, 0.0000269, 1e-6);
    EXPECT_EQ(up.back().X2, 20);
    EXPECT_EQ(up.back().Y2, 0);
    EXPECT_NEAR(up[179].X2, 10, 0.1);
    EXPECT_NEAR(up[179].Y2, -10, 0.1);

    auto down = Trace(QStringLiteral("M 0 0 A 10 10 0 0 0 20 0"))[0].segments;
    ASSERT_EQ(down.size(), 360u);
    EXPECT_NEAR(down[179].Y2, 10, 0.1);
    EXPECT_NEAR(down.back().X2, 20, 1e-9);

    auto moved = Trace(QStringLiteral("M 5 5 a 10 10 0 0 1 20 0"))[0].segments;
    EXPECT_EQ(moved.back().X2, 25);
    EXPECT_EQ(moved.back().Y2, 5);
    EXPECT_NEAR(moved[179].Y2, -5, 0.1);

    auto twice = Trace(QStringLiteral("M 0 0 A 10 10 0 0 1 20 0 10 10 0 0 1 40 0"))[0].segments;
    ASSERT_EQ(twice.size(), 722u);
    EXPECT_EQ(twice.back().X2, 40);
    EXPECT_NEAR(twice[361 + 179].X2, 30, 0.1);
}

TEST(DrawSVGPathPass, QuarterAndLargeArcs)
{
    auto quarter = Trace(QStringLiteral("M 0 0 A 10 10 0 0 1 10 10"))[0].segments;
    // Centre (0, 10), from -90 degrees through 90 of sweep.
    EXPECT_NEAR(quarter.back().X2, 10, 1e-4);
    EXPECT_NEAR(quarter.back().Y2, 10, 1e-4);
    EXPECT_NEAR(quarter[179].X2, 10 * std::cos(-0.785398), 0.05);
    EXPECT_NEAR(quarter[179].Y2, 10 + 10 * std::sin(-0.785398), 0.05);

    auto large = Trace(QStringLiteral("M 0 0 A 10 10 0 1 1 10 10"))[0].segments;
    // Centre (10, 0), 270 degrees the long way round, passing (20, 0).
    EXPECT_NEAR(large[239].X2, 20, 0.1);
    EXPECT_NEAR(large[239].Y2, 0, 0.2);
}

TEST(DrawSVGPathPass, RadiiTooSmallGrowAfterTheCentreIsFound)
{
    auto arc = Trace(QStringLiteral("M 0 0 A 5 5 0 0 1 20 0"))[0].segments;
    ASSERT_EQ(arc.size(), 360u); // 359 steps and one to the end point
    EXPECT_NEAR(arc[0].X2, 2.484, 0.001);
    EXPECT_NEAR(arc[0].Y2, 2.064, 0.001);
    EXPECT_NEAR(arc[358].X2, 17.516, 0.001);
    EXPECT_NEAR(arc[358].Y2, 2.064, 0.001);
    EXPECT_EQ(arc.back().X2, 20);
}

TEST(DrawSVGPathPass, DegenerateArcsEndAtTheirEndPoint)
{
    // A zero radius is a straight line; an arc back to its start draws nothing; both end clean.
    auto flat = Trace(QStringLiteral("M 0 0 A 0 10 0 0 1 20 0 L 20 10"))[0].segments;
    EXPECT_EQ(Lines(flat), QStringLiteral("0,0>20,0 20,0>20,10"));
    auto nowhere = Trace(QStringLiteral("M 5 5 A 10 10 0 0 1 5 5 L 6 6"))[0].segments;
    EXPECT_EQ(Lines(nowhere), QStringLiteral("5,5>6,6"));
    auto tiny = Trace(QStringLiteral("M 0 0 A 1000 1000 0 0 1 1 0"))[0].segments;
    EXPECT_EQ(tiny.back().X2, 1);
    // A circle drawn as one arc to just beside its start is a whole turn, not a dot.
    auto circle = Trace(QStringLiteral("M 12 2 A 10 10 0 1 1 11.99 2"))[0].segments;
    ASSERT_GE(circle.size(), 360u);
    EXPECT_NEAR(circle[180].Y2, 22, 0.1);
    EXPECT_EQ(circle.back().X2, 11.99);
    // Sweep flag 2 gets no correction, and the arc still ends at its end point.
    auto odd = Trace(QStringLiteral("M 0 0 A 10 10 0 0 2 20 0"))[0].segments;
    EXPECT_EQ(odd.back().X2, 20);
}

TEST(DrawSVGPathPass, ArcsClearTheCurveFlags)
{
    auto s = Trace(QStringLiteral("M 0 0 C 0 10 10 10 10 0 A 5 5 0 0 1 20 0 S 30 10 40 0"))[0].segments;
    ExpectCurve(s.back(), 2, {20, 0}, {20, 0}, {30, 10}, {40, 0});
}

TEST(DrawSVGPathPass, HalfCirclesWhoseCosineRoundsPastAHalfTurn)
{
    // The sweep of these half circles comes out a hair beyond a half turn: still a half circle,
    // not the straight chord.
    struct Case {
        const char *d;
        QPointF centre;
        double r;
        QPointF end;
    };
    const Case cases[] = {
        {"M 0 0 A 13 13 0 0 1 24 10", {12, 5}, 13, {24, 10}},
        {"M 0 0 A 10 10 45 0 1 20 0", {10, 0}, 10, {20, 0}},
        {"M 0 0 A 5 5 30 0 1 6 8", {3, 4}, 5, {6, 8}},
    };
    for (const Case &c : cases) {
        auto s = Trace(QString::fromLatin1(c.d))[0].segments;
        ASSERT_GE(s.size(), 359u) << c.d;
        const CurveShape &middle = s[s.size() / 2];
        EXPECT_NEAR(std::hypot(middle.X2 - c.centre.x(), middle.Y2 - c.centre.y()), c.r, 0.01) << c.d;
        EXPECT_EQ(s.back().X2, c.end.x()) << c.d;
        EXPECT_EQ(s.back().Y2, c.end.y()) << c.d;
    }
}

TEST(DrawSVGPathPass, PolygonOfStartsShapesTheFillOnly)
{
    std::vector<Drawn> out;
    PathTokens tokens = DrawSVG::scanPathData(QStringLiteral("M 0 0 h 1 z M 5 0 h 1 z M 0 5 h 1 z"));
    const size_t prefix = DrawSVG::closeSubpaths(tokens);
    EXPECT_EQ(prefix, 8u); // M, three starts, z
    DrawSVG::runPathCommands(
        tokens, DrawSVG::initIdentityMatrix(),
        [&](DrawSVG::FigureShape &figure, bool closed) { out.push_back({figure.Segments(), closed}); }, prefix);
    ASSERT_EQ(out.size(), 1u);
    const auto &s = out[0].segments;
    ASSERT_EQ(s.size(), 8u);
    EXPECT_FALSE(s[0].Outlined);
    EXPECT_FALSE(s[1].Outlined);
    for (size_t k = 2; k < s.size(); ++k)
        EXPECT_TRUE(s[k].Outlined) << k;
    EXPECT_EQ(Lines({s[2]}), QStringLiteral("0,0>1,0"));

    PathTokens two = DrawSVG::scanPathData(QStringLiteral("M 0 0 h 1 z M 5 0 h 1 z"));
    EXPECT_EQ(DrawSVG::closeSubpaths(two), 0u);
}
