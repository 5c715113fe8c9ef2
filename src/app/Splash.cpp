// The splash window shown for a few seconds at start-up.
#include "app/Splash.h"

#include "store/Catalog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The splash has a fixed size, and its texts sit in a column set by the layout margins further
// down: 641 − 36 − 260 leaves 345 px of width for the words. The picture fills the rest behind
// them.
constexpr int SplashWidth = 641;
constexpr int SplashHeight = 288;

// The words are rich text, for the lowered E of BibTeX and the small TM.
QLabel* Words(const QString& html, int pointSize, bool bold, QWidget* parent)
{
    // Each label is parented to the splash, so it is destroyed with the splash when the timer
    // closes it. The transparent background lets the picture show through the text.
    auto* label = new QLabel(html, parent);
    label->setTextFormat(Qt::RichText);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

void CentreOnScreen(QWidget* window, const QWidget* owner)
{
    // With an owner, the splash goes on the owner's screen; without one, on the primary screen.
    // With no screen at all, the window keeps the position Qt gave it.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    // The available geometry leaves out task bars and docks, so the splash is centred on the
    // usable area rather than on the whole screen.
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace

void ShowSplash(QWidget* owner)
{
    // Qt::Window makes it a top-level window even though it has a parent. The owner still destroys
    // it if the owner goes first.
    auto* splash = new QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash->setObjectName(QStringLiteral("Splash"));
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->setFixedSize(SplashWidth, SplashHeight);

    // The picture is a plain child outside the layout, stretched over the whole window. It is
    // created before the labels, so the later siblings are stacked above it.
    auto* picture = new QLabel(splash);
    picture->setPixmap(QPixmap(QStringLiteral(":/pictures/splash.png")));
    picture->setScaledContents(true);
    picture->setGeometry(splash->rect());

    auto* texts = new QVBoxLayout(splash);
    texts->setContentsMargins(36, 28, 260, 24);
    texts->setSpacing(2);
    texts->addWidget(Words(QStringLiteral("Quorvel"), 34, true, splash));
    // Catalogue texts are escaped because the labels render rich text; a "<" or "&" in a
    // translation then shows as typed.
    texts->addWidget(Words(CatalogText(48).toHtmlEscaped(), 16, true, splash));
    texts->addSpacing(10);
    texts->addWidget(Words(CatalogText(49).toHtmlEscaped(), 11, false, splash));
    texts->addWidget(Words(QStringLiteral("BibT<sub>E</sub>X"), 13, false, splash));
    texts->addWidget(Words(QStringLiteral("Microsoft Word<sup><small>TM</small></sup>"), 13, false, splash));
    auto* office = new QHBoxLayout;
    office->setSpacing(0);
    office->addWidget(Words(QStringLiteral("Open"), 13, false, splash));
    office->addWidget(Words(QStringLiteral("Office"), 13, true, splash));
    office->addStretch();
    texts->addLayout(office);
    texts->addStretch();

    CentreOnScreen(splash, owner);
    splash->show();
    // This paints at once instead of waiting for the event loop, so the splash appears even while
    // the caller keeps working before returning to the loop.
    splash->repaint();
    // The splash is the timer's context, so the timer does nothing if the splash is already gone.
    QTimer::singleShot(SplashDurationMs, splash, &QWidget::close);
}
