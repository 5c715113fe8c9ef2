// Fitting the record editor to its screen: scaled fonts, and captions kept whole in their boxes.
#include "editor/CaptionFit.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

// The smallest a caption is set, as a share of its parent's font: smaller is no longer easy to read.
constexpr double SmallestShare = 0.7;

bool Fits(const QFont& font, const QString& text, const QSize& box, bool wrapped)
{
    const QFontMetrics metrics(font);
    if (!wrapped)
        return metrics.horizontalAdvance(text) <= box.width() && metrics.height() <= box.height();
    const QRect needed =
        metrics.boundingRect(QRect(QPoint(0, 0), QSize(box.width(), 4 * box.height())), Qt::TextWordWrap, text);
    return needed.width() <= box.width() && needed.height() <= box.height();
}

} // namespace

QFont ScaledFont(QFont font, double factor)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * factor)));
    return font;
}

void FitCaption(QLabel* label, const QString& caption)
{
    const QFont base = label->parentWidget() ? label->parentWidget()->font() : label->font();
    const QSize box = label->contentsRect().size() - QSize(CaptionGap, 0);
    label->setText(caption);
    label->setFont(base);
    label->setWordWrap(false);
    label->setToolTip(QString());
    if (Fits(base, caption, box, false))
        return;
    label->setToolTip(caption);
    for (double share = 0.95; share >= SmallestShare - 0.001; share -= 0.05) {
        const QFont smaller = ScaledFont(base, share);
        for (bool wrapped : {false, true}) {
            if (Fits(smaller, caption, box, wrapped)) {
                label->setFont(smaller);
                label->setWordWrap(wrapped);
                return;
            }
        }
    }
    const QFont smallest = ScaledFont(base, SmallestShare);
    label->setFont(smallest);
    label->setText(QFontMetrics(smallest).elidedText(caption, Qt::ElideRight, box.width()));
}
