// What a user sees wrong in a shown window: texts that do not fit or are set small, texts that cannot be read on
// their background, texts of another language, and commands that share an access key or a caption.
#include "LookChecks.h"

#include "WindowTexts.h"
#include "dbctrls/DbComboBox.h"
#include "platform/Contrast.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontInfo>
#include <QHash>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QToolButton>
#include <optional>

namespace {

// U+2026, the single ellipsis character that marks a shortened caption.
constexpr QChar Ellipsis(0x2026);

// The widgets a user sees in the window, leaving out the parts that compound widgets are made of.
QList<QWidget*> ShownWidgets(QWidget* window)
{
    QList<QWidget*> shown;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // isVisibleTo tests visibility relative to the window, so it holds whether or not the
        // window is on screen. Widgets of child windows are left out.
        if (widget->window() != window || !widget->isVisibleTo(window))
            continue;
        bool part = false;
        // A widget is a part when any owner below the window is one of these kinds, for example a
        // viewport inside a list or an edit inside a combo box. A combo box itself is kept,
        // because the walk starts at its parent.
        for (QWidget* owner = widget->parentWidget(); owner && owner != window && !part; owner = owner->parentWidget())
            part = qobject_cast<QAbstractItemView*>(owner) || qobject_cast<QComboBox*>(owner)
                   || qobject_cast<QAbstractSpinBox*>(owner) || qobject_cast<QLineEdit*>(owner)
                   || qobject_cast<QTabBar*>(owner) || qobject_cast<QScrollBar*>(owner);
        if (!part)
            shown << widget;
    }
    return shown;
}

// A text as drawn where "&" marks the access key: the marks left out, "&&" shown as one "&".
QString Drawn(const QString& text)
{
    QString drawn;
    // An "&" followed by a character is dropped and that character is kept, whatever it is. So
    // "&Save" gives "Save", "A&&B" gives "A&B", and a trailing "&" is dropped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text[i] == QLatin1Char('&'))
            continue;
        drawn += text[i];
    }
    return drawn;
}

// The access key a text marks, or none.
QChar AccessKey(const QString& text)
{
    // A doubled "&" is skipped as a pair. For example, "Fish && &Chips" gives 'c'. The key is
    // lowercased so that "S" and "s" count as one key; a text with no mark gives a null QChar.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        ++i;
    }
    return {};
}

// A tool button that shows its icon and no caption; one without an icon shows its caption whatever its style.
bool IconOnly(const QToolButton* button)
{
    return button->toolButtonStyle() == Qt::ToolButtonIconOnly && !button->icon().isNull();
}

// The title of the group a command sits in, which tells apart commands of one caption ("Import: BibTeX").
QString GroupTitle(const QWidget* widget)
{
    // The walk goes from the nearest owner outward and stops at the window. The first titled group
    // box, or the first "CommandGroup" with a title label, gives the title. A group box title has
    // its "&" marks removed; the label text is used as it is.
    for (const QWidget* owner = widget->parentWidget(); owner && !owner->isWindow(); owner = owner->parentWidget()) {
        if (auto* group = qobject_cast<const QGroupBox*>(owner); group && !group->title().isEmpty())
            return Drawn(group->title()) + QStringLiteral(": ");
        if (owner->objectName() == QLatin1String("CommandGroup"))
            if (auto* title = owner->findChild<QLabel*>(QStringLiteral("CommandGroupTitle")))
                return title->text() + QStringLiteral(": ");
    }
    return {};
}

QString Fault(const QWidget* widget, const QString& text, const QString& what)
{
    // The form is: path "text": what.
    return QStringLiteral("%1 \"%2\": %3").arg(ObjectPath(widget), text, what);
}

// The text of a label, button, check box or group box, and the width and height its text needs beyond which it is
// cut; a zero height where only the width counts.
struct Caption {
    QString text;
    // The size the text takes when drawn, as measured by CaptionOf.
    QSize needed;
    // The size the widget gives the text. Width and height are compared separately, so a zero in
    // both needed and room leaves that dimension out.
    QSize room;
};

std::optional<Caption> CaptionOf(QWidget* widget)
{
    // The widget's own font is used for every measurement below.
    const QFontMetrics metrics = widget->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->text().isEmpty())
            return std::nullopt;
        // The room is the contents rectangle with the label's margin taken off each side.
        const QRect room = label->contentsRect().marginsRemoved(
            QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
        // Rich text is measured by the label itself rather than with font metrics. With word wrap,
        // its height at the current width is compared with its height; without it, its size hint
        // width is compared with its width.
        const bool rich = label->textFormat() == Qt::RichText
                          || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (rich)
            return Caption{label->text(),
                           label->wordWrap() ? QSize(0, label->heightForWidth(label->width()))
                                             : QSize(label->sizeHint().width(), 0),
                           label->wordWrap() ? QSize(0, label->height()) : QSize(label->width(), 0)};
        // With a buddy, "&" marks an access key and is not drawn; without a buddy, the label shows
        // the text as typed.
        const QString text = label->buddy() ? Drawn(label->text()) : label->text();
        if (label->wordWrap())
            return Caption{
                text,
                QSize(0, metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text).height()),
                QSize(0, room.height())};
        // Unwrapped text is measured with no limit either way and compared in both dimensions.
        return Caption{text, metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, text).size(), room.size()};
    }
    if (auto* push = qobject_cast<QPushButton*>(widget)) {
        if (push->text().isEmpty())
            return std::nullopt;
        // The style's size for the caption alone, without the least width it gives every captioned button.
        QStyleOptionButton option;
        option.initFrom(push);
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        // Four pixels are added between the icon and the caption when there is an icon.
        const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
        const QSize content(metrics.horizontalAdvance(Drawn(push->text())) + icon, metrics.height());
        // sizeFromContents adds the style's frame and margins around the content; only the width
        // is compared.
        return Caption{Drawn(push->text()),
                       QSize(push->style()->sizeFromContents(QStyle::CT_PushButton, &option, content, push).width(), 0),
                       QSize(push->width(), 0)};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        auto* tool = qobject_cast<QToolButton*>(button);
        // A tool button that shows only its icon draws no caption, so there is nothing to measure.
        if (button->text().isEmpty() || (tool && IconOnly(tool)))
            return std::nullopt;
        const QString text = Drawn(button->text());
        if (tool) {
            // The caption beside or under the icon, inside a frame of two pixels a side.
            const int caption = metrics.horizontalAdvance(text);
            const int icon = tool->icon().isNull() ? 0 : tool->iconSize().width();
            // Text under the icon needs the wider of the two; text beside it needs caption + icon
            // + 4; text alone needs the caption. For example, a caption of 60 beside an icon of 16
            // needs 80, against the contents width less 4.
            const int needed = tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon ? std::max(caption, icon)
                               : icon > 0                                             ? caption + icon + 4
                                                                                      : caption;
            return Caption{text, QSize(needed, 0), QSize(tool->contentsRect().width() - 4, 0)};
        }
        // Other buttons, such as check boxes and radio buttons, compare their size hint width with
        // their actual width.
        return Caption{text, QSize(button->sizeHint().width(), 0), QSize(button->width(), 0)};
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        if (group->title().isEmpty())
            return std::nullopt;
        // The title sits between the frame's corners.
        constexpr int Corners = 16;
        // For example, a title 80 pixels wide needs 96.
        return Caption{Drawn(group->title()), QSize(metrics.horizontalAdvance(Drawn(group->title())) + Corners, 0),
                       QSize(group->width(), 0)};
    }
    return std::nullopt;
}

// The part of the window where the widget draws its caption: inside its frame, beside or below its icon.
QRect CaptionArea(const QWidget* widget, const QWidget* window)
{
    // The visible region leaves out the parts that siblings cover or parents clip. It is in the
    // widget's own coordinates.
    QRect area = widget->visibleRegion().boundingRect();
    // The icon's space is taken off: from the top, icon height + 2, for text under the icon; from
    // the left, icon width + 4, otherwise.
    if (auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->icon().isNull()) {
        auto* tool = qobject_cast<const QToolButton*>(button);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            area.setTop(area.top() + button->iconSize().height() + 2);
        else
            area.setLeft(area.left() + button->iconSize().width() + 4);
    }
    // The frame is trimmed only when the area is over 8 pixels both ways, so small areas are not
    // emptied.
    if (area.width() > 8 && area.height() > 8)
        area.adjust(2, 2, -2, -2);
    // The area is moved into window coordinates to match the grabbed image.
    return area.translated(widget->mapTo(window, QPoint(0, 0)));
}

// The background a text is drawn on: the commonest shade of the caption area that is not the text's own, so that
// gradients and anti-aliased edges count as one ground.
QColor Ground(const QImage& image, const QRect& caption, const QColor& text)
{
    // The area is clipped to the image, and an area with no pixels gives an invalid colour, which
    // the check skips.
    const QRect area = caption.intersected(image.rect());
    QHash<QRgb, int> all;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++all[image.pixel(x, y)];
    if (all.isEmpty())
        return {};
    QHash<QRgb, QList<std::pair<QRgb, int>>> shades;
    // Pixels with a contrast below 1.25 to the text are taken as the text itself. The mask keeps
    // the upper four bits of each colour channel, so nearby shades of a gradient share one bucket.
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (ContrastRatio(QColor(it.key()), text) >= 1.25)
            shades[it.key() & 0xfff0f0f0] << std::pair{it.key(), it.value()};
    if (shades.isEmpty())
        return QColor(std::max_element(all.cbegin(), all.cend()).key());
    const auto pixels = [](const QList<std::pair<QRgb, int>>& shade) {
        int sum = 0;
        for (const auto& [pixel, count] : shade)
            sum += count;
        return sum;
    };
    // The bucket with the most pixels wins, and the ground is the count-weighted mean of its exact
    // colours. For example, 30 pixels of #f0f0f0 and 10 of #f4f4f4 share a bucket and give a red
    // of (30*240 + 10*244)/40 = 241.
    const QList<std::pair<QRgb, int>>& commonest = *std::max_element(
        shades.cbegin(), shades.cend(), [&](const auto& a, const auto& b) { return pixels(a) < pixels(b); });
    // The sums are 64-bit so that large areas do not overflow an int.
    qint64 red = 0;
    qint64 green = 0;
    qint64 blue = 0;
    for (const auto& [pixel, times] : commonest) {
        red += qint64(qRed(pixel)) * times;
        green += qint64(qGreen(pixel)) * times;
        blue += qint64(qBlue(pixel)) * times;
    }
    // The count is never zero, because the chosen bucket holds at least one pixel.
    const qint64 count = pixels(commonest);
    return QColor(int(red / count), int(green / count), int(blue / count));
}

QString Ratio(const QColor& text, const QColor& ground)
{
    // The contrast is shown with two decimals.
    return QStringLiteral("%1 on %2, contrast %3")
        .arg(text.name(), ground.name())
        .arg(ContrastRatio(text, ground), 0, 'f', 2);
}

} // namespace

QString ObjectPath(const QWidget* widget)
{
    QStringList names;
    // The path runs up to the nearest window and includes it. A part without an object name is
    // shown by its class name, for example "RecordEditor/QGroupBox/save".
    for (const QWidget* part = widget; part; part = part->isWindow() ? nullptr : part->parentWidget())
        names.prepend(part->objectName().isEmpty() ? QString::fromLatin1(part->metaObject()->className())
                                                   : part->objectName());
    return names.join(QLatin1Char('/'));
}

QStringList TextsThatDoNotFit(QWidget* window)
{
    QStringList faults;
    // The window font's point size is the reference for the small-text test below.
    const double windowPoints = QFontInfo(window->font()).pointSizeF();
    // The title bar's icon and buttons leave the title this much less than the window's width.
    constexpr int TitleBarButtons = 100;
    // For example, a window 400 wide with a title of 320 gives 320 + 100 > 400, so the fault reads
    // "title needs 320, has 300".
    if (const int title = window->fontMetrics().horizontalAdvance(window->windowTitle());
        title + TitleBarButtons > window->width())
        faults << Fault(window, window->windowTitle(),
                        QStringLiteral("title needs %1, has %2").arg(title).arg(window->width() - TitleBarButtons));
    for (QWidget* widget : ShownWidgets(window)) {
        // Each tab's drawn text is compared with its tab rectangle. CaptionOf then gives nothing
        // for the tab bar, so the loop moves on.
        if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i) {
                const QString text = Drawn(tabs->tabText(i));
                const int needed = tabs->fontMetrics().horizontalAdvance(text);
                if (needed > tabs->tabRect(i).width())
                    faults << Fault(widget, text,
                                    QStringLiteral("tab needs %1, has %2").arg(needed).arg(tabs->tabRect(i).width()));
            }
        const std::optional<Caption> caption = CaptionOf(widget);
        if (!caption)
            continue;
        // This catches a caption made only of spaces.
        if (caption->text.trimmed().isEmpty())
            faults << Fault(widget, caption->text, QStringLiteral("shows no caption"));
        // A caption with an ellipsis passes only when its tooltip is longer than the part before
        // the ellipsis and starts with it. For "Long tit…", cut is 8: the tooltip "Long title
        // here" passes, and "Long tit" fails.
        if (const qsizetype cut = caption->text.indexOf(Ellipsis);
            cut >= 0 && (widget->toolTip().size() <= cut || !widget->toolTip().startsWith(caption->text.left(cut))))
            faults << Fault(widget, caption->text, QStringLiteral("shortened without a tooltip that carries it"));
        // A fault in either dimension is enough.
        if (caption->needed.width() > caption->room.width() || caption->needed.height() > caption->room.height())
            faults << Fault(widget, caption->text,
                            QStringLiteral("needs %1x%2, has %3x%4")
                                .arg(caption->needed.width())
                                .arg(caption->needed.height())
                                .arg(caption->room.width())
                                .arg(caption->room.height()));
        const double points = QFontInfo(widget->font()).pointSizeF();
        // A widget set more than two points below the window is reported: with a 10 pt window, 7.5
        // pt fails and 8 pt passes.
        if (points < windowPoints - 2)
            faults << Fault(widget, caption->text,
                            QStringLiteral("set in %1 pt, the window in %2 pt").arg(points).arg(windowPoints));
    }
    return faults;
}

QStringList UnreadableTexts(QWidget* window)
{
    QStringList faults;
    // The window is grabbed once, and every ground is read from that one image.
    const QImage image = window->grab().toImage();
    const auto check = [&faults](const QWidget* widget, const QString& what, const QColor& text, const QColor& ground) {
        if (ground.isValid() && ContrastRatio(text, ground) < ReadableContrast)
            faults << Fault(widget, what, Ratio(text, ground));
    };
    for (QWidget* widget : ShownWidgets(window)) {
        // Disabled widgets are skipped.
        if (!widget->isEnabled())
            continue;
        const QPalette& colours = widget->palette();
        // Item views, edits and combo boxes are judged by their palette roles. Captioned widgets
        // and tabs are judged by the grabbed pixels under their text.
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            check(widget, QStringLiteral("rows"), colours.color(QPalette::Text), colours.color(QPalette::Base));
            if (view->alternatingRowColors())
                check(widget, QStringLiteral("alternate rows"), colours.color(QPalette::Text),
                      colours.color(QPalette::AlternateBase));
            check(widget, QStringLiteral("selected rows"), colours.color(QPalette::HighlightedText),
                  colours.color(QPalette::Highlight));
        } else if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget)
                   || qobject_cast<QPlainTextEdit*>(widget)) {
            check(widget, QStringLiteral("typed text"), colours.color(QPalette::Text), colours.color(QPalette::Base));
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // An editable combo box shows its text on Base; otherwise it is drawn like a button.
            if (combo->isEditable())
                check(widget, combo->currentText(), colours.color(QPalette::Text), colours.color(QPalette::Base));
            else
                check(widget, combo->currentText(), colours.color(QPalette::ButtonText),
                      colours.color(QPalette::Button));
        } else if (const std::optional<Caption> caption = CaptionOf(widget)) {
            // The colour of the widget's foreground role is taken as the text colour.
            const QColor text = colours.color(widget->foregroundRole());
            check(widget, caption->text, text, Ground(image, CaptionArea(widget, window), text));
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                // A colour set on the tab wins; otherwise WindowText is used.
                const QColor text =
                    tabs->tabTextColor(i).isValid() ? tabs->tabTextColor(i) : colours.color(QPalette::WindowText);
                const QRect area =
                    tabs->tabRect(i).adjusted(2, 2, -2, -2).translated(tabs->mapTo(window, QPoint(0, 0)));
                check(widget, tabs->tabText(i), text, Ground(image, area, text));
            }
        }
    }
    return faults;
}

// The texts a widget shows, with the entries of combo boxes and the column titles of tables; the entries of a combo
// box bound to a field are values to store, not texts of the interface.
QStringList ShownTexts(QWidget* widget)
{
    QStringList texts = TextsOf(widget);
    // A combo box's entries count as interface texts unless it is a DbComboBox.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !qobject_cast<DbComboBox*>(combo))
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    // Only the horizontal header titles are added.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model())
        for (int column = 0; column < view->model()->columnCount(); ++column)
            texts << view->model()->headerData(column, Qt::Horizontal).toString();
    return texts;
}

QStringList TextsInOtherLanguages(QWidget* window, int language)
{
    const QList<QWidget*> widgets = ShownWidgets(window);
    // The window title is checked along with the widgets' texts.
    QStringList texts{window->windowTitle()};
    for (QWidget* widget : widgets)
        texts << ShownTexts(widget);
    const QStringList foreignTexts = TextsOfOtherLanguages(texts, language);
    if (foreignTexts.isEmpty())
        return {};
    // Each widget's texts are gathered again for the faults. Every "&" is removed before lookup,
    // so "&Save" is matched by "Save".
    const QSet<QString> foreign(foreignTexts.cbegin(), foreignTexts.cend());
    QStringList faults;
    if (foreign.contains(QString(window->windowTitle()).remove(QLatin1Char('&'))))
        faults << Fault(window, window->windowTitle(), QStringLiteral("title in another language"));
    for (QWidget* widget : widgets)
        for (const QString& text : ShownTexts(widget))
            if (foreign.contains(QString(text).remove(QLatin1Char('&'))))
                faults << Fault(widget, text, QStringLiteral("in another language"));
    return faults;
}

QStringList SharedAccessKeys(QWidget* window)
{
    // QMap keeps the faults sorted by key and by caption.
    QMap<QChar, QStringList> keys;
    QMap<QString, QStringList> captions;
    // Every owner that marks a key is listed under it; a key with two or more owners is a fault.
    const auto keyOf = [&keys](const QString& owner, const QString& text) {
        if (const QChar key = AccessKey(text); !key.isNull())
            keys[key] << owner;
    };
    for (QWidget* widget : ShownWidgets(window)) {
        const QString path = ObjectPath(widget);
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // Every button counts for access keys, but only push buttons and captioned tool
            // buttons count for shared captions.
            keyOf(QStringLiteral("%1 \"%2\"").arg(path, button->text()), button->text());
            auto* tool = qobject_cast<QToolButton*>(button);
            const bool command = qobject_cast<QPushButton*>(button) || (tool && !IconOnly(tool));
            if (command && !Drawn(button->text()).trimmed().isEmpty())
                captions[GroupTitle(button) + Drawn(button->text()).trimmed()] << path;
        } else if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy()) {
            // A label counts only with a buddy, since only then does its "&" mark a key.
            keyOf(QStringLiteral("%1 \"%2\"").arg(path, label->text()), label->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            keyOf(QStringLiteral("%1 \"%2\"").arg(path, group->title()), group->title());
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                keyOf(QStringLiteral("%1 tab \"%2\"").arg(path, tabs->tabText(i)), tabs->tabText(i));
        }
    }
    QStringList faults;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        if (it.value().size() > 1)
            faults << QStringLiteral("access key %1 shared by %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    // Captions are compared with their "&" marks and outer spaces removed, so "&Open" and "Op&en "
    // clash.
    for (auto it = captions.cbegin(); it != captions.cend(); ++it)
        if (it.value().size() > 1)
            faults
                << QStringLiteral("caption \"%1\" shared by %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    return faults;
}
