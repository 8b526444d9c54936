#include "controls/svg/DrawSVGElement.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "platform/Graphics.h"

#include <QPen>
#include <cmath>

namespace DrawSVG {

namespace {

constexpr double kCoordinateLimit = 262144;
constexpr double kMaxPenWidth = 65536;
// What one segment and one covered pixel cost against the document's allowance.
constexpr int64_t kSegmentCost = 20;
constexpr double kPixelsPerUnit = 8;
// Outlines longer than this, in pixels, are drawn without antialiasing.
constexpr double kLongOutline = 65536;

// The viewport that percentages of a nested svg refer to.
thread_local QSizeF tViewport(100, 100);

double Clamp(double v)
{
    return std::isnan(v) ? 0 : std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
}

// The path in device coordinates, each point held within the frame. Only for shapes that reach far
// beyond it, where the painter's own transform would hand the rasteriser numbers it cannot take.
QPainterPath ClampedDevicePath(const QPainterPath &shape, const QTransform &t)
{
    QPainterPath out;
    out.setFillRule(shape.fillRule());
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element e = shape.elementAt(i);
        const QPointF p = t.map(QPointF(e.x, e.y));
        const QPointF q(Clamp(p.x()), Clamp(p.y()));
        if (e.isMoveTo()) {
            out.moveTo(q);
        } else if (e.isLineTo()) {
            out.lineTo(q);
        } else if (e.isCurveTo() && i + 2 < shape.elementCount()) {
            const QPointF b = t.map(QPointF(shape.elementAt(i + 1).x, shape.elementAt(i + 1).y));
            const QPointF c = t.map(QPointF(shape.elementAt(i + 2).x, shape.elementAt(i + 2).y));
            out.cubicTo(q, QPointF(Clamp(b.x()), Clamp(b.y())), QPointF(Clamp(c.x()), Clamp(c.y())));
            i += 2;
        }
    }
    // Closed subpaths end on their start; closing again changes nothing for the fill and joins the stroke.
    return out;
}

// Length of the path's control polygon in device pixels: at least the drawn length of its outline.
double DeviceLength(const QPainterPath &shape, const QTransform &t)
{
    double length = 0;
    if (t.type() <= QTransform::TxShear) {
        // Affine: each step maps through the linear part alone.
        const double m11 = t.m11(), m12 = t.m12(), m21 = t.m21(), m22 = t.m22();
        double lastX = 0, lastY = 0;
        for (int i = 0; i < shape.elementCount(); ++i) {
            const QPainterPath::Element &e = shape.elementAt(i);
            if (!e.isMoveTo()) {
                const double dx = e.x - lastX, dy = e.y - lastY;
                const double x = m11 * dx + m21 * dy, y = m12 * dx + m22 * dy;
                length += std::sqrt(x * x + y * y);
            }
            lastX = e.x;
            lastY = e.y;
        }
        return length;
    }
    QPointF last;
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element e = shape.elementAt(i);
        const QPointF p = t.map(QPointF(e.x, e.y));
        if (!e.isMoveTo())
            length += std::hypot(p.x() - last.x(), p.y() - last.y());
        last = p;
    }
    return length;
}

// The antialiasing rasteriser's time grows with the square of the edges that cross one row, and a
// wide pen drawn along many segments makes a great many: a few hundred such segments take it most
// of a second. Long open outlines under a wide pen are therefore stroked in pieces of this many
// segments, each piece taking one more, so that every join is drawn; the overlap is where a seam
// could show, and with opaque paint it shows only in the smoothing of that segment's edges.
constexpr int kPieceSegments = 16;
constexpr double kWidePen = 4; // device pixels

// The rectangle a path outlines when it is one closed axis-aligned rectangle, as rect elements
// give: the painter fills those without the general rasteriser.
bool IsRectangle(const QPainterPath &path, QRectF &rect)
{
    if (path.elementCount() != 5 || !path.elementAt(0).isMoveTo())
        return false;
    QPointF p[5];
    for (int i = 0; i < 5; ++i) {
        const QPainterPath::Element &e = path.elementAt(i);
        if (i > 0 && !e.isLineTo())
            return false;
        p[i] = QPointF(e.x, e.y);
    }
    if (p[4] != p[0])
        return false;
    const bool across = p[0].y() == p[1].y() && p[1].x() == p[2].x() && p[2].y() == p[3].y() && p[3].x() == p[0].x();
    const bool down = p[0].x() == p[1].x() && p[1].y() == p[2].y() && p[2].x() == p[3].x() && p[3].y() == p[0].y();
    if (!across && !down)
        return false;
    rect = QRectF(p[0], p[2]).normalized();
    return true;
}

// Shapes of one drawing often share their matrix; setting the same again still costs the painter.
void SetTransform(QPainter *p, const QTransform &t)
{
    if (p->transform() != t)
        p->setTransform(t);
}

void StrokeInPieces(QPainter *p, const QPainterPath &path)
{
    QPainterPath whole;
    const int n = path.elementCount();
    auto point = [&](int k) { return QPointF(path.elementAt(k).x, path.elementAt(k).y); };
    // Appends segment starting at element k (a line, or a curve of three elements).
    auto append = [&](QPainterPath &to, int k) {
        if (path.elementAt(k).isCurveTo() && k + 2 < n)
            to.cubicTo(point(k), point(k + 1), point(k + 2));
        else
            to.lineTo(point(k));
    };
    std::vector<int> starts;
    for (int i = 0; i < n;) {
        int end = i + 1;
        while (end < n && !path.elementAt(end).isMoveTo())
            ++end;
        starts.clear();
        for (int k = i + 1; k < end; k += path.elementAt(k).isCurveTo() ? 3 : 1)
            starts.push_back(k);
        // A closed outline keeps its join at the start: drawn whole.
        if (point(i) == point(end - 1) || starts.size() <= size_t(2 * kPieceSegments)) {
            whole.moveTo(point(i));
            for (int k : starts)
                append(whole, k);
        } else {
            for (size_t first = 0; first < starts.size(); first += kPieceSegments) {
                QPainterPath piece;
                piece.moveTo(point(starts[first] - 1));
                const size_t stop = std::min(starts.size(), first + kPieceSegments + 1);
                for (size_t t = first; t < stop; ++t)
                    append(piece, starts[t]);
                p->drawPath(piece);
            }
        }
        i = end;
    }
    if (!whole.isEmpty())
        p->drawPath(whole);
}

void RenderContainer(const XMLNode &node, platform::Graphics &g, const ElementSetup &element)
{
    for (int i = 0; i < node.ChildCount(); ++i)
        renderNode(node.Child(i), g, element.matrix, element.style);
}

// A length of a nested svg: a number, or a percentage of the viewport's side.
double Length(const StyleItem &own, const QString &key, double viewportSide, double defaultValue)
{
    const QString text = LookupString(own, key, QString()).trimmed();
    if (text.isEmpty())
        return defaultValue;
    const double v = platform::LeadingNumber(text);
    return text.endsWith(QLatin1Char('%')) ? viewportSide * v / 100 : v;
}

} // namespace

double DrawableCoordinate(double value)
{
    return Clamp(value);
}

QTransform ToTransform(const Matrix &m)
{
    return QTransform(m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]);
}

ShapeOp MakeShapeOp(QPainterPath shape, const Matrix &matrix, const ElementPaint &paint, bool fillOn,
                    bool strokeOn)
{
    ShapeOp op;
    // Shapes usually come with the rule they need: a copy only when not.
    if (shape.fillRule() != paint.fillRule)
        shape.setFillRule(paint.fillRule);
    op.bounds = shape.controlPointRect();
    op.path = std::move(shape);
    op.transform = ToTransform(matrix);
    op.fillOn = fillOn;
    op.strokeOn = strokeOn;
    if (fillOn)
        op.brush = QBrush(paint.fillColor);
    const double penWidth = strokeOn ? std::min(paint.strokeWidth, kMaxPenWidth) : 0;
    if (strokeOn) {
        op.pen = QPen(paint.strokeColor, penWidth, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
        op.pen.setMiterLimit(4);
    } else {
        op.pen = QPen(Qt::NoPen);
    }
    const double pad = 2 * penWidth; // room for mitred corners
    op.bounds.adjust(-pad, -pad, pad, pad);
    op.isRectangle = IsRectangle(op.path, op.rectangle);
    return op;
}

double ShapeOp::DeviceLength(const QTransform &t) const
{
    const std::array<double, 4> key{t.m11(), t.m12(), t.m21(), t.m22()};
    if (length < 0 || key != lengthKey || t.type() > QTransform::TxShear) {
        length = DrawSVG::DeviceLength(path, t);
        lengthKey = key;
    }
    return length;
}

void DrawShapeOp(platform::Graphics &g, const ShapeOp &op, const QTransform &t, const QTransform &base,
                 bool antialias)
{
    // A matrix that flattens the shape leaves nothing to see.
    if (!t.isInvertible() || !std::isfinite(t.determinant()))
        return;

    // The work is what is drawn: the covered part of the picture, and for a stroke at most its
    // length times its width.
    const double penWidth = op.strokeOn ? op.pen.widthF() : 0;
    const QRectF device = t.mapRect(op.bounds);
    const QRectF covered = device & QRectF(0, 0, g.Width(), g.Height());
    if (!std::isfinite(device.width()) || !std::isfinite(device.height()) || covered.isEmpty())
        return;
    const double area = covered.width() * covered.height();
    const double scale = std::sqrt(std::fabs(t.determinant()));
    // No step of the outline is longer than the diagonal of its bounds, so a short outline of a
    // shape that is only filled need not be measured.
    const double diagonal = std::hypot(device.width(), device.height());
    const bool shortOutline = !op.strokeOn && double(op.path.elementCount()) * diagonal <= kLongOutline;
    const double length = shortOutline ? 0 : op.DeviceLength(t);
    double cost = op.fillOn ? area : 0;
    if (op.strokeOn)
        cost += std::min(area, length * std::max(1.0, penWidth * scale));
    spendWork(int64_t(cost / kPixelsPerUnit));

    QPainter *p = g.ShapePainter();
    // The antialiasing rasteriser sums coverage along every pixel an edge crosses, and an outline
    // of many long edges crossing a large picture takes it seconds; drawn plain, milliseconds. Such
    // a drawing loses the smoothing of its edges, not their place.
    const bool plain = length > kLongOutline;
    if (p->testRenderHint(QPainter::Antialiasing) != (antialias && !plain))
        p->setRenderHint(QPainter::Antialiasing, antialias && !plain);

    const bool far = device.left() < -kCoordinateLimit || device.top() < -kCoordinateLimit
                     || device.right() > kCoordinateLimit || device.bottom() > kCoordinateLimit;
    const QPainterPath *path = &op.path;
    QPainterPath clamped;
    QRectF rect = op.rectangle;
    bool isRectangle = op.isRectangle;
    QPen pen = op.pen;
    if (far) {
        clamped = ClampedDevicePath(op.path, t);
        path = &clamped;
        isRectangle = IsRectangle(clamped, rect);
        pen.setWidthF(std::min(penWidth * scale, kMaxPenWidth));
        SetTransform(p, base);
    } else {
        SetTransform(p, t * base);
    }
    if (op.fillOn) {
        p->setPen(Qt::NoPen);
        p->setBrush(op.brush);
        if (isRectangle)
            p->drawRect(rect);
        else
            p->drawPath(*path);
    }
    if (op.strokeOn && pen.widthF() > 0) {
        p->setBrush(Qt::NoBrush);
        p->setPen(pen);
        if (!plain && !far && penWidth * scale >= kWidePen && path->elementCount() > 2 * kPieceSegments)
            StrokeInPieces(p, *path);
        else
            p->drawPath(*path);
    }
}

void PaintShape(platform::Graphics &g, QPainterPath shape, const ElementSetup &element, const ElementPaint &paint,
                bool fill)
{
    const bool fillOn = fill && paint.FillOn();
    const bool strokeOn = paint.StrokeOn();
    spendWork(int64_t(shape.elementCount()) * kSegmentCost);
    if (!fillOn && !strokeOn)
        return;
    ShapeOp op = MakeShapeOp(std::move(shape), element.matrix, paint, fillOn, strokeOn);
    if (Recording()) {
        RecordShape(std::move(op));
        return;
    }
    QPainter *p = g.ShapePainter();
    // What this drawing changes is put back by hand: a whole saved state costs more than the drawing
    // of a small shape.
    const PainterState saved(p);
    DrawShapeOp(g, op, op.transform, saved.transform, saved.antialias);
}

ElementSetup SetUpElement(const XMLNode &node, const Matrix &inherited, const StyleItem &inheritedStyle)
{
    ElementSetup element;
    element.own = buildStyleItem(node);
    if (!mClasses.isEmpty() || Recording()) {
        element.style = inheritedStyle;
        ApplyValues(element.style, element.own);
        const Matrix own = buildTransformationMatrix(LookupString(element.own, QStringLiteral("transform"), QString()));
        element.matrix = matrixMultiply(inherited, own);
        return element;
    }
    // Without style sheets the element keeps what it read, and the combined style while its
    // parent hands down the same one (as it does each time the document is drawn again).
    XMLNode::RenderCache &cache = node.Cache();
    if (inheritedStyle.isEmpty()) {
        element.style = element.own;
    } else if (cache.combinedRead && cache.inheritedStyle.isSharedWith(inheritedStyle)) {
        element.style = cache.combinedStyle;
    } else {
        element.style = inheritedStyle;
        ApplyValues(element.style, element.own);
        cache.inheritedStyle = inheritedStyle;
        cache.combinedStyle = element.style;
        cache.combinedRead = true;
    }
    element.matrix = matrixMultiply(inherited, cache.ownMatrix);
    return element;
}

void render_circle(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    const ElementSetup element = SetUpElement(node, matrix, style);
    const double r = LookupDouble(element.own, QStringLiteral("r"), 0);
    if (!(r > 0))
        return;
    QPainterPath path;
    path.addEllipse(QPointF(LookupDouble(element.own, QStringLiteral("cx"), 0),
                            LookupDouble(element.own, QStringLiteral("cy"), 0)),
                    r, r);
    PaintShape(g, std::move(path), element, ReadPaint(node, element));
}

void render_ellipse(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    const ElementSetup element = SetUpElement(node, matrix, style);
    const double rx = LookupDouble(element.own, QStringLiteral("rx"), 0);
    const double ry = LookupDouble(element.own, QStringLiteral("ry"), 0);
    if (!(rx > 0) || !(ry > 0))
        return;
    QPainterPath path;
    path.addEllipse(QPointF(LookupDouble(element.own, QStringLiteral("cx"), 0),
                            LookupDouble(element.own, QStringLiteral("cy"), 0)),
                    rx, ry);
    PaintShape(g, std::move(path), element, ReadPaint(node, element));
}

void render_rect(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    const ElementSetup element = SetUpElement(node, matrix, style);
    const double width = LookupDouble(element.own, QStringLiteral("width"), 0);
    const double height = LookupDouble(element.own, QStringLiteral("height"), 0);
    if (!(width > 0) || !(height > 0))
        return;
    QPainterPath path;
    path.addRect(QRectF(LookupDouble(element.own, QStringLiteral("x"), 0), LookupDouble(element.own, QStringLiteral("y"), 0),
                        width, height));
    PaintShape(g, std::move(path), element, ReadPaint(node, element));
}

void render_line(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    const ElementSetup element = SetUpElement(node, matrix, style);
    QPainterPath path;
    path.moveTo(LookupDouble(element.own, QStringLiteral("x1"), 0), LookupDouble(element.own, QStringLiteral("y1"), 0));
    path.lineTo(LookupDouble(element.own, QStringLiteral("x2"), 0), LookupDouble(element.own, QStringLiteral("y2"), 0));
    PaintShape(g, std::move(path), element, ReadPaint(node, element), false);
}

namespace {
void RenderPointList(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style,
                     bool closed)
{
    const ElementSetup element = SetUpElement(node, matrix, style);
    const std::vector<double> numbers = parseNumberList(LookupString(element.own, QStringLiteral("points"), QString()));
    spendWork(int64_t(numbers.size()));
    // An odd number out at the end has no partner and is dropped.
    if (numbers.size() < 4)
        return;
    QPainterPath path;
    path.moveTo(numbers[0], numbers[1]);
    for (size_t k = 2; k + 1 < numbers.size(); k += 2)
        path.lineTo(numbers[k], numbers[k + 1]);
    if (closed)
        path.closeSubpath();
    PaintShape(g, std::move(path), element, ReadPaint(node, element));
}
} // namespace

void render_polygon(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    RenderPointList(node, g, matrix, style, true);
}

void render_polyline(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    RenderPointList(node, g, matrix, style, false);
}

void render_g(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    RenderContainer(node, g, SetUpElement(node, matrix, style));
}

void render_svg(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    if (Recording())
        RefuseRecording();
    ElementSetup element = SetUpElement(node, matrix, style);
    const QSizeF outer = tViewport;
    const double x = Length(element.own, QStringLiteral("x"), outer.width(), 0);
    const double y = Length(element.own, QStringLiteral("y"), outer.height(), 0);
    const double width = Length(element.own, QStringLiteral("width"), outer.width(), outer.width());
    const double height = Length(element.own, QStringLiteral("height"), outer.height(), outer.height());
    if (!(width > 0) || !(height > 0))
        return;
    element.matrix = matrixMultiply(element.matrix, initTranslationMatrix(x, y));
    QSizeF inner(width, height);
    const std::vector<double> box = parseNumberList(LookupString(element.own, QStringLiteral("viewbox"), QString()));
    if (box.size() == 4) {
        if (!(box[2] > 0) || !(box[3] > 0))
            return;
        // Fitted whole and centred, as without preserveAspectRatio.
        const double s = std::min(width / box[2], height / box[3]);
        element.matrix = matrixMultiply(element.matrix, initTranslationMatrix((width - box[2] * s) / 2 - box[0] * s,
                                                                              (height - box[3] * s) / 2 - box[1] * s));
        element.matrix = matrixMultiply(element.matrix, initScaleMatrix(s, s));
        inner = QSizeF(box[2], box[3]);
    }
    // Its content shows only within its own rectangle.
    QPainter *p = g.ShapePainter();
    p->save();
    const QTransform saved = p->transform();
    p->setTransform(ToTransform(matrixMultiply(matrix, buildTransformationMatrix(LookupString(
                        element.own, QStringLiteral("transform"), QString())))),
                    true);
    p->setClipRect(QRectF(x, y, width, height), Qt::IntersectClip);
    p->setTransform(saved);
    struct Restore {
        QPainter *painter;
        QSizeF viewport;
        ~Restore()
        {
            painter->restore();
            tViewport = viewport;
        }
    } restore{p, outer};
    tViewport = inner;
    RenderContainer(node, g, element);
}

void SetViewport(double width, double height)
{
    tViewport = QSizeF(width, height);
}

void render_image(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    if (Recording())
        RefuseRecording();
    const ElementSetup element = SetUpElement(node, matrix, style);
    // Decoded once for as long as the reference stays the same.
    XMLNode::RenderCache &cache = node.Cache();
    const QString href = node.GetAttribute(QStringLiteral("xlink:href"));
    if (cache.image.isNull() || cache.imageHref != href) {
        cache.image = loadImage(href);
        cache.imageHref = href;
    }
    const QImage picture = cache.image;
    if (picture.isNull())
        return;
    const double x = LookupDouble(element.own, QStringLiteral("x"), 0);
    const double y = LookupDouble(element.own, QStringLiteral("y"), 0);
    const double pw = picture.width(), ph = picture.height();
    // Without a width or a height the picture's own size; with both it is fitted whole and centred.
    double width = LookupDouble(element.own, QStringLiteral("width"), pw);
    double height = LookupDouble(element.own, QStringLiteral("height"), ph);
    if (!element.own.contains(QStringLiteral("height")) && element.own.contains(QStringLiteral("width")))
        height = width * ph / pw;
    else if (!element.own.contains(QStringLiteral("width")) && element.own.contains(QStringLiteral("height")))
        width = height * pw / ph;
    if (!(width > 0) || !(height > 0))
        return;
    const double s = std::min(width / pw, height / ph);
    const QRectF target(x + (width - pw * s) / 2, y + (height - ph * s) / 2, pw * s, ph * s);

    const QTransform t = ToTransform(element.matrix);
    if (!t.isInvertible())
        return;
    const QRectF device = t.mapRect(target);
    const QRectF covered = device & QRectF(0, 0, g.Width(), g.Height());
    if (!std::isfinite(device.width()) || !std::isfinite(device.height()) || covered.isEmpty())
        return;
    spendWork(int64_t(covered.width() * covered.height() / kPixelsPerUnit));
    QPainter *p = g.ShapePainter();
    p->save();
    if (device.left() < -kCoordinateLimit || device.top() < -kCoordinateLimit || device.right() > kCoordinateLimit
        || device.bottom() > kCoordinateLimit) {
        // Far beyond the picture: only the covered part is drawn, from the part of the picture behind it.
        const QTransform back = QTransform::fromTranslate(-target.left(), -target.top())
                                * QTransform::fromScale(pw / target.width(), ph / target.height());
        const QRectF source = (t.inverted() * back).mapRect(covered);
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->drawImage(covered, picture, source);
    } else {
        p->setTransform(t, true);
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->drawImage(target, picture);
    }
    p->restore();
}

} // namespace DrawSVG
