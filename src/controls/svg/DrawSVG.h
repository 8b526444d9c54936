#pragma once
#include "controls/svg/Picture.h"
#include "controls/svg/XMLNode.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace platform {
class Graphics;
}

// The program's own SVG renderer: turns the small SVG documents of the touch-screen palette and the
// layout inspector's image values into pictures. It covers a fixed subset of SVG (see the element
// table in renderNode); what it draws of that subset follows the file's meaning.
//
// Rendering runs on the caller's thread. The style-sheet table is per thread, so renderings on
// different threads do not meet; one thread renders one document at a time.
namespace DrawSVG {

// Nine Doubles, row-major: index 3 * row + column. Points map as column vectors, and in a product
// a x b the right-hand factor applies first. mapQuadToQuad results use the transposed row-vector form.
using Matrix = std::array<double, 9>;

// Lower-case property names to their text values. Every property, geometry included, is handed
// down the element tree; "transform" is read from an element's own style only.
using StyleItem = QHash<QString, QString>;

// A point with whole-number coordinates.
struct Point {
    int64_t X = 0;
    int64_t Y = 0;
    bool operator==(const Point &) const = default;
};
// Corners in the order of the unit square's (0, 0), (1, 0), (1, 1), (0, 1).
using Quad = std::array<Point, 4>;

// The renderer's own error. Numbers: 3 malformed XML ("Malformed SVG XML."), 4 a picture too large to make ("SVG picture
// too large."), 5 a document too deep or too much drawing ("SVG drawing too complex.").
class SVGException : public std::runtime_error {
public:
    SVGException(int errorNumber, const QString &message);
    int ErrorNumber = 0;
    QString Message;
};

// Any other failure of a rendering: an embedded image that does not decode. It ends the rendering; nothing is returned.
class RenderError : public std::runtime_error {
public:
    explicit RenderError(const QString &message);
};

// --- Entry and document rendering ---

// A data URI to a picture: SVG (header "data:image/svg+xml..." or "data:text/xml...") gives a picture
// with a 1x and a 2x bitmap; any other image data gives the decoded picture; no picture when the text
// has no "," or the document has no usable root. Throws SVGException and RenderError.
std::optional<Picture> MimeDataToSVGPicture(const QString &data);

// Renders the document's "svg" root supersampled and draws the result on g with the given destination
// and source rectangles; -10000 as a width or height means the rendered picture's own.
void renderXML(platform::Graphics &g, const XMLNode &document, int64_t destX, int64_t destY, int64_t destWidth,
               int64_t destHeight, int64_t sourceX, int64_t sourceY, int64_t sourceWidth, int64_t sourceHeight,
               bool doubleResolution);

// pic scaled smoothly into a new width x height picture.
QImage ScalePicture(const QImage &pic, int64_t width, int64_t height);

// The picture of an embedded image's data URI; a null image when href has no ",".
// Throws RenderError when the data does not decode.
QImage loadImage(const QString &href);

// Caps on what one document may cost.
constexpr int64_t kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = 2048 * 2048;
constexpr int64_t kMaxIntermediatePixels = 4096 * 4096;
constexpr int64_t kWorkBudget = 60000000;

// Starts a document's allowance of work; spendWork throws SVGException 5 once it is used up.
void resetWorkBudget();
// The allowance each document starts with on this thread: kWorkBudget unless set otherwise.
void setWorkBudget(int64_t units);
void spendWork(int64_t units);

// --- Element dispatch and style sheets ---

// Style-sheet rules by selector key ("rect", ".a"); a null rule is a selector whose "}" came before any "{".
using StyleSheet = QHash<QString, std::shared_ptr<StyleItem>>;
extern thread_local StyleSheet mClasses;

void renderNode(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style);
void process_style(const XMLNode &node);
void loadCSS(const QString &text);
double LookupDouble(const StyleItem &style, const QString &key, double defaultValue);
QString LookupString(const StyleItem &style, const QString &key, const QString &defaultValue);

// --- Style items ---

void ApplyValues(StyleItem &target, const StyleItem &source);
StyleItem buildStyleItem(const XMLNode &node);
QString GetCIAttribute(const XMLNode &node, const QString &name);

// --- Colours ---

QColor determineColor(const QString &text);
QColor colorFromHex(const QString &text);

// --- Matrices ---

Matrix initIdentityMatrix();
Matrix initMatrix(double a, double b, double c, double d, double e, double f);
Matrix initRotateMatrix(double degrees);
Matrix initScaleMatrix(double sx, double sy);
Matrix initSkewXMatrix(double degrees);
Matrix initSkewYMatrix(double degrees);
Matrix initTranslationMatrix(double tx, double ty);
bool isTranslationMatrix(const Matrix &m);
Matrix matrixMultiply(const Matrix &a, const Matrix &b);
double matrixDeterminant2x2(double a, double b, double c, double d);
Matrix matrixAdjugate(const Matrix &m);
Matrix mapQuadToQuad(const Quad &quad);
Matrix mapQuadToQuad(const Quad &from, const Quad &to);
Matrix buildTransformationMatrix(const QString &text);
// Signed angle from u to v in degrees; not a number for a vector of length 0.
double angleBetweenVectors(QPointF u, QPointF v);
void getBoundingRectangle(const std::vector<Point> &points, Point &topLeft, Point &bottomRight);
void transformPoint(double &x, double &y, const Matrix &m);
void transformPoint(int64_t &x, int64_t &y, const Matrix &m);

// --- Drawing ---

void DrawTransformedPicture(platform::Graphics &g, const QImage &picture, const Matrix &matrix);

// --- Element renderers ---

void render_circle(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style);
void render_ellipse(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style);
void render_rect(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style);
void render_line(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style);
void render_polygon(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style);
void render_polyline(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style);
void render_g(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style);
// The size that percentages of a nested svg refer to; the document renderer sets the root's.
void SetViewport(double width, double height);
void render_svg(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style);
void render_image(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style);
void render_text(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style);
void render_path(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style);

// --- Path data ---

// Path data ("d") as a path in user units, arcs as cubic curves. Reading stops at the first error;
// what came before it is the path, as SVG's error rule has it.
QPainterPath parsePathData(const QString &d);

// --- Number readings shared by the renderers ---

// The numbers of a list separated by blanks or commas ("points", "viewBox"), up to the first that
// cannot be read.
std::vector<double> parseNumberList(const QString &text);
// Whether the whole text (blanks around it allowed) is one decimal number.
bool IsNumeric(const QString &text);
// Double to whole number, truncated or rounded; not-a-number reads 0 and the range is capped.
int64_t TruncateToInteger(double value);
int64_t RoundToInteger(double value);

} // namespace DrawSVG
