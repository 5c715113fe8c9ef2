// Pictures of the abstract tool bar's buttons, drawn in the ink of the current theme.
#include "editor/ToolIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int Grid = 24; // every picture is drawn on a 24 x 24 grid and scaled to the asked side

// The text is centred in the upper 21 units of the grid, which leaves the bottom row free for the
// underline stroke at y 21.
void Letter(QPainter& p, const QString& text, bool bold, bool italic, bool serif)
{
    QFont font(serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    font.setStyleHint(serif ? QFont::Serif : QFont::SansSerif);
    font.setPixelSize(17);
    font.setBold(bold);
    font.setItalic(italic);
    p.setFont(font);
    p.drawText(QRect(0, 0, Grid, 21), Qt::AlignCenter, text);
}

// Four lines of text set left, centred or right.
void Lines(QPainter& p, Qt::Alignment alignment)
{
    // Long and short lines alternate, 4 apart from y 6 to 18. Left lines start at 4 and right
    // lines end at 20. Centred lines start at (24 - length) / 2, that is 4 for a long line and 7
    // for a short one.
    static const int lengths[] = {16, 10, 16, 10};
    for (int i = 0; i < 4; ++i) {
        const int length = lengths[i];
        const int left = alignment == Qt::AlignLeft    ? 4
                         : alignment == Qt::AlignRight ? 20 - length
                                                       : (Grid - length) / 2;
        p.drawLine(left, 6 + 4 * i, left + length, 6 + 4 * i);
    }
}

// A page outline with lines of text 3 apart. The lines are indented 3 from each side and stop
// before the bottom edge.
void Sheet(QPainter& p, const QRect& r)
{
    p.drawRect(r);
    for (int y = r.top() + 4; y < r.bottom() - 1; y += 3)
        p.drawLine(r.left() + 3, y, r.right() - 3, y);
}

void Draw(QPainter& p, ToolPicture picture, const QColor& ink)
{
    // Round caps and joins keep the 1.6-wide strokes soft once the picture is scaled down.
    QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    switch (picture) {
    case ToolPicture::Font:
        Letter(p, QStringLiteral("Aa"), false, false, true);
        break;
    case ToolPicture::Bold:
        Letter(p, QStringLiteral("B"), true, false, false);
        break;
    case ToolPicture::Underline:
        Letter(p, QStringLiteral("U"), false, false, false);
        p.drawLine(6, 21, 18, 21);
        break;
    case ToolPicture::Italic:
        Letter(p, QStringLiteral("I"), false, true, true);
        break;
    case ToolPicture::AlignLeft:
        Lines(p, Qt::AlignLeft);
        break;
    case ToolPicture::AlignCenter:
        Lines(p, Qt::AlignHCenter);
        break;
    case ToolPicture::AlignRight:
        Lines(p, Qt::AlignRight);
        break;
    case ToolPicture::Paste:
        p.drawRoundedRect(QRectF(4, 4, 12, 17), 1.5, 1.5);
        p.drawRect(QRectF(7, 2.5, 6, 3));
        // The sheet in front gets a faint translucent fill over the clipboard's outline behind it.
        p.setBrush(QColor(255, 255, 255, 40));
        Sheet(p, QRect(11, 10, 9, 11));
        break;
    case ToolPicture::Copy:
        Sheet(p, QRect(4, 3, 10, 13));
        // Only the front sheet is filled, because the brush is set after the back sheet has been
        // drawn.
        p.setBrush(QColor(255, 255, 255, 40));
        Sheet(p, QRect(10, 8, 10, 13));
        break;
    case ToolPicture::Cut: {
        p.drawEllipse(QRectF(4, 15, 5.5, 5.5));
        p.drawEllipse(QRectF(14.5, 15, 5.5, 5.5));
        p.drawLine(QPointF(8.5, 15.5), QPointF(16, 3));
        p.drawLine(QPointF(15.5, 15.5), QPointF(8, 3));
        break;
    }
    }
}

} // namespace

QIcon ToolIcon(ToolPicture picture, const QColor& ink, int side)
{
    const qreal ratio = 2.0; // drawn at twice the size, so it stays sharp on dense screens
    // A side of 20 gives a 40 x 40 pixmap, which reports 20 x 20 to layouts because of its device
    // pixel ratio.
    QPixmap pixmap(qRound(side * ratio), qRound(side * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The scale maps the 24-unit grid onto the side in device-independent pixels, for example 20 /
    // 24, about 0.83. The device pixel ratio then doubles that into the pixmap's real pixels.
    painter.scale(qreal(side) / Grid, qreal(side) / Grid);
    Draw(painter, picture, ink);
    // The painter is ended before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}
