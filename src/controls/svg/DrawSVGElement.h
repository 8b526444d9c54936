#pragma once
#include "controls/svg/DrawSVG.h"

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
    double strokeWidth = 0;
    bool FillOn() const;
    bool StrokeOn() const;
};

// Fill (default black; a fill-opacity of 0 removes it), stroke (no default) and stroke width
// ("stroke-width", default 1, times element 0 of the matrix).
ElementPaint ReadPaint(const ElementSetup &element);

// Whether fill is "none" after a fill-opacity of 0 has been taken into account.
QString EffectiveFill(const StyleItem &style);

// A coordinate the rasteriser can take: not-a-number gives 0, the rest is held within a wide frame.
double DrawableCoordinate(double value);

} // namespace DrawSVG
