/*
 * Draws a picture, shrunk to fit, inside a grey box, with a hover icon that depends on whether
 * there is a picture to show. SetPicture decodes the data into mPicture, which Paint and the
 * tooltip read; the mouse handlers flip mMouseOver and repaint.
 */
#include "editors/stations/layout/inspector/Thumbnail.h"

#include "controls/svg/DrawSVG.h"
#include "editors/stations/layout/inspector/InspectorPictures.h"
#include "platform/Pictures.h"

Thumbnail::Thumbnail(QWidget *parent) : platform::Canvas(parent)
{
    InspectorPictures::Register();
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    UpdateHelpTag();
}

void Thumbnail::SetPicture(const QString &data)
{
    // A throw skips the assignment, so mPicture still holds the old picture in both handlers; only
    // the second one clears it and goes on to refresh the tooltip and the box.
    try {
        mPicture = DrawSVG::MimeDataToSVGPicture(data);
    } catch (const DrawSVG::SVGException &) {
        // A broken drawing keeps whatever the row showed; the rest of the sheet goes on.
        return;
    } catch (const DrawSVG::RenderError &) {
        // An SVG whose embedded picture does not decode shows nothing, like any unreadable picture,
        // rather than ending the rows after it.
        mPicture.reset();
    }
    UpdateHelpTag();
    update();
}

void Thumbnail::UpdateHelpTag()
{
    if (mPicture && mPicture->Width() > 0 && mPicture->Height() > 0)
        setToolTip(QStringLiteral("Size: %1x%2").arg(mPicture->Width()).arg(mPicture->Height()));
    else
        setToolTip(QStringLiteral("Empty"));
}

void Thumbnail::MouseEnter()
{
    mMouseOver = true;
    repaint();
}

void Thumbnail::MouseExit()
{
    mMouseOver = false;
    repaint();
}

void Thumbnail::Paint(platform::Graphics &g)
{
    const double w = width();
    const double h = height();
    g.SetDrawingColor(QColor(153, 153, 153));
    g.DrawRect(0, 0, g.Width(), g.Height());
    if (mPicture && mPicture->Width() > 0 && mPicture->Height() > 0) {
        const double pw = mPicture->Width();
        const double ph = mPicture->Height();
        // Starts at 1, so small pictures are never enlarged. Width is fitted first, then height at
        // that scale: in a 58x58 box, 100x200 gets 0.5, is still 100 high, and ends at 50 / 200 =
        // 0.25.
        double scale = 1;
        if (w - 8 < pw)
            scale = (w - 8) / pw;
        if (ph * scale > h - 8)
            scale = (h - 8) / ph;
        // The bitmap's pixel size may differ from pw by ph, so the source rectangle uses the
        // bitmap's own size.
        const QImage bitmap = mPicture->BestBitmap(devicePixelRatioF());
        g.DrawPicture(bitmap, 4, 4, pw * scale, ph * scale, 0, 0, bitmap.width(), bitmap.height());
        if (mMouseOver) {
            const QImage &icon = platform::Pictures::Named(QStringLiteral("delete"));
            g.DrawPicture(icon, w - 16, 0, 16, 16, 0, 0, icon.width(), icon.height());
        }
    } else {
        if (mMouseOver) {
            const QImage &icon = platform::Pictures::Named(QStringLiteral("edit"));
            g.DrawPicture(icon, w / 2 - 12, h / 2 - 12, 24, 24, 0, 0, icon.width(), icon.height());
        }
    }
    UpdateHelpTag();
}
