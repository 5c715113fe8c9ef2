// The three looks of the program: "Quorvel Silver", "Office 2007 Blue" and "Dark & Green".
#include "app/Themes.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

struct ThemeColours {
    QColor window, base, alternateBase, text, buttonText, button, highlight, highlightedText, disabledText;
    QColor barTop, barBottom, tabSelected, groupFrame, groupTitle;
    QColor headerStart, headerEnd, headerText;
    // The frames of edits and the rings of radio buttons and check boxes; the style's own where not set.
    QColor outline;
};

// Fusion draws frames and indicator rings a shade darker than the window, which vanishes on a dark window.
class ThemeStyle : public QProxyStyle {
public:
    ThemeStyle(const QColor& outline, const QColor& ink)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
        // Fusion's outline is the window colour darkened by 140 %; this window colour gives the one asked for.
        , outlineWindow_(outline.isValid() ? outline.lighter(140) : QColor())
        , ink_(ink)
    {}

    // Fusion's close cross is black whatever the theme, which vanishes on a dark button.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        if (icon != SP_DialogCloseButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        QIcon cross;
        for (int side : {16, 24, 32, 48})
            cross.addPixmap(CrossPixmap(side));
        return cross;
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (!outlineWindow_.isValid() || !option || !Outlined(element))
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        else if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
            drawOutlined(element, *button, painter, widget);
        else if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option))
            drawOutlined(element, *frame, painter, widget);
        else
            drawOutlined(element, *option, painter, widget);
    }

private:
    static bool Outlined(PrimitiveElement element)
    {
        return element == PE_FrameLineEdit || element == PE_Frame || element == PE_IndicatorRadioButton
               || element == PE_IndicatorCheckBox;
    }

    // The option is copied whole, as Fusion reads the fields of its own type.
    template <typename Option>
    void drawOutlined(PrimitiveElement element, Option option, QPainter* painter, const QWidget* widget) const
    {
        option.palette.setColor(QPalette::Window, outlineWindow_);
        QProxyStyle::drawPrimitive(element, &option, painter, widget);
    }

    QPixmap CrossPixmap(int side) const
    {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ink_, side / 8.0, Qt::SolidLine, Qt::RoundCap));
        const double inset = side * 0.25;
        painter.drawLine(QPointF(inset, inset), QPointF(side - inset, side - inset));
        painter.drawLine(QPointF(side - inset, inset), QPointF(inset, side - inset));
        return pixmap;
    }

    QColor outlineWindow_;
    QColor ink_;
};

ThemeColours ColoursOf(Theme theme)
{
    switch (theme) {
    case Theme::Silver:
        return {QColor(0xec, 0xee, 0xf1), QColor(Qt::white),        QColor(0xf4, 0xf5, 0xf7), QColor(0x20, 0x24, 0x2a),
                QColor(0x20, 0x24, 0x2a), QColor(0xe3, 0xe6, 0xea), QColor(0x5d, 0x6f, 0x88), QColor(Qt::white),
                QColor(0x9a, 0xa0, 0xa8), QColor(0xfb, 0xfb, 0xfc), QColor(0xdc, 0xe0, 0xe6), QColor(0xfb, 0xfb, 0xfc),
                QColor(0xb7, 0xbd, 0xc6), QColor(0x4a, 0x52, 0x5e), QColor(0xd6, 0xdb, 0xe2), QColor(0x8d, 0x97, 0xa6),
                QColor(0x1e, 0x24, 0x2c)};
    case Theme::Blue:
        return {QColor(0xd9, 0xe6, 0xf5), QColor(Qt::white),        QColor(0xea, 0xf1, 0xfb), QColor(0x15, 0x2b, 0x4a),
                QColor(0x15, 0x2b, 0x4a), QColor(0xcf, 0xdf, 0xf3), QColor(0x2f, 0x6d, 0xb5), QColor(Qt::white),
                QColor(0x8a, 0x9b, 0xb2), QColor(0xe7, 0xf0, 0xfb), QColor(0xbf, 0xd5, 0xef), QColor(0xf4, 0xf8, 0xfd),
                QColor(0x8d, 0xb2, 0xe3), QColor(0x15, 0x42, 0x8b), QColor(0xc4, 0xd9, 0xf2), QColor(0x4d, 0x82, 0xc6),
                QColor(0x0d, 0x24, 0x48)};
    case Theme::Dark:
        break;
    }
    return {QColor(0x2d, 0x30, 0x33), QColor(0x1f, 0x21, 0x23), QColor(0x33, 0x36, 0x3a), QColor(0xe4, 0xe6, 0xe8),
            QColor(0xe4, 0xe6, 0xe8), QColor(0x3a, 0x3e, 0x42), QColor(0x2e, 0x7d, 0x32), QColor(Qt::white),
            QColor(0x77, 0x7b, 0x80), QColor(0x3a, 0x3e, 0x42), QColor(0x26, 0x29, 0x2c), QColor(0x45, 0x4a, 0x4f),
            QColor(0x55, 0x5b, 0x61), QColor(0x8b, 0xd3, 0x8e), QColor(0x2b, 0x2f, 0x33), QColor(0x2e, 0x6b, 0x31),
            QColor(0xe9, 0xf7, 0xe9), QColor(0x8a, 0x91, 0x98)};
}

QPalette PaletteOf(const ThemeColours& c)
{
    QPalette palette;
    palette.setColor(QPalette::Window, c.window);
    palette.setColor(QPalette::WindowText, c.text);
    palette.setColor(QPalette::Base, c.base);
    palette.setColor(QPalette::AlternateBase, c.alternateBase);
    palette.setColor(QPalette::ToolTipBase, c.base);
    palette.setColor(QPalette::ToolTipText, c.text);
    palette.setColor(QPalette::PlaceholderText, c.disabledText);
    palette.setColor(QPalette::Text, c.text);
    palette.setColor(QPalette::Button, c.button);
    palette.setColor(QPalette::ButtonText, c.buttonText);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Highlight, c.highlight);
    palette.setColor(QPalette::HighlightedText, c.highlightedText);
    // Links read on the base of edits: a deep blue on a light base, a pale one on a dark base.
    palette.setColor(QPalette::Link, c.base.lightness() > 128 ? QColor(0x0b, 0x57, 0xd0) : QColor(0x8a, 0xb4, 0xf8));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, c.disabledText);
    // A grey edit shows the window through, as its grey label does, instead of a box that looks ready for typing.
    palette.setColor(QPalette::Disabled, QPalette::Base, c.window);
    return palette;
}

// The fill of a checked command: the highlight softened towards the window, so that its text stays readable.
QColor CheckedFill(const ThemeColours& c)
{
    constexpr double Share = 0.4;
    return QColor::fromRgbF(c.highlight.redF() * Share + c.window.redF() * (1 - Share),
                            c.highlight.greenF() * Share + c.window.greenF() * (1 - Share),
                            c.highlight.blueF() * Share + c.window.blueF() * (1 - Share));
}

QString StyleSheetOf(const ThemeColours& c)
{
    return QStringLiteral(
               "QTabWidget#CommandBar::pane { border: 1px solid %5; border-top: none;"
               " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }"
               "QTabWidget#CommandBar > QTabBar::tab { padding: 5px 16px; border: 1px solid transparent;"
               " border-top-left-radius: 4px; border-top-right-radius: 4px; color: %6; }"
               "QTabWidget#CommandBar > QTabBar::tab:selected { background: %3; border-color: %5; border-bottom-color: %3; }"
               "QTabWidget#CommandBar > QTabBar::tab:hover:!selected { border-color: %5; }"
               "QFrame#CommandGroup { border: none; border-right: 1px solid %5; }"
               "QLabel#CommandGroupTitle { color: %4; }"
               "QFrame#HeaderPanel { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %7, stop:1 %8); }"
               "QLabel#HeaderLabel { color: %9; font-size: 15pt; font-weight: bold; }"
               // Room on the right for the menu arrow, which would otherwise cover the caption's last letters.
               "QToolButton#ApplicationMenu { padding: 3px 18px 3px 6px; }"
               "QToolButton#ApplicationMenu::menu-indicator { subcontrol-origin: padding;"
               " subcontrol-position: center right; right: 4px; }"
               // A checked command is filled, a focused one only outlined, so the language in use shows after Alt.
               "QToolButton#CommandButton { border: 1px solid transparent; border-radius: 3px; padding: 2px; }"
               "QToolButton#CommandButton:hover { border-color: %5; background: %3; }"
               "QToolButton#CommandButton:checked { border-color: %10; background: %11; }"
               "QToolButton#CommandButton:focus { border: 1px dashed %6; }")
        .arg(c.barTop.name(), c.barBottom.name(), c.tabSelected.name(), c.groupTitle.name(), c.groupFrame.name(),
             c.text.name(), c.headerStart.name(), c.headerEnd.name(), c.headerText.name())
        .arg(c.highlight.name(), CheckedFill(c).name());
}

} // namespace

QStringList ThemeNames()
{
    return {QStringLiteral("Quorvel Silver"), QStringLiteral("Office 2007 Blue"), QStringLiteral("Dark & Green")};
}

void ApplyTheme(Theme theme)
{
    const ThemeColours colours = ColoursOf(theme);
    QApplication::setStyle(new ThemeStyle(colours.outline, colours.buttonText));
    QApplication::setPalette(PaletteOf(colours));
    qApp->setStyleSheet(StyleSheetOf(colours));
}

int ApplyStyleSetting(int style)
{
    const bool known = style >= 0 && style < int(ThemeNames().size());
    ApplyTheme(known ? Theme(style) : Theme::Dark);
    return known ? style : -1;
}
