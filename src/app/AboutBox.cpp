// The about window: product name, version, and the e-mail and web address when the settings give them.
#include "app/AboutBox.h"

#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Sounds.h"
#include "store/Catalog.h"
#include "store/Relabel.h"

#include <QDialogButtonBox>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The subtitle label is given no text here; it carries this number in its "tag" property when
// RelabelOwned is called on the window.
constexpr int SubtitleTag = 82; // caption 582

QLabel* LinkLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps an address from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    // Plain blue is lost on the dark theme's window; a light blue reads there.
    const bool darkWindow = palette.color(QPalette::Window).lightness() < 128;
    palette.setColor(QPalette::WindowText, darkWindow ? QColor(0x8a, 0xbc, 0xff) : QColor(Qt::blue));
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

// The books breathe gently while the window is open.
QLabel* AnimatedPicture(QWidget* parent)
{
    auto* picture = new QLabel(parent);
    picture->setPixmap(QPixmap(QStringLiteral(":/pictures/about.png")));
    auto* fade = new QGraphicsOpacityEffect(picture);
    picture->setGraphicsEffect(fade);
    // Opacity goes from 1.0 to 0.55 and back over 2400 ms, and a loop count of -1 repeats it
    // without end; the effect and the animation are children of the picture and are deleted with
    // it.
    auto* breathing = new QPropertyAnimation(fade, "opacity", picture);
    breathing->setDuration(2400);
    breathing->setKeyValueAt(0, 1.0);
    breathing->setKeyValueAt(0.5, 0.55);
    breathing->setKeyValueAt(1, 1.0);
    breathing->setLoopCount(-1);
    breathing->start();
    return picture;
}

} // namespace

AboutBox::AboutBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(CatalogText(584));

    auto* name = new QLabel(QStringLiteral("Quorvel"), this);
    QFont nameFont = name->font();
    nameFont.setPointSize(nameFont.pointSize() * 2);
    nameFont.setBold(true);
    name->setFont(nameFont);
    auto* subtitle = new QLabel(this);
    subtitle->setProperty("tag", SubtitleTag);
    subtitle->setWordWrap(true);
    auto* version = new QLabel(QStringLiteral("Version 7.5"), this);
    eMailLabel_ = LinkLabel(SupportEMail(), this);
    webLabel_ = LinkLabel(HomePageAddress(), this);
    // The dialog filters the link labels' events, and their clicks are handled in eventFilter.
    for (QLabel* link : {eMailLabel_, webLabel_}) {
        link->installEventFilter(this);
        // An address is shown only when the settings give one.
        link->setVisible(!link->text().isEmpty());
    }

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(subtitle);
    texts->addWidget(version);
    texts->addSpacing(8);
    texts->addWidget(eMailLabel_);
    texts->addWidget(webLabel_);
    auto* body = new QHBoxLayout;
    body->addWidget(AnimatedPicture(this), 0, Qt::AlignTop);
    body->addSpacing(12);
    body->addLayout(texts, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(CatalogText(598));
    connect(buttons, &QDialogButtonBox::accepted, this, &AboutBox::closeBox);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // SetFixedSize makes the dialog take its layout's size hint and stop resizing; the subtitle's
    // minimum width gives its word-wrapped text a width to wrap at.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    subtitle->setMinimumWidth(300);

    RelabelOwned(this);
    // adjustSize comes before the move so that rect() holds the final size: an available centre of
    // (960, 540) and a rect centre of (200, 100) put the window at (760, 440); with no owner the
    // primary screen is used, and with no screen it is not moved.
    adjustSize();
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release over one of the two link labels is taken; returning true keeps it
    // from the label, and every other event goes on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == eMailLabel_) {
            writeToSupport();
            return true;
        }
        if (watched == webLabel_) {
            openWebsite();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AboutBox::writeToSupport()
{
    dialogs().message(CatalogText(586));
    // The shown address is opened behind a MAILTO: scheme once the message call has returned.
    openAndReport(QStringLiteral("MAILTO:") + eMailLabel_->text());
}

void AboutBox::openWebsite()
{
    openAndReport(webLabel_->text());
}

void AboutBox::closeBox()
{
    // The sound plays before accept closes the dialog.
    PlaySoundResource(QStringLiteral("KLOPF"));
    accept();
}

void AboutBox::openAndReport(const QString& target)
{
    // openDocument reports a failure as text; an empty string means the target was opened and
    // nothing is shown.
    const QString error = shell().openDocument(target);
    if (!error.isEmpty())
        dialogs().message(error, Buttons::Ok, Beep::Warning);
}
