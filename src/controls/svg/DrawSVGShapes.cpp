#include "controls/svg/DrawSVGElement.h"

#include "platform/Graphics.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QPolygonF>
#include <cmath>

namespace DrawSVG {

namespace {

constexpr double kCoordinateLimit = FigureShape::kCoordinateLimit;
constexpr double kMaxPenWidth = 65536;
// Half a turn as the device's page renderer spells it, and the edges of a circle.
constexpr double kHalfTurn = 3.1415927;
constexpr int kCircleEdges = 128;

const QString kNone = QStringLiteral("none");

QPolygonF ToPolygon(const VertexList &vertices)
{
    QPolygonF polygon;
    polygon.reserve(qsizetype(vertices.size() / 2));
    for (size_t k = 1; k + 1 < vertices.size(); k += 2)
        polygon.append(QPointF(DrawableCoordinate(double(vertices[k])), DrawableCoordinate(double(vertices[k + 1]))));
    return polygon;
}

// Fill first, then the outline, both from the same vertices.
void PaintVertices(platform::Graphics &g, const VertexList &vertices, const ElementPaint &paint, bool fill)
{
    spendWork(int64_t(vertices.size()));
    const QPolygonF polygon = ToPolygon(vertices);
    if (fill && paint.FillOn()) {
        g.SetDrawingColor(determineColor(paint.fill));
        g.FillPolygon(polygon);
    }
    if (paint.StrokeOn()) {
        g.SetDrawingColor(determineColor(paint.stroke));
        g.SetPenSize(std::min(paint.strokeWidth, kMaxPenWidth));
        // SVG's miter join: a join sharper than the limit is bevelled, so the turn at either end of a
        // line or a retraced polyline ends flat at the end point instead of running on past it.
        QPen pen(g.DrawingColor(), g.PenSize(), Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
        pen.setMiterLimit(4);
        g.Painter()->setPen(pen);
        g.Painter()->setBrush(Qt::NoBrush);
        g.Painter()->drawPolygon(polygon);
    }
}

void TransformVertices(VertexList &vertices, const Matrix &m)
{
    for (size_t k = 1; k + 1 < vertices.size(); k += 2)
        transformPoint(vertices[k], vertices[k + 1], m);
}

void RenderOval(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style, bool circle)
{
    const ElementSetup element = SetUpElement(node, matrix, style);
    const ElementPaint paint = ReadPaint(element);
    const double cx = LookupDouble(element.style, QStringLiteral("cx"), 0);
    const double cy = LookupDouble(element.style, QStringLiteral("cy"), 0);
    double a, b;
    if (circle) {
        a = b = LookupDouble(element.style, QStringLiteral("r"), 0);
        if (!(a > 0))
            return;
    } else {
        a = LookupDouble(element.style, QStringLiteral("rx"), 0) - 2;
        b = LookupDouble(element.style, QStringLiteral("ry"), 0) - 2;
        if (!(a > 0) || !(b > 0))
            return;
    }
    VertexList vertices;
    vertices.reserve(1 + 2 * (kCircleEdges + 1));
    vertices.push_back(0);
    for (int i = 0; i <= kCircleEdges; ++i) {
        const double theta = kHalfTurn * (double(i) / (kCircleEdges / 2));
        double x = std::cos(theta) * a + cx;
        double y = std::sin(theta) * b + cy;
        transformPoint(x, y, element.matrix);
        vertices.push_back(RoundToInteger(x));
        vertices.push_back(RoundToInteger(y));
    }
    PaintVertices(g, vertices, paint, true);
}

void RenderPointList(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style,
                     bool retrace)
{
    const ElementSetup element = SetUpElement(node, matrix, style);
    const ElementPaint paint = ReadPaint(element);
    const QString points = LookupString(element.style, QStringLiteral("points"), QString());
    VertexList vertices{0};
    for (const QString &entry : points.split(QLatin1Char(' '))) {
        const QStringList pieces = entry.split(QLatin1Char(','));
        if (pieces.size() != 2)
            continue;
        vertices.push_back(TruncateToInteger(platform::LeadingNumber(pieces[0])));
        vertices.push_back(TruncateToInteger(platform::LeadingNumber(pieces[1])));
    }
    TransformVertices(vertices, element.matrix);
    if (retrace) {
        // Back along the same vertices, so the closed outline shows as the open line.
        const int64_t last = int64_t(vertices.size()) - 1;
        for (int64_t j = last - 3; j >= 3; j -= 2) {
            vertices.push_back(vertices[size_t(j)]);
            vertices.push_back(vertices[size_t(j + 1)]);
        }
    }
    PaintVertices(g, vertices, paint, true);
}

void RenderContainer(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    const ElementSetup element = SetUpElement(node, matrix, style);
    for (int i = 0; i < node.ChildCount(); ++i)
        renderNode(node.Child(i), g, element.matrix, element.style);
}

} // namespace

double DrawableCoordinate(double value)
{
    if (std::isnan(value))
        return 0;
    return std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
}

ElementSetup SetUpElement(const XMLNode &node, const Matrix &inherited, const StyleItem &inheritedStyle)
{
    ElementSetup element;
    ApplyValues(element.style, inheritedStyle);
    element.own = buildStyleItem(node);
    ApplyValues(element.style, element.own);
    const Matrix own = buildTransformationMatrix(LookupString(element.own, QStringLiteral("transform"), QString()));
    element.matrix = matrixMultiply(inherited, own);
    return element;
}

QString EffectiveFill(const StyleItem &style)
{
    QString fill = LookupString(style, QStringLiteral("fill"), QStringLiteral("#000000"));
    if (!platform::SameText(fill, kNone)) {
        auto opacity = style.constFind(QStringLiteral("fill-opacity"));
        // Of the opacities only a fill-opacity of 0 has an effect: it removes the fill.
        if (opacity != style.constEnd() && platform::LeadingNumber(*opacity) == 0)
            fill = kNone;
    }
    return fill;
}

ElementPaint ReadPaint(const ElementSetup &element)
{
    ElementPaint paint;
    paint.fill = EffectiveFill(element.style);
    paint.stroke = LookupString(element.style, QStringLiteral("stroke"), QString());
    paint.strokeWidth = LookupDouble(element.style, QStringLiteral("stroke-width"), 1) * element.matrix[0];
    return paint;
}

bool ElementPaint::FillOn() const
{
    return !platform::SameText(fill, kNone);
}

bool ElementPaint::StrokeOn() const
{
    return !platform::SameText(stroke, kNone) && !stroke.isEmpty() && strokeWidth > 0;
}

void render_circle(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    RenderOval(node, g, matrix, style, true);
}

void render_ellipse(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    RenderOval(node, g, matrix, style, false);
}

void render_rect(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    const ElementSetup element = SetUpElement(node, matrix, style);
    const ElementPaint paint = ReadPaint(element);
    const double x = LookupDouble(element.style, QStringLiteral("x"), 0);
    const double y = LookupDouble(element.style, QStringLiteral("y"), 0);
    const double width = LookupDouble(element.style, QStringLiteral("width"), 0);
    const double height = LookupDouble(element.style, QStringLiteral("height"), 0);
    if (!(width > 0) || !(height > 0))
        return;
    const int64_t left = TruncateToInteger(x), top = TruncateToInteger(y);
    const int64_t right = TruncateToInteger((x + width) - 1), bottom = TruncateToInteger((y + height) - 1);
    VertexList vertices{0, left, top, left, bottom, right, bottom, right, top};
    TransformVertices(vertices, element.matrix);
    PaintVertices(g, vertices, paint, true);
}

void render_line(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    const ElementSetup element = SetUpElement(node, matrix, style);
    const ElementPaint paint = ReadPaint(element);
    VertexList vertices{0,
                        TruncateToInteger(LookupDouble(element.style, QStringLiteral("x1"), 0)),
                        TruncateToInteger(LookupDouble(element.style, QStringLiteral("y1"), 0)),
                        TruncateToInteger(LookupDouble(element.style, QStringLiteral("x2"), 0)),
                        TruncateToInteger(LookupDouble(element.style, QStringLiteral("y2"), 0))};
    TransformVertices(vertices, element.matrix);
    PaintVertices(g, vertices, paint, false);
}

void render_polygon(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    RenderPointList(node, g, matrix, style, false);
}

void render_polyline(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    RenderPointList(node, g, matrix, style, true);
}

void render_g(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    RenderContainer(node, g, matrix, style);
}

void render_svg(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    RenderContainer(node, g, matrix, style);
}

void render_image(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    const ElementSetup element = SetUpElement(node, matrix, style);
    const double x = LookupDouble(element.style, QStringLiteral("x"), 0);
    const double y = LookupDouble(element.style, QStringLiteral("y"), 0);
    // Width and height do not scale the picture: it is placed at one user unit per picture pixel.
    const QImage picture = loadImage(node.GetAttribute(QStringLiteral("xlink:href")));
    if (picture.isNull())
        return;
    const Matrix placement = matrixMultiply(element.matrix, initTranslationMatrix(x, y));
    if (isTranslationMatrix(placement)) {
        spendWork(int64_t(picture.width()) * picture.height() / 16);
        if (std::isfinite(placement[2]) && std::isfinite(placement[5]))
            g.DrawPicture(picture, DrawableCoordinate(placement[2]), DrawableCoordinate(placement[5]));
    } else {
        DrawTransformedPicture(g, picture, placement);
    }
}

} // namespace DrawSVG
