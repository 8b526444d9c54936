#pragma once
#include "controls/svg/DrawSVG.h"

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStringView>
#include <cstdint>

// What every element renderer does first: its style, its matrix and its paint.
namespace DrawSVG {

struct ElementSetup {
    StyleItem style; // inherited style with the element's own over it
    StyleItem own;   // the element's own style
    Matrix matrix;   // inherited matrix times the element's own transform
};

ElementSetup SetUpElement(const XMLNode &node, const Matrix &inherited, const StyleItem &inheritedStyle);

struct ElementPaint {
    QString fill;
    QString stroke;
    double strokeWidth = 0; // in user units: the element's matrix scales it with the shape
    QColor fillColor;       // of fill and stroke when they are on
    QColor strokeColor;
    Qt::FillRule fillRule = Qt::WindingFill;
    bool FillOn() const;
    bool StrokeOn() const;
};

// Fill (default black; a fill-opacity of 0 removes it), stroke (no default) and stroke width
// ("stroke-width", default 1). Paint that refers to a gradient is its first stop colour;
// "currentColor" is the inherited "color".
ElementPaint ReadPaint(const ElementSetup &element);
// The same, kept by the element for as long as it is given the same style and its paint refers to
// no other element.
ElementPaint ReadPaint(const XMLNode &node, const ElementSetup &element);

// Whether fill is "none" after a fill-opacity of 0 has been taken into account.
QString EffectiveFill(const StyleItem &style);

// A coordinate the rasteriser can take: not-a-number gives 0, the rest is held within a wide frame.
double DrawableCoordinate(double value);

// Fills (with the element's fill-rule) and strokes a shape given in user units under the element's
// matrix, charging the work by what it covers. Open subpaths are filled closed and stroked open.
void PaintShape(platform::Graphics &g, QPainterPath shape, const ElementSetup &element, const ElementPaint &paint,
                bool fill = true);

// The matrix as the painter takes it.
QTransform ToTransform(const Matrix &m);

// A shape as it is drawn: its path in user units with the fill rule set, its matrix, and the paint
// ready for the painter.
struct ShapeOp {
    QPainterPath path;
    QTransform transform; // the element's matrix
    bool fillOn = false;
    bool strokeOn = false;
    QBrush brush;
    QPen pen;               // width in user units
    QRectF bounds;          // control points, with room for the pen's corners
    bool isRectangle = false;
    QRectF rectangle;       // when the path is one axis-aligned rectangle
    int64_t workBefore = 0; // charged when a recorded shape is replayed, before it is drawn
    // The outline's length in pixels, kept for the linear part it was measured under.
    mutable std::array<double, 4> lengthKey{};
    mutable double length = -1;
    double DeviceLength(const QTransform &t) const;
};

// The shape is taken over: a path no one else holds gets its fill rule without a copy.
ShapeOp MakeShapeOp(QPainterPath shape, const Matrix &matrix, const ElementPaint &paint, bool fillOn,
                    bool strokeOn);

// Puts back, when it goes, the painter state that drawing shapes changes.
struct PainterState {
    explicit PainterState(QPainter *painter)
        : painter(painter), transform(painter->transform()), pen(painter->pen()), brush(painter->brush()),
          antialias(painter->testRenderHint(QPainter::Antialiasing))
    {
    }
    ~PainterState()
    {
        painter->setTransform(transform);
        painter->setPen(pen);
        painter->setBrush(brush);
        painter->setRenderHint(QPainter::Antialiasing, antialias);
    }
    PainterState(const PainterState &) = delete;
    PainterState &operator=(const PainterState &) = delete;
    QPainter *painter;
    QTransform transform;
    QPen pen;
    QBrush brush;
    bool antialias;
};

// Draws the shape on g under t (user units to g's pixels), t itself set over base (the painter's
// transform before any shape), smoothed when antialias says so and the outline is not too long;
// charges the work by what it covers. Leaves the painter's transform, pen, brush and antialiasing
// as the shape needed them.
void DrawShapeOp(platform::Graphics &g, const ShapeOp &op, const QTransform &t, const QTransform &base,
                 bool antialias);

// The whole drawing of a root that holds only shapes, recorded once and replayed at any placement.
struct DrawingPlan {
    std::vector<ShapeOp> ops;
    int64_t workAfter = 0;
};

// While a plan is recorded, shapes go into it rather than onto the painter, and work is counted for
// the replay as well as charged.
bool Recording();
void RecordShape(ShapeOp op);
// Elements that draw otherwise (text, images, nested viewports) call this: the root is then walked
// at every drawing.
[[noreturn]] void RefuseRecording();

// The text of one number (sign, digits, point, exponent; ASCII) as a correctly rounded double; out
// of range is infinite, or 0 when too small.
double DecimalToDouble(const char16_t *from, const char16_t *end);

// Appends an elliptical arc from the path's current point as cubic curves, at most a quarter turn
// each, after the endpoint-to-centre conversion of SVG: radii too small to reach the end point grow
// until they do, a zero radius is a straight line and an arc onto its own start draws nothing.
void AppendArc(QPainterPath &path, double rx, double ry, double phiDegrees, bool largeArc, bool sweep, QPointF end);

// Reads the number syntax of SVG attributes: numbers with optional sign, fraction and exponent,
// separated by blanks and at most one comma, or by nothing where the next number's sign or point
// shows where it starts ("10-5", "0.5.5").
class NumberScanner {
public:
    explicit NumberScanner(QStringView text) : mBegin(text.utf16()), mPos(mBegin), mEnd(mBegin + text.size()) {}

    bool AtEnd() const { return mPos >= mEnd; }
    QChar Peek() const { return AtEnd() ? QChar() : QChar(*mPos); }
    void Advance() { ++mPos; }
    qsizetype Position() const { return mPos - mBegin; }
    void SkipBlanks()
    {
        while (mPos < mEnd && IsBlank(*mPos))
            ++mPos;
    }
    // Blanks, then one comma with blanks around it if there is one.
    void SkipSeparator()
    {
        SkipBlanks();
        if (mPos < mEnd && *mPos == u',') {
            ++mPos;
            SkipBlanks();
        }
    }
    // A number at the current position (no blanks skipped first); false, position unchanged, if none.
    // The usual short numbers are worked out here; the rest go to the standard library, so that
    // every number comes out as the nearest double either way.
    bool ReadNumber(double &value)
    {
        const char16_t *p = mPos;
        const bool negative = p < mEnd && *p == u'-';
        if (p < mEnd && (*p == u'-' || *p == u'+'))
            ++p;
        // Up to 19 digits fit; more wrap around and go to the standard library below.
        uint64_t mantissa = 0;
        const char16_t *const whole = p;
        for (unsigned digit; p < mEnd && (digit = unsigned(*p) - u'0') < 10; ++p)
            mantissa = mantissa * 10 + digit;
        qsizetype digits = p - whole;
        qsizetype exponent = 0;
        if (p < mEnd && *p == u'.') {
            const char16_t *const fraction = ++p;
            for (unsigned digit; p < mEnd && (digit = unsigned(*p) - u'0') < 10; ++p)
                mantissa = mantissa * 10 + digit;
            exponent = fraction - p;
            digits -= exponent;
        }
        if (digits == 0)
            return false;
        // An "e" belongs to the number only when digits follow it; "-8e-6.002" is -8e-6 then .002.
        if (p < mEnd && (*p | 0x20) == u'e') {
            const char16_t *k = p + 1;
            const bool negativeExponent = k < mEnd && *k == u'-';
            if (k < mEnd && (*k == u'-' || *k == u'+'))
                ++k;
            if (k < mEnd && unsigned(*k) - u'0' < 10) {
                qsizetype written = 0;
                for (unsigned digit; k < mEnd && (digit = unsigned(*k) - u'0') < 10; ++k) {
                    if (written < 100000)
                        written = written * 10 + digit;
                }
                exponent += negativeExponent ? -written : written;
                p = k;
            }
        }
        // Both the digits and the power of ten are exact doubles here, so one multiplication or
        // division rounds once, to the nearest.
        if (digits > 19 || mantissa > kExactMantissa || exponent < -kExactPowers || exponent > kExactPowers)
            return ReadUnusualNumber(p, value);
        const double magnitude = exponent < 0 ? double(mantissa) / kPowersOfTen[-exponent]
                                              : double(mantissa) * kPowersOfTen[exponent];
        value = negative ? -magnitude : magnitude;
        mPos = p;
        return true;
    }
    // A single "0" or "1", as the arc flags are written.
    bool ReadFlag(bool &value)
    {
        if (mPos < mEnd && (*mPos == u'0' || *mPos == u'1')) {
            value = *mPos == u'1';
            ++mPos;
            return true;
        }
        return false;
    }
    // Separator, then a number.
    bool NextNumber(double &value)
    {
        SkipSeparator();
        return ReadNumber(value);
    }

private:
    static bool IsBlank(char16_t c) { return c <= u' ' && ((uint64_t(1) << c) & kBlanks) != 0; }
    // The number from the current position to end, as the standard library reads it.
    bool ReadUnusualNumber(const char16_t *end, double &value);

    static constexpr uint64_t kBlanks = uint64_t(1) << ' ' | uint64_t(1) << '\t' | uint64_t(1) << '\n'
                                        | uint64_t(1) << '\r' | uint64_t(1) << '\f';
    static constexpr uint64_t kExactMantissa = uint64_t(1) << 53;
    static constexpr int kExactPowers = 22;
    static constexpr double kPowersOfTen[kExactPowers + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

    const char16_t *mBegin;
    const char16_t *mPos;
    const char16_t *mEnd;
};

// Looked up when paint refers to another element ("url(#id)"): the document's elements by id.
// The document being rendered is named first; its index is made at the first lookup, since most
// documents never refer to anything. A null document forgets it.
void IndexElementIds(const XMLNode *document);
const XMLNode *ElementById(const QString &id);

} // namespace DrawSVG
