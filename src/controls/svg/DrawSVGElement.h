#pragma once
#include "controls/svg/DrawSVG.h"

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStringView>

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
    Matrix matrix{};
    QTransform transform; // of matrix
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

// Reads the number syntax of SVG attributes: numbers with optional sign, fraction and exponent,
// separated by blanks and at most one comma, or by nothing where the next number's sign or point
// shows where it starts ("10-5", "0.5.5").
class NumberScanner {
public:
    explicit NumberScanner(QStringView text) : mText(text) {}

    bool AtEnd() const { return mPos >= mText.size(); }
    QChar Peek() const { return AtEnd() ? QChar() : mText[mPos]; }
    void Advance() { ++mPos; }
    qsizetype Position() const { return mPos; }
    void SkipBlanks();
    // Blanks, then one comma with blanks around it if there is one.
    void SkipSeparator();
    // A number at the current position (no blanks skipped first); false, position unchanged, if none.
    bool ReadNumber(double &value);
    // A single "0" or "1", as the arc flags are written.
    bool ReadFlag(bool &value);
    // Separator, then a number.
    bool NextNumber(double &value)
    {
        SkipSeparator();
        return ReadNumber(value);
    }

private:
    QStringView mText;
    qsizetype mPos = 0;
};

// Looked up when paint refers to another element ("url(#id)"): the document's elements by id.
// The document being rendered is named first; its index is made at the first lookup, since most
// documents never refer to anything. A null document forgets it.
void IndexElementIds(const XMLNode *document);
const XMLNode *ElementById(const QString &id);

} // namespace DrawSVG
