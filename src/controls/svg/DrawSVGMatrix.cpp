/*
 * Builds, combines and applies 3 by 3 matrices stored row by row. The builders and transformPoint
 * treat a point as a column, so translation sits in elements 2 and 5 and the right-hand factor of
 * a product acts first. The quad mappings treat a point as a row, with translation in elements 6
 * and 7, so their results are transposed and do not suit transformPoint. Transform text becomes a
 * product of builder matrices in list order, or the identity when it cannot be read.
 */
#include "controls/svg/DrawSVGElement.h"

#include "base/Numbers.h"

#include <cmath>

namespace DrawSVG {

namespace {
// Degrees to radians and back, as the device's page renderer converts them.
constexpr double kMatrixRadiansPerDegree = 0.0174533;
constexpr double kDegreesPerRadian = 57.2958;
} // namespace

Matrix initIdentityMatrix()
{
    return {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

Matrix initMatrix(double a, double b, double c, double d, double e, double f)
{
    // The arguments come in SVG's order, column by column: (2, 0, 0, 3, 10, 20) is stored as {2,
    // 0, 10, 0, 3, 20, 0, 0, 1} and takes the point (1, 1) to (12, 23).
    return {a, c, e, b, d, f, 0, 0, 1};
}

Matrix initRotateMatrix(double degrees)
{
    double r = degrees * kMatrixRadiansPerDegree;
    return {std::cos(r), -std::sin(r), 0, std::sin(r), std::cos(r), 0, 0, 0, 1};
}

Matrix initScaleMatrix(double sx, double sy)
{
    return {sx, 0, 0, 0, sy, 0, 0, 0, 1};
}

Matrix initSkewXMatrix(double degrees)
{
    return {1, std::tan(degrees * kMatrixRadiansPerDegree), 0, 0, 1, 0, 0, 0, 1};
}

Matrix initSkewYMatrix(double degrees)
{
    return {1, 0, 0, std::tan(degrees * kMatrixRadiansPerDegree), 1, 0, 0, 0, 1};
}

Matrix initTranslationMatrix(double tx, double ty)
{
    return {1, 0, tx, 0, 1, ty, 0, 0, 1};
}

bool isTranslationMatrix(const Matrix &m)
{
    // Compared exactly, with elements 2 and 5 left free, so the identity passes too. A rotation by
    // 360 degrees does not, because its rounded radians leave a small sine.
    return m[0] == 1 && m[1] == 0 && m[3] == 0 && m[4] == 1 && m[6] == 0 && m[7] == 0 && m[8] == 1;
}

Matrix matrixMultiply(const Matrix &a, const Matrix &b)
{
    Matrix r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
    }
    return r;
}

double matrixDeterminant2x2(double a, double b, double c, double d)
{
    return a * d - b * c;
}

// The inverse times the determinant. Nothing is divided, so a singular matrix raises no division
// by zero here, and the extra factor drops out when a mapped point is divided by its third
// coordinate.
Matrix matrixAdjugate(const Matrix &m)
{
    return {
        matrixDeterminant2x2(m[4], m[7], m[5], m[8]), // m4*m8 - m7*m5
        matrixDeterminant2x2(m[7], m[1], m[8], m[2]), // m7*m2 - m1*m8
        matrixDeterminant2x2(m[1], m[4], m[2], m[5]), // m1*m5 - m4*m2
        matrixDeterminant2x2(m[5], m[8], m[3], m[6]), // m5*m6 - m8*m3
        matrixDeterminant2x2(m[8], m[2], m[6], m[0]), // m8*m0 - m2*m6
        matrixDeterminant2x2(m[2], m[5], m[0], m[3]), // m2*m3 - m5*m0
        matrixDeterminant2x2(m[3], m[6], m[4], m[7]), // m3*m7 - m6*m4
        matrixDeterminant2x2(m[6], m[0], m[7], m[1]), // m6*m1 - m0*m7
        matrixDeterminant2x2(m[0], m[3], m[1], m[4]), // m0*m4 - m3*m1
    };
}

// Maps the unit square onto q: (0, 0), (1, 0), (1, 1) and (0, 1) go to q[0], q[1], q[2] and q[3],
// so the corners must follow one another around the outline.
Matrix mapQuadToQuad(const Quad &q)
{
    const double x0 = double(q[0].X), y0 = double(q[0].Y), x1 = double(q[1].X), y1 = double(q[1].Y);
    const double x2 = double(q[2].X), y2 = double(q[2].Y), x3 = double(q[3].X), y3 = double(q[3].Y);
    const double sx = double(q[0].X - q[1].X + q[2].X - q[3].X);
    const double sy = double(q[0].Y - q[1].Y + q[2].Y - q[3].Y);
    // The sums are whole numbers, so this asks whether both are 0. Then q is a parallelogram and
    // needs no perspective terms.
    if (-1e-13 < sx && sx < 1e-13 && -1e-13 < sy && sy < 1e-13)
        return {x1 - x0, y1 - y0, 0, x2 - x1, y2 - y1, 0, x0, y0, 1};
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    const double den = matrixDeterminant2x2(dx1, dx2, dy1, dy2);
    // The two edges meeting at q[2] are parallel, so g and h have no solution. The zero matrix
    // makes every later divisor 0, and DrawTransformedPicture then skips the pixels.
    if (den == 0)
        return {0, 0, 0, 0, 0, 0, 0, 0, 0};
    const double g = matrixDeterminant2x2(sx, dx2, sy, dy2) / den;
    const double h = matrixDeterminant2x2(dx1, sx, dy1, sy) / den;
    return {x1 - x0 + g * x1, y1 - y0 + g * y1, g, x3 - x0 + h * x3, y3 - y0 + h * y3, h, x0, y0, 1};
}

Matrix mapQuadToQuad(const Quad &from, const Quad &to)
{
    // With points as rows the left factor acts first: from goes back to the unit square, and that
    // goes on to to.
    return matrixMultiply(matrixAdjugate(mapQuadToQuad(from)), mapQuadToQuad(to));
}

namespace {

// One item of a transform list; false when its name or its number of arguments is not one of SVG's.
bool ApplyTransformItem(Matrix &result, const QString &name, const std::vector<double> &a)
{
    const size_t n = a.size();
    if (name == QLatin1String("matrix") && n == 6) {
        result = matrixMultiply(result, initMatrix(a[0], a[1], a[2], a[3], a[4], a[5]));
    } else if (name == QLatin1String("rotate") && n == 1) {
        result = matrixMultiply(result, initRotateMatrix(a[0]));
    } else if (name == QLatin1String("rotate") && n == 3) {
        // The last factor reaches the point first: the centre moves to the origin, the turn is
        // made, and the centre moves back. With rotate(90 10 0), (20, 0) becomes (10, 0), then (0,
        // 10), then about (10, 10).
        result = matrixMultiply(result, initTranslationMatrix(a[1], a[2]));
        result = matrixMultiply(result, initRotateMatrix(a[0]));
        result = matrixMultiply(result, initTranslationMatrix(-a[1], -a[2]));
    } else if (name == QLatin1String("scale") && (n == 1 || n == 2)) {
        result = matrixMultiply(result, initScaleMatrix(a[0], n == 2 ? a[1] : a[0]));
    } else if (name == QLatin1String("skewx") && n == 1) {
        result = matrixMultiply(result, initSkewXMatrix(a[0]));
    } else if (name == QLatin1String("skewy") && n == 1) {
        result = matrixMultiply(result, initSkewYMatrix(a[0]));
    } else if (name == QLatin1String("translate") && (n == 1 || n == 2)) {
        result = matrixMultiply(result, initTranslationMatrix(a[0], n == 2 ? a[1] : 0));
    } else {
        return false;
    }
    return true;
}

} // namespace

Matrix buildTransformationMatrix(const QString &text)
{
    // Starting from the identity makes an empty text no transform. Later items act on the point
    // first: "translate(10) scale(2)" takes x = 1 to 12.
    Matrix result = initIdentityMatrix();
    NumberScanner scan(text);
    scan.SkipBlanks();
    bool first = true;
    while (!scan.AtEnd()) {
        // Commas may stand only between items. One before the first or after the last leaves an
        // empty name below, which turns the whole list into the identity.
        if (!first)
            scan.SkipSeparator();
        first = false;
        QString name;
        while (!scan.AtEnd() && scan.Peek().isLetter()) {
            name.append(scan.Peek().toLower());
            scan.Advance();
        }
        scan.SkipBlanks();
        if (name.isEmpty() || scan.Peek() != QLatin1Char('('))
            return initIdentityMatrix();
        scan.Advance();
        scan.SkipBlanks();
        std::vector<double> args;
        double v = 0;
        if (scan.ReadNumber(v)) {
            args.push_back(v);
            while (scan.NextNumber(v))
                args.push_back(v);
        }
        scan.SkipBlanks();
        // At the end of the text Peek gives a null character, so an unclosed "scale(2" stops here
        // as well.
        if (scan.Peek() != QLatin1Char(')'))
            return initIdentityMatrix();
        scan.Advance();
        // A list that cannot be read is no transform at all, as an attribute in error.
        if (!ApplyTransformItem(result, name, args))
            return initIdentityMatrix();
        scan.SkipBlanks();
    }
    return result;
}

double angleBetweenVectors(QPointF u, QPointF v)
{
    const double dot = u.x() * v.x() + u.y() * v.y();
    const double lengthU = std::sqrt(u.x() * u.x() + u.y() * u.y());
    const double lengthV = std::sqrt(v.x() * v.x() + v.y() * v.y());
    double a = std::acos(dot / (lengthV * lengthU));
    // acos gives only 0 to 180 degrees; the cross product supplies the sign. From (1, 0) to (0, 1)
    // is about 90, the reverse about -90, and opposite vectors give about +180. A zero-length
    // vector gives NaN.
    const double cross = u.x() * v.y() - u.y() * v.x();
    if (cross < 0)
        a = -a;
    return kDegreesPerRadian * a;
}

void getBoundingRectangle(const std::vector<Point> &points, Point &topLeft, Point &bottomRight)
{
    // An empty list leaves these starting values, with the minimum above the maximum. Points
    // wholly beyond them get a box that reaches back to the limit but still holds them.
    int64_t minX = 10000000, maxX = -10000000, minY = 10000000, maxY = -10000000;
    for (const Point &p : points) {
        if (p.X < minX)
            minX = p.X;
        if (p.X > maxX)
            maxX = p.X;
        if (p.Y < minY)
            minY = p.Y;
        if (p.Y > maxY)
            maxY = p.Y;
    }
    topLeft = Point{minX, minY};
    bottomRight = Point{maxX, maxY};
}

void transformPoint(double &x, double &y, const Matrix &m)
{
    // All three sums are taken before x and y are overwritten. W is 1 for matrices without
    // perspective; a W of 0 gives an infinity or NaN, which the caller has to test for.
    const double X = m[0] * x + m[1] * y + m[2];
    const double Y = m[3] * x + m[4] * y + m[5];
    const double W = m[6] * x + m[7] * y + m[8];
    x = X / W;
    y = Y / W;
}

void transformPoint(int64_t &x, int64_t &y, const Matrix &m)
{
    double dx = double(x), dy = double(y);
    transformPoint(dx, dy, m);
    x = TruncateToInteger(dx);
    y = TruncateToInteger(dy);
}

} // namespace DrawSVG
