/*
 * Checks the matrix helpers of the SVG renderer, from the text of a transform attribute down to
 * mapping single points. The table test runs whole transform lists through
 * buildTransformationMatrix, and later tests pin the constructors, product, adjugate,
 * quadrilateral mappings, angles and bounds that stand on their own. Matrices are nine numbers,
 * row by row. Those for transforms keep the offset at indices 2 and 5, while those from
 * mapQuadToQuad are laid out the other way round, with the offset at 6 and 7.
 */
#include "SvgTestSupport.h"

#include <cmath>

using DrawSVG::Matrix;

namespace {

// A tolerance of 0 asks for equal entries, though 0 and -0 still count as equal. The tests use
// that where the results are whole numbers, and a small tolerance where sines or divisions are
// involved.
void ExpectMatrix(const Matrix &actual, const Matrix &expected, double tolerance, const std::string &what)
{
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(actual[k], expected[k], tolerance) << what << " index " << k;
}

struct TransformCase {
    const char *text;
    Matrix expected;
};

} // namespace

// Names match in any case, and a sign or a second point starts a new number, so "scale(.5.25)"
// scales by 0.5 and 0.25. An unknown name, a wrong count of arguments or a broken list gives the
// identity for the whole text: "scale(2) translate(5" does not keep its scale.
TEST(DrawSVGMatrix, TransformListsBecomeMatrices)
{
    const TransformCase cases[] = {
        {"", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"translate(10)", {1, 0, 10, 0, 1, 0, 0, 0, 1}},
        {"translate(10,20) scale(2)", {2, 0, 10, 0, 2, 20, 0, 0, 1}},
        {"scale(2) translate(10,20)", {2, 0, 20, 0, 2, 40, 0, 0, 1}},
        {"matrix(1,2,3,4,5,6)", {1, 3, 5, 2, 4, 6, 0, 0, 1}},
        {"matrix(1 0 0 1 5)", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"rotate(90)", {-0.000000673, -0.9999999999998, 0, 0.9999999999998, -0.000000673, 0, 0, 0, 1}},
        {"rotate(45, 10, 10)", {0.7071065, -0.7071070, 10.0000048, 0.7071070, 0.7071065, -4.1421356, 0, 0, 1}},
        {"rotate(45 10 10)", {0.7071065, -0.7071070, 10.0000048, 0.7071070, 0.7071065, -4.1421356, 0, 0, 1}},
        {"rotate(45,10,10)", {0.7071065, -0.7071070, 10.0000048, 0.7071070, 0.7071065, -4.1421356, 0, 0, 1}},
        {"rotate(45 10)", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"SkewX(30)", {1, 0.5773506, 0, 0, 1, 0, 0, 0, 1}},
        {"SCALE(3)", {3, 0, 0, 0, 3, 0, 0, 0, 1}},
        {"translate(5,5),scale(2)", {2, 0, 5, 0, 2, 5, 0, 0, 1}},
        {"translate(-421.71-531.79)", {1, 0, -421.71, 0, 1, -531.79, 0, 0, 1}},
        {"translate(4+5)scale(.5.25)", {0.5, 0, 4, 0, 0.25, 5, 0, 0, 1}},
        {"scale( 2)", {2, 0, 0, 0, 2, 0, 0, 0, 1}},
        {"scale(2 )", {2, 0, 0, 0, 2, 0, 0, 0, 1}},
        {"rotate(30 )", {0.8660253, -0.5000002, 0, 0.5000002, 0.8660253, 0, 0, 0, 1}},
        // A list that cannot be read whole is no transform.
        {"scale(2) translate(5", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"translate(abc, 7)", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"translate(1,,2)", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"scale()", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"\n\ttranslate(1 2)\nscale(2,3)", {2, 0, 1, 0, 3, 2, 0, 0, 1}},
        {"flip(2) translate(4 5) skewy(0)", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    };
    for (const TransformCase &c : cases)
        ExpectMatrix(DrawSVG::buildTransformationMatrix(QString::fromLatin1(c.text)), c.expected, 1e-6, c.text);
}

TEST(DrawSVGMatrix, DegreesUseTheRendererOwnFactor)
{
    // An exact conversion would give a tangent of 1 for 45 degrees. The surplus of 0.00000067
    // shows a factor slightly above pi / 180, and a more precise factor would fail here.
    EXPECT_DOUBLE_EQ(DrawSVG::initSkewXMatrix(45)[1], 1.0000006732053301);
    EXPECT_DOUBLE_EQ(DrawSVG::initSkewYMatrix(30)[3], 0.5773505683919328);
    // rotate(90) leaves a hair of cosine, so element 0 is just below zero.
    EXPECT_LT(DrawSVG::initRotateMatrix(90)[0], 0);
    EXPECT_GT(DrawSVG::initRotateMatrix(90)[0], -1e-6);
}

TEST(DrawSVGMatrix, ConstructorsPutEntriesWhereTheSvgMatrixItemHasThem)
{
    // The six arguments fill the top two rows column by column: 1 and 2 land at indices 0 and 3,
    // and the offset 5, 6 at indices 2 and 5.
    ExpectMatrix(DrawSVG::initMatrix(1, 2, 3, 4, 5, 6), {1, 3, 5, 2, 4, 6, 0, 0, 1}, 0, "initMatrix");
    ExpectMatrix(DrawSVG::initScaleMatrix(2, 3), {2, 0, 0, 0, 3, 0, 0, 0, 1}, 0, "initScaleMatrix");
    ExpectMatrix(DrawSVG::initTranslationMatrix(7, 8), {1, 0, 7, 0, 1, 8, 0, 0, 1}, 0, "initTranslationMatrix");
}

TEST(DrawSVGMatrix, ProductAppliesTheRightFactorFirstAndIdentityChangesNothing)
{
    // Nine different primes make a swapped or transposed entry show up, which a symmetric matrix
    // would hide.
    const Matrix m{2, 3, 5, 7, 11, 13, 17, 19, 23};
    ExpectMatrix(DrawSVG::matrixMultiply(m, DrawSVG::initIdentityMatrix()), m, 0, "m x I");
    ExpectMatrix(DrawSVG::matrixMultiply(DrawSVG::initIdentityMatrix(), m), m, 0, "I x m");
    // Scale then translate: a point is translated first.
    Matrix st = DrawSVG::matrixMultiply(DrawSVG::initScaleMatrix(2, 2), DrawSVG::initTranslationMatrix(1, 0));
    // The origin moves to (1, 0) and is then doubled to (2, 0). With the factors applied the other
    // way round x would end as 1.
    double x = 0, y = 0;
    DrawSVG::transformPoint(x, y, st);
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 0);
}

TEST(DrawSVGMatrix, AdjugateAndDeterminant)
{
    // The adjugate is the transposed matrix of cofactors. Index 1 is -(3 * 23 - 5 * 19) = 26, and
    // the untransposed cofactor, -(7 * 23 - 13 * 17) = 60, belongs at index 3.
    ExpectMatrix(DrawSVG::matrixAdjugate({2, 3, 5, 7, 11, 13, 17, 19, 23}), {6, 26, -16, 60, -39, 9, -54, 13, 1}, 1e-12,
                 "adjugate");
    EXPECT_EQ(DrawSVG::matrixDeterminant2x2(1, 2, 3, 4), -2);
}

TEST(DrawSVGMatrix, TranslationTestIsExact)
{
    EXPECT_TRUE(DrawSVG::isTranslationMatrix(DrawSVG::initIdentityMatrix()));
    EXPECT_TRUE(DrawSVG::isTranslationMatrix(DrawSVG::initTranslationMatrix(3.5, -4)));
    EXPECT_TRUE(DrawSVG::isTranslationMatrix(DrawSVG::initScaleMatrix(1, 1)));
    EXPECT_FALSE(DrawSVG::isTranslationMatrix(DrawSVG::initScaleMatrix(1, 2)));
    // A full turn is not quite the identity, because the degree factor leaves a sine of a few
    // millionths. The test has no tolerance, so such a matrix is not taken for a translation.
    EXPECT_FALSE(DrawSVG::isTranslationMatrix(DrawSVG::initRotateMatrix(360)));
}

TEST(DrawSVGMatrix, UnitSquareOntoQuadrilaterals)
{
    using DrawSVG::Point;
    ExpectMatrix(DrawSVG::mapQuadToQuad({Point{0, 0}, Point{10, 0}, Point{10, 10}, Point{0, 10}}),
                 {10, 0, 0, 0, 10, 0, 0, 0, 1}, 0, "square");
    // For a parallelogram the rows can be read off the corners: the edge to the second corner (10,
    // 1), the edge to the fourth (3, 5), and the first corner (2, 3).
    ExpectMatrix(DrawSVG::mapQuadToQuad({Point{2, 3}, Point{12, 4}, Point{15, 9}, Point{5, 8}}),
                 {10, 1, 0, 3, 5, 0, 2, 3, 1}, 0, "parallelogram");
    // The last two corners coincide. The answer is nine zeros, not infinities or NaN, so a caller
    // can recognise it.
    ExpectMatrix(DrawSVG::mapQuadToQuad({Point{0, 0}, Point{4, 0}, Point{4, 4}, Point{4, 4}}),
                 {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, "degenerate");

    // Projective: the corners of the unit square land on the quadrilateral's.
    const DrawSVG::Quad quad{Point{3, 5}, Point{17, 2}, Point{21, 19}, Point{1, 13}};
    const Matrix s = DrawSVG::mapQuadToQuad(quad);
    const double unit[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        const double u = unit[k][0], v = unit[k][1];
        // The point is multiplied as a row from the left, so x takes indices 0, 3 and 6. This is
        // the transpose of what transformPoint reads, and such a matrix cannot be handed to it as
        // it is.
        const double w = s[2] * u + s[5] * v + s[8];
        EXPECT_NEAR((s[0] * u + s[3] * v + s[6]) / w, double(quad[k].X), 1e-9) << k;
        EXPECT_NEAR((s[1] * u + s[4] * v + s[7]) / w, double(quad[k].Y), 1e-9) << k;
    }
}

TEST(DrawSVGMatrix, QuadrilateralOntoQuadrilateral)
{
    using DrawSVG::Point;
    const DrawSVG::Quad from{Point{3, 5}, Point{17, 2}, Point{21, 19}, Point{1, 13}};
    // Corners correspond by position in the list: (3, 5) goes to (0, 0), (17, 2) to (9, 0), and so
    // on.
    const DrawSVG::Quad to{Point{0, 0}, Point{9, 0}, Point{9, 4}, Point{0, 4}};
    const Matrix m = DrawSVG::mapQuadToQuad(from, to);
    for (int k = 0; k < 4; ++k) {
        const double x = double(from[k].X), y = double(from[k].Y);
        const double d = m[2] * x + m[5] * y + m[8];
        EXPECT_NEAR((m[0] * x + m[3] * y + m[6]) / d, double(to[k].X), 1e-9) << k;
        EXPECT_NEAR((m[1] * x + m[4] * y + m[7]) / d, double(to[k].Y), 1e-9) << k;
    }
    // A quadrilateral onto itself is a multiple of the identity.
    const Matrix self = DrawSVG::mapQuadToQuad(from, from);
    // A projective matrix means the same mapping at any scale, so entries are compared only after
    // division by the first one.
    for (int k : {1, 2, 3, 5, 6, 7})
        EXPECT_NEAR(self[k] / self[0], 0, 1e-12) << k;
    EXPECT_NEAR(self[4] / self[0], 1, 1e-12);
    EXPECT_NEAR(self[8] / self[0], 1, 1e-12);
}

TEST(DrawSVGMatrix, SignedAngleBetweenVectors)
{
    // A turn from the x axis towards the y axis is positive. The surplus over 90 comes from a
    // rounded radian-to-degree factor and is part of the expected value.
    EXPECT_NEAR(DrawSVG::angleBetweenVectors({1, 0}, {0, 1}), 90.0000322, 1e-6);
    EXPECT_NEAR(DrawSVG::angleBetweenVectors({1, 0}, {0, -1}), -90.0000322, 1e-6);
    EXPECT_NEAR(DrawSVG::angleBetweenVectors({1, 0}, {-1, 0}), 180.0000644, 1e-6);
    EXPECT_NEAR(DrawSVG::angleBetweenVectors({3, 4}, {4, 3}), -16.2602105, 1e-6);
    // A vector without length has no direction, and the result is NaN, which callers have to
    // expect.
    EXPECT_TRUE(std::isnan(DrawSVG::angleBetweenVectors({0, 0}, {1, 0})));
}

TEST(DrawSVGMatrix, BoundingRectangleStartsFromItsOwnBounds)
{
    using DrawSVG::Point;
    Point topLeft, bottomRight;
    DrawSVG::getBoundingRectangle({Point{3, 7}, Point{-2, 5}, Point{4, -1}}, topLeft, bottomRight);
    EXPECT_EQ(topLeft, (Point{-2, -1}));
    EXPECT_EQ(bottomRight, (Point{4, 7}));
    // The minimum starts at 10000000 and the maximum at -10000000. An x of 20000000 is not below
    // the starting minimum, so the left edge stays at 10000000 while the right edge follows the
    // point.
    DrawSVG::getBoundingRectangle({Point{20000000, 5}}, topLeft, bottomRight);
    EXPECT_EQ(topLeft, (Point{10000000, 5}));
    EXPECT_EQ(bottomRight, (Point{20000000, 5}));
    // Without points the starting values come back, a rectangle whose top left lies beyond its
    // bottom right.
    DrawSVG::getBoundingRectangle({}, topLeft, bottomRight);
    EXPECT_EQ(topLeft, (Point{10000000, 10000000}));
    EXPECT_EQ(bottomRight, (Point{-10000000, -10000000}));
}

TEST(DrawSVGMatrix, PointsMapInPlace)
{
    double x = 4, y = 6;
    DrawSVG::transformPoint(x, y, {1, 0, 0, 0, 1, 0, 0, 0, 2});
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 3);
    // A quarter turn needs the old x for the new y. If x were overwritten first, y would come out
    // as 0 instead of 1.
    x = 1, y = 0;
    DrawSVG::transformPoint(x, y, {0, -1, 0, 1, 0, 0, 0, 0, 1});
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 1);

    // Whole numbers truncate toward zero.
    int64_t ix = 1, iy = 1;
    DrawSVG::transformPoint(ix, iy, DrawSVG::initTranslationMatrix(0.5, 0.5));
    EXPECT_EQ(ix, 1);
    EXPECT_EQ(iy, 1);
    // -1 + 0.5 is -0.5, which truncates to 0. Rounding down would give -1.
    ix = -1, iy = -1;
    DrawSVG::transformPoint(ix, iy, DrawSVG::initTranslationMatrix(0.5, 0.5));
    EXPECT_EQ(ix, 0);
    EXPECT_EQ(iy, 0);
}

TEST(DrawSVGMatrix, WholeNumbersStayDefinedForPointsThatAreNoNumber)
{
    int64_t x = 5, y = 5;
    // 5 / 0 is infinite, and converting that to an integer directly is undefined in C++. The
    // result must be the same limit that TruncateToInteger gives for infinity.
    DrawSVG::transformPoint(x, y, {1, 0, 0, 0, 1, 0, 0, 0, 0}); // w = 0
    EXPECT_EQ(x, DrawSVG::TruncateToInteger(INFINITY));
    x = 0, y = 0;
    DrawSVG::transformPoint(x, y, {1, 0, 0, 0, 1, 0, 0, 0, 0}); // 0 / 0
    EXPECT_EQ(x, 0);
    // The limits are symmetric, so a clamped value can be negated without overflow. The full
    // int64_t range would not allow that, as its minimum has no positive counterpart.
    EXPECT_EQ(DrawSVG::TruncateToInteger(-1e300), -DrawSVG::TruncateToInteger(1e300));
    // Halves round up here, not to the nearest even number, which would be 2.
    EXPECT_EQ(DrawSVG::RoundToInteger(2.5), 3);
    EXPECT_EQ(DrawSVG::TruncateToInteger(-2.9), -2);
}
