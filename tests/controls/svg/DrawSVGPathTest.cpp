#include "SvgTestSupport.h"

#include <cmath>

// Path data read into a path: the elements it makes, and where reading stops.

namespace {

// "M x,y", "L x,y" and "C x,y x,y x,y" for each element, numbers rounded to 3 places.
QString Describe(const QPainterPath &path)
{
    auto number = [](double v) {
        const double r = std::round(v * 1000) / 1000;
        return QString::number(r == 0 ? 0 : r, 'g', 10);
    };
    QStringList out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString point = number(e.x) + QLatin1Char(',') + number(e.y);
        if (e.isMoveTo()) {
            out << QStringLiteral("M ") + point;
        } else if (e.isLineTo()) {
            out << QStringLiteral("L ") + point;
        } else if (e.isCurveTo()) {
            const QPainterPath::Element b = path.elementAt(i + 1), c = path.elementAt(i + 2);
            out << QStringLiteral("C %1 %2,%3 %4,%5")
                       .arg(point, number(b.x), number(b.y), number(c.x), number(c.y));
            i += 2;
        }
    }
    return out.join(QStringLiteral("; "));
}

QString Read(const char *d)
{
    return Describe(DrawSVG::parsePathData(QString::fromLatin1(d)));
}

struct PathCase {
    const char *d;
    const char *expected;
};

void ExpectCases(std::initializer_list<PathCase> cases)
{
    for (const PathCase &c : cases)
        EXPECT_EQ(Read(c.d).toStdString(), c.expected) << "d='" << c.d << "'";
}

} // namespace

TEST(DrawSVGPathData, MovesLinesAndClosing)
{
    ExpectCases({
        {"M2 2 L10 2 10 8", "M 2,2; L 10,2; L 10,8"},
        {"M2 2 10 2 10 8", "M 2,2; L 10,2; L 10,8"},          // pairs after a move are lines
        {"m2 2 8 0 0 6", "M 2,2; L 10,2; L 10,8"},            // relative ones too
        {"M2 2 H10 V8 h-8 v-6", "M 2,2; L 10,2; L 10,8; L 2,8; L 2,2"},
        // Closing returns the pen to the subpath's start: a relative move after it starts from there.
        {"M2 2 h4 v4 z m10 0 h2", "M 2,2; L 6,2; L 6,6; L 2,2; M 12,2; L 14,2"},
        {"m2 2 h4 v4 z m10 0 h2 z m0 5 h1", "M 2,2; L 6,2; L 6,6; L 2,2; M 12,2; L 14,2; L 12,2; M 12,7; L 13,7"},
        // A drawing command after a closepath starts the next subpath at the same start.
        {"M2 2 h4 v4 z l3 3", "M 2,2; L 6,2; L 6,6; L 2,2; M 2,2; L 5,5"},
        {"M2 2 h4 M10 10 h4", "M 2,2; L 6,2; M 10,10; L 14,10"},
    });
}

TEST(DrawSVGPathData, NumberSyntax)
{
    ExpectCases({
        {"M+2+2L+10,+2", "M 2,2; L 10,2"},
        {"M1.5.5L-8e-1.25", "M 1.5,0.5; L -0.8,0.25"},    // a second point starts a new number
        {"M0 0L1e1-2E+1", "M 0,0; L 10,-20"},
        {"M0,0,L1,1", "M 0,0"},                            // a comma before a command is an error
        {"  \n\tM 1 , 2\tL 3 ,4  ", "M 1,2; L 3,4"},
        {"M 1e 2", ""},                                    // an "e" without digits ends the number
        {"M 1e100 2 L 3 4", "M 1e+100,2; L 3,4"},
    });
}

TEST(DrawSVGPathData, ErrorsKeepWhatCameBefore)
{
    ExpectCases({
        {"M2 2 H10 V8 L", "M 2,2; L 10,2; L 10,8"},         // a bare command letter at the end
        {"M2 2 H10 V8 L 5", "M 2,2; L 10,2; L 10,8"},       // a group cut short
        {"M2 2 H10 x V8", "M 2,2; L 10,2"},                 // no such command
        {"M2 2 H10 z 5", "M 2,2; L 10,2; L 2,2"},           // numbers after a closepath
        {"L2 2 H10", ""},                                   // the first command is no move
        {"2 2 H10", ""},
        {"", ""},
        {"M", ""},
    });
}

TEST(DrawSVGPathData, BezierCurvesAndTheirSmoothForms)
{
    ExpectCases({
        {"M0 0 C1 2 3 4 5 6", "M 0,0; C 1,2 3,4 5,6"},
        {"M1 1 c1 2 3 4 5 6 s1 1 2 2", "M 1,1; C 2,3 4,5 6,7; C 8,9 7,8 8,9"},
        // Without a cubic before it, the first control point is the current point.
        {"M1 1 L4 4 S5 6 7 8", "M 1,1; L 4,4; C 4,4 5,6 7,8"},
        // Quadratic curves become cubic ones with the same shape.
        {"M0 0 Q3 3 6 0 T12 0", "M 0,0; C 2,2 4,2 6,0; C 8,-2 10,-2 12,0"},
        {"M0 0 L3 0 T6 3", "M 0,0; L 3,0; C 3,0 4,1 6,3"},
    });
}

TEST(DrawSVGPathData, ArcsAreCubicCurves)
{
    // A half circle of radius 5 in two quarter curves, ending exactly on the given point.
    ExpectCases({
        {"M0 0 A5 5 0 0 1 10 0", "M 0,0; C 0,-2.761 2.239,-5 5,-5; C 7.761,-5 10,-2.761 10,0"},
        {"M0 0 A5 5 0 0 0 10 0", "M 0,0; C 0,2.761 2.239,5 5,5; C 7.761,5 10,2.761 10,0"},
        // Flags need no separators: large arc 1, sweep 0, then the end point.
        {"M0 0a5 5 0 1010 0", "M 0,0; C 0,2.761 2.239,5 5,5; C 7.761,5 10,2.761 10,0"},
        // Radii too small for the end point grow until they reach it: the centre is half-way.
        {"M0 0 A1 1 0 0 1 10 0", "M 0,0; C 0,-2.761 2.239,-5 5,-5; C 7.761,-5 10,-2.761 10,0"},
        {"M0 0 A0 5 0 0 1 10 0", "M 0,0; L 10,0"},          // a zero radius is a line
        {"M3 3 A5 5 0 0 1 3 3 L4 4", "M 3,3; L 4,4"},       // an arc onto its start is nothing
        {"M0 0 A5 5 0 0 1 10 0 2", "M 0,0; C 0,-2.761 2.239,-5 5,-5; C 7.761,-5 10,-2.761 10,0"},
        {"M0 0 A5 5 0 2 1 10 0", "M 0,0"},                  // a flag other than 0 or 1 is an error
    });
    // A full turn less a hair takes four pieces, whatever the radius.
    for (const char *d : {"M10 0 A10 10 0 1 1 9.99 0", "M1000 0 A1000 1000 0 1 1 999.9 0"}) {
        const QPainterPath path = DrawSVG::parsePathData(QString::fromLatin1(d));
        EXPECT_EQ(path.elementCount(), 1 + 4 * 3) << d;
    }
}
