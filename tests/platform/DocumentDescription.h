// Describes a rich-text document run by run, with the formatting the RTF reader and writer keep, for comparisons.
#pragma once

#include <QTextBlock>
#include <QTextDocument>

inline QString FamilyOf(const QTextCharFormat& format)
{
    return format.fontFamilies().toStringList().value(0);
}

inline Qt::Alignment HorizontalAlignment(const QTextBlock& block)
{
    const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    return alignment ? alignment : Qt::AlignLeft;
}

// One run of the document as text plus the formatting the reader and writer keep.
inline QString Describe(const QTextDocument& document)
{
    QStringList runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        runs << QStringLiteral("[par %1]").arg(int(HorizontalAlignment(block)));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            runs << QStringLiteral("%1|b%2 i%3 u%4 %5 %6 %7")
                        .arg(it.fragment().text())
                        .arg(f.fontWeight() >= QFont::DemiBold)
                        .arg(f.fontItalic())
                        .arg(f.fontUnderline())
                        .arg(FamilyOf(f))
                        .arg(f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : 0)
                        .arg(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QString());
        }
    }
    return runs.join(QLatin1Char('\n'));
}
