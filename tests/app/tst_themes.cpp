// Tests of the three themes: texts read on their backgrounds; frames of edits and rings of radio buttons and check
// boxes stand out from the window.
#include "app/Themes.h"
#include "dbctrls/DbGrid.h"
#include "platform/Contrast.h"
#include "store/DataSource.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(std::function<QWidget*()>)

class ThemesTest : public QObject {
    Q_OBJECT

    // The largest difference in lightness between a pixel of the widget and the window behind it.
    static int Contrast(QWidget& widget)
    {
        const QImage image = widget.grab().toImage();
        const int window = QApplication::palette().color(QPalette::Window).lightness();
        int most = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                most = std::max(most, std::abs(QColor(image.pixel(x, y)).lightness() - window));
        return most;
    }

private slots:
    void outlinesStandOut_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<std::function<QWidget*()>>("make");
        const std::pair<const char*, std::function<QWidget*()>> widgets[] = {
            {"line edit", [] { return new QLineEdit; }},
            {"text edit", [] { return new QPlainTextEdit; }},
            {"radio button", [] { return new QRadioButton; }},
            {"check box", [] { return new QCheckBox; }},
        };
        for (int theme : {int(Theme::Silver), int(Theme::Blue), int(Theme::Dark)})
            for (const auto& [name, make] : widgets)
                QTest::addRow("%s, %s", qPrintable(ThemeNames()[theme]), name) << theme << make;
    }
    void textIsReadable_data()
    {
        QTest::addColumn<int>("theme");
        for (int theme : {int(Theme::Silver), int(Theme::Blue), int(Theme::Dark)})
            QTest::addRow("%s", qPrintable(ThemeNames()[theme])) << theme;
    }
    // Both kinds of rows of a grid, and the close cross on its button.
    void textIsReadable()
    {
        QFETCH(int, theme);
        // The grid was made under another theme: its rows follow the change.
        ApplyTheme(Theme((theme + 2) % 3));
        DataSource source;
        QWidget window;
        const auto* grid = new DbGrid(&source, &window);
        ApplyTheme(Theme(theme));
        const QPalette rows = grid->palette();
        for (QPalette::ColorRole background : {QPalette::Base, QPalette::AlternateBase})
            QVERIFY2(ContrastRatio(rows.color(QPalette::Text), rows.color(background)) >= ReadableContrast,
                     qPrintable(rows.color(background).name()));

        const QColor button = QApplication::palette().color(QPalette::Button);
        const QImage cross = QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(16).toImage();
        double best = 1;
        for (int y = 0; y < cross.height(); ++y)
            for (int x = 0; x < cross.width(); ++x)
                if (qAlpha(cross.pixel(x, y)) == 255)
                    best = std::max(best, ContrastRatio(QColor(cross.pixel(x, y)), button));
        QVERIFY2(best >= ReadableContrast, qPrintable(QString::number(best)));
    }

    void checkedAndFocusedDiffer_data() { textIsReadable_data(); }
    // After Alt and an access key the focus sits on a command button: the language in use must still be told apart.
    void checkedAndFocusedDiffer()
    {
        QFETCH(int, theme);
        ApplyTheme(Theme(theme));
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        QAction checked(QStringLiteral("English"));
        QAction focused(QStringLiteral("English"));
        QToolButton* buttons[2];
        for (QAction* action : {&checked, &focused}) {
            action->setCheckable(true);
            auto* button = new QToolButton;
            button->setObjectName(QStringLiteral("CommandButton"));
            button->setAutoRaise(true);
            button->setDefaultAction(action);
            button->setFocusPolicy(Qt::StrongFocus);
            layout->addWidget(button);
            buttons[action == &focused] = button;
        }
        checked.setChecked(true);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        buttons[1]->setFocus(Qt::ShortcutFocusReason);
        QVERIFY(buttons[1]->hasFocus());
        // Left of the caption, inside the frame: the button's fill.
        const auto fill = [](QToolButton* button) {
            return QColor(button->grab().toImage().pixel(3, button->height() / 2));
        };
        const QColor background = QApplication::palette().color(QPalette::Window);
        QVERIFY2(ContrastRatio(fill(buttons[0]), fill(buttons[1])) >= 1.2,
                 qPrintable(fill(buttons[0]).name() + ' ' + fill(buttons[1]).name()));
        QVERIFY2(ContrastRatio(fill(buttons[0]), background) >= 1.2, qPrintable(fill(buttons[0]).name()));
        QVERIFY2(ContrastRatio(QApplication::palette().color(QPalette::ButtonText), fill(buttons[0]))
                     >= ReadableContrast,
                 qPrintable(fill(buttons[0]).name()));
    }

    void greyEditLooksGrey_data() { textIsReadable_data(); }
    // An edit that cannot be typed in looks so, like the grey label beside it.
    void greyEditLooksGrey()
    {
        QFETCH(int, theme);
        ApplyTheme(Theme(theme));
        QLineEdit live;
        QLineEdit grey;
        grey.setEnabled(false);
        const auto inside = [](QLineEdit& edit) {
            edit.resize(80, 24);
            return QColor(edit.grab().toImage().pixel(40, 12));
        };
        QVERIFY2(ContrastRatio(inside(live), inside(grey)) >= 1.1, qPrintable(inside(live).name()));
    }

    // Empty widgets: what stands out is the frame or the ring, and it must be seen.
    void outlinesStandOut()
    {
        QFETCH(int, theme);
        QFETCH(std::function<QWidget*()>, make);
        ApplyTheme(Theme(theme));
        const std::unique_ptr<QWidget> widget(make());
        widget->resize(widget->sizeHint().expandedTo(QSize(40, 20)));
        QVERIFY2(Contrast(*widget) >= 40, qPrintable(QString::number(Contrast(*widget))));
    }
};

QTEST_MAIN(ThemesTest)
#include "tst_themes.moc"
