/*
 * Lets a test read what a widget paints as data. QPainter gets the engine from the device, reports
 * changes of pen, brush, font and transform to updateState, and then makes its draw calls; each
 * recorded call combines its own arguments with the state held at that moment. Positions are
 * stored after the transform, in device coordinates, so items drawn by different child widgets can
 * be compared directly.
 */
#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>
#include <QTextItem>
#include <QWidget>
#include <memory>

// A paint device that draws nothing and records what was drawn: texts with their baseline
// position, font and colour, polygons and shapes with their brush colour.
class RecordingPaintEngine : public QPaintEngine {
public:
    struct TextCall {
        QString text;
        QPointF at;
        QFont font;
        QColor color;
    };
    struct ShapeCall {
        QString kind; // "polygon", "path", "rect", "ellipse"
        QPolygonF points;
        QRectF bounds;
        // Invalid when the shape was not filled; the pen likewise when it had no outline.
        QColor brush;
        QColor pen;
    };

    // With all features claimed, QPainter leaves transforms to the engine rather than applying
    // them first, which is why the draw calls map their points themselves.
    RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the parts flagged as changed are taken over; the others keep their last value.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyPen)
            mPen = state.pen();
        if (state.state() & DirtyBrush)
            mBrush = state.brush();
        if (state.state() & DirtyFont)
            mFont = state.font();
        if (state.state() & DirtyTransform)
            mTransform = state.transform();
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // Text is drawn in the pen's colour, so the brush plays no part here.
        texts.append({item.text(), mTransform.map(p), item.font(), mPen.color()});
    }
    // The mode is not kept: an open polyline is recorded as a polygon too.
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon.append(mTransform.map(points[i]));
        Shape("polygon", polygon);
    }
    // Curves are flattened and subpaths joined into one polygon.
    void drawPath(const QPainterPath &path) override { Shape("path", mTransform.map(path).toFillPolygon()); }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            Shape("rect", mTransform.map(QPolygonF(rects[i])));
    }
    // The points are the corners of the enclosing rectangle, not the outline.
    void drawEllipse(const QRectF &rect) override { Shape("ellipse", mTransform.map(QPolygonF(rect))); }
    // Pixmaps leave no record.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}

    QList<TextCall> texts;
    QList<ShapeCall> shapes;

private:
    void Shape(const char *kind, const QPolygonF &points)
    {
        // An invalid colour tells "no brush" or "no pen" apart from black.
        shapes.append({QString::fromLatin1(kind), points, points.boundingRect(),
                       mBrush.style() == Qt::NoBrush ? QColor() : mBrush.color(),
                       mPen.style() == Qt::NoPen ? QColor() : mPen.color()});
    }

    QPen mPen;
    QBrush mBrush;
    QFont mFont;
    QTransform mTransform;
};

class RecordingPaintDevice : public QPaintDevice {
public:
    RecordingPaintDevice(int width, int height) : mWidth(width), mHeight(height) {}
    QPaintEngine *paintEngine() const override { return &mEngine; }
    RecordingPaintEngine &Engine() { return mEngine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return mWidth;
        case PdmHeight:
            return mHeight;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 256;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt reads this ratio as a fixed-point number, so the bare scale means 1.0.
            return int(devicePixelRatioFScale());
        case PdmWidthMM:
            // Millimetres at 96 dpi, 25.4 / 96 in whole numbers: 960 pixels give 254. Multiplying
            // first keeps the precision; the rest is cut off.
            return mWidth * 254 / 960;
        case PdmHeightMM:
            return mHeight * 254 / 960;
        default:
            return 0;
        }
    }

private:
    int mWidth;
    int mHeight;
    // Mutable because paintEngine() is const but must hand out a pointer the painter can write
    // through.
    mutable RecordingPaintEngine mEngine;
};

// Every text widget and the widgets shown in it draw as they stand now, in the order drawn: what the
// user reads there, without looking at pixels.
inline QStringList TextsDrawnBy(QWidget *widget)
{
    RecordingPaintDevice device(widget->width(), widget->height());
    widget->render(&device);
    QStringList texts;
    // One entry for each text item drawn, so a label wrapped onto two lines gives two strings.
    for (const RecordingPaintEngine::TextCall &call : device.Engine().texts)
        texts << call.text;
    return texts;
}
