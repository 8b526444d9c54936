#pragma once
#include "controls/svg/DrawSVG.h"

#include <QPainterPath>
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
void PaintShape(platform::Graphics &g, const QPainterPath &shape, const ElementSetup &element,
                const ElementPaint &paint, bool fill = true);

// The matrix as the painter takes it.
QTransform ToTransform(const Matrix &m);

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
