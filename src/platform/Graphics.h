#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QString>
#include <memory>

// A drawing context with the program's rules: a w x h outline covers exactly w x h pixels, rounded
// corners are given as arc width and height, text is placed by its baseline and sized in pixels, and
// a clipped context has its origin at the clip area's corner.
namespace platform {

class Graphics {
public:
    // Draws on painter, whose device is width x height; the painter must outlive this context.
    Graphics(QPainter *painter, int width, int height);
    // Draws on image; owns its painter.
    explicit Graphics(QImage *image);
    virtual ~Graphics();
    Graphics(const Graphics &) = delete;
    Graphics &operator=(const Graphics &) = delete;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    QColor DrawingColor() const { return mColor; }
    void SetDrawingColor(const QColor &color) { mColor = color; }
    double PenSize() const { return mPenSize; }
    void SetPenSize(double size) { mPenSize = size; }
    bool AntiAlias() const;
    void SetAntiAlias(bool on);
    // Transparency of everything this context draws from now on, in percent: 0 opaque, 100 clear.
    // A clipped context starts with its parent's.
    double Transparency() const { return mTransparency; }
    void SetTransparency(double percent);

    QString TextFont() const { return Font().family(); }
    // A name of the font table (Fonts.h) selects its installed face; size 0 then means its own size.
    void SetTextFont(const QString &name);
    double TextSize() const { return Font().pixelSize() > 0 ? Font().pixelSize() : Font().pointSizeF(); }
    void SetTextSize(double pixels);
    bool Bold() const { return Font().bold(); }
    void SetBold(bool on);
    bool Italic() const { return Font().italic(); }
    void SetItalic(bool on);
    bool Underline() const { return Font().underline(); }
    void SetUnderline(bool on);
    const QFont &Font() const
    {
        if (mFontPending)
            ApplyNewFont();
        return mFont;
    }
    void SetFont(const QFont &font);

    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawRect(double x, double y, double w, double h);
    void FillRect(double x, double y, double w, double h);
    void ClearRect(double x, double y, double w, double h);
    void DrawRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight);
    void FillRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight);
    void DrawOval(double x, double y, double w, double h);
    void FillOval(double x, double y, double w, double h);
    void DrawPolygon(const QPolygonF &points);
    void FillPolygon(const QPolygonF &points);
    void DrawPath(const QPainterPath &path);
    void FillPath(const QPainterPath &path);

    // Text with its baseline at y; wrapWidth > 0 wraps at word boundaries, each line a TextHeight lower.
    void DrawText(const QString &text, double x, double y, double wrapWidth = 0, bool condense = false);
    double TextWidth(const QString &text) const;
    double TextAscent() const;
    double TextDescent() const;
    double TextHeight() const;

    void DrawPicture(const QImage &picture, double x, double y);
    void DrawPicture(const QImage &picture, double x, double y, double w, double h, double sx, double sy,
                     double sw, double sh);

    // A context for the area (x, y, w, h): its origin is that corner and it draws nowhere else.
    std::unique_ptr<Graphics> Clip(double x, double y, double w, double h);

    // The painter, with this context's font on it.
    QPainter *Painter()
    {
        Font();
        return mPainter;
    }
    // The painter for shapes and pictures alone: the font may not be on it yet, so that a drawing
    // without text never sets one.
    QPainter *ShapePainter() { return mPainter; }

private:
    QPen OutlinePen() const;
    void ApplyFont();
    void ApplyNewFont() const;

    std::unique_ptr<QPainter> mOwnedPainter;
    QPainter *mPainter = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    QColor mColor = Qt::black;
    double mPenSize = 1;
    double mTransparency = 0;
    // A context on an image starts with the 12-pixel default font, made and set when first needed.
    mutable QFont mFont;
    mutable bool mFontPending = false;
    int mOwnPixelSize = 12;
};

} // namespace platform
