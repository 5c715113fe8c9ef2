// The command bar that stands in for the ribbon: tabbed pages of labelled groups of large and small buttons.
#include "app/CommandBar.h"

#include "app/AccessKeys.h"
#include "store/Catalog.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sizes are in pixels; small buttons stack SmallRows high, and page and group captions are catalog
// text tag + CaptionBase.
constexpr int LargeIconSize = 32;
constexpr int SmallIconSize = 16;
constexpr int SmallRows = 3;
constexpr int CaptionBase = 500;

QToolButton* MakeButton(QAction* action, bool large)
{
    auto* button = new QToolButton;
    // The object name is how assignAccessKeys and nameCommandsApart find command buttons again;
    // tool buttons without it are left alone.
    button->setObjectName(QStringLiteral("CommandButton"));
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    const int size = large ? LargeIconSize : SmallIconSize;
    button->setIconSize(QSize(size, size));
    // Large buttons are at least 64 pixels wide; small ones keep their hinted height within their
    // stack.
    if (large)
        button->setMinimumWidth(64);
    else
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return button;
}

QCheckBox* MakeCheckItem(QAction* toggle)
{
    auto* box = new QCheckBox;
    // follow copies the action's text, tip, check state and enabled state to the box; it runs once
    // now and again on each change, and with box as the context the connection ends when the box
    // is deleted.
    const auto follow = [box, toggle] {
        box->setText(toggle->text());
        box->setToolTip(toggle->toolTip());
        box->setChecked(toggle->isChecked());
        box->setEnabled(toggle->isEnabled());
    };
    follow();
    QObject::connect(toggle, &QAction::changed, box, follow);
    // clicked has already toggled the box, so after triggering the action the box is set from the
    // action's state, which keeps both equal even if the action's state does not change.
    QObject::connect(box, &QCheckBox::clicked, toggle, [box, toggle] {
        toggle->trigger();
        box->setChecked(toggle->isChecked());
    });
    return box;
}

} // namespace

CommandBar::CommandBar(QWidget* parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("CommandBar"));
    setDocumentMode(false);
    setUsesScrollButtons(false);
}

QWidget* CommandBar::addPage(int tag)
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->setSpacing(2);
    // The tab gets its text only in assignAccessKeys, from the tag stored on the page.
    addTab(page, QString());
    page->setProperty("tag", tag);
    return page;
}

QFrame* CommandBar::addGroup(QWidget* page, int tag, const QString& fixedCaption)
{
    auto* group = new QFrame;
    group->setObjectName(QStringLiteral("CommandGroup"));
    // The frame's layout holds the items row at index 0 and the title under it; itemsOf depends on
    // that order.
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(6, 0, 6, 0);
    column->setSpacing(2);
    auto* items = new QHBoxLayout;
    items->setSpacing(2);
    column->addLayout(items, 1);
    auto* title = new QLabel(fixedCaption);
    title->setObjectName(QStringLiteral("CommandGroupTitle"));
    title->setAlignment(Qt::AlignHCenter);
    // Only a non-zero tag is stored; with tag 0 the fixed caption stays as the title.
    if (tag != 0)
        title->setProperty("tag", tag);
    column->addWidget(title);
    static_cast<QBoxLayout*>(page->layout())->addWidget(group);
    return group;
}

QBoxLayout* CommandBar::itemsOf(QFrame* group) const
{
    return static_cast<QBoxLayout*>(group->layout()->itemAt(0)->layout());
}

void CommandBar::addButtons(QFrame* group, std::initializer_list<CommandButton> buttons)
{
    QBoxLayout* items = itemsOf(group);
    QVBoxLayout* stack = nullptr;
    for (const CommandButton& button : buttons) {
        // The button takes the action's text without its "&" whenever the action changes.
        connect(button.action, &QAction::changed, this, &CommandBar::assignAccessKeys);
        if (button.large) {
            stack = nullptr;
            items->addWidget(MakeButton(button.action, true));
            continue;
        }
        // Small buttons fill columns of up to three, and a large button ends the current column:
        // small, small, small, small, large, small gives a column of three, a column of one, the
        // large button and a new column of one.
        if (!stack || stack->count() == SmallRows) {
            stack = new QVBoxLayout;
            stack->setSpacing(0);
            stack->setAlignment(Qt::AlignTop);
            items->addLayout(stack);
        }
        stack->addWidget(MakeButton(button.action, false));
    }
}

void CommandBar::addCheckItems(QFrame* group, std::initializer_list<QAction*> toggles)
{
    // All the toggles go into one column, however many there are.
    auto* stack = new QVBoxLayout;
    stack->setSpacing(2);
    stack->setAlignment(Qt::AlignTop);
    for (QAction* toggle : toggles) {
        stack->addWidget(MakeCheckItem(toggle));
        // This connection comes after the one made in MakeCheckItem, so on a change the box first
        // takes the action's text and the keys are then assigned again over it.
        connect(toggle, &QAction::changed, this, &CommandBar::assignAccessKeys);
    }
    itemsOf(group)->addLayout(stack);
}

void CommandBar::addWidget(QFrame* group, QWidget* widget)
{
    auto* stack = new QVBoxLayout;
    stack->setAlignment(Qt::AlignTop);
    stack->addWidget(widget);
    itemsOf(group)->addLayout(stack);
}

void CommandBar::assignAccessKeys()
{
    QStringList pageCaptions;
    for (int i = 0; i < count(); ++i)
        pageCaptions << CatalogText(widget(i)->property("tag").toInt() + CaptionBase);
    QSet<QChar> pageKeys;
    pageCaptions = WithDistinctAccessKeys(pageCaptions, pageKeys);

    for (int i = 0; i < count(); ++i) {
        setTabText(i, pageCaptions[i]);
        const QList<QToolButton*> buttons = widget(i)->findChildren<QToolButton*>(QStringLiteral("CommandButton"));
        const QList<QCheckBox*> checkItems = widget(i)->findChildren<QCheckBox*>();
        QStringList captions;
        for (const QToolButton* button : buttons)
            captions << button->defaultAction()->text();
        for (const QCheckBox* item : checkItems)
            captions << item->text();
        // Each page starts from a copy of the page keys, so its commands avoid the page captions'
        // keys but may reuse keys used on other pages.
        QSet<QChar> taken = pageKeys;
        captions = WithDistinctAccessKeys(captions, taken);
        for (qsizetype j = 0; j < buttons.size(); ++j)
            buttons[j]->setText(captions[j]);
        for (qsizetype j = 0; j < checkItems.size(); ++j)
            checkItems[j]->setText(captions[buttons.size() + j]);
    }
    nameCommandsApart();
}

// Commands of one caption in different groups ("BibTeX" under Import and Export) are named with their group's
// title for a screen reader, which cannot see the groups.
void CommandBar::nameCommandsApart()
{
    const QList<QToolButton*> commands = findChildren<QToolButton*>(QStringLiteral("CommandButton"));
    QHash<QString, int> captions;
    for (const QToolButton* command : commands)
        ++captions[command->defaultAction()->iconText()];
    for (QToolButton* command : commands) {
        const QString caption = command->defaultAction()->iconText();
        // A button's parent is its group frame, whose direct child label is the group title.
        const auto* title = command->parentWidget()->findChild<QLabel*>(QStringLiteral("CommandGroupTitle"),
                                                                        Qt::FindDirectChildrenOnly);
        command->setAccessibleName(
            captions.value(caption) > 1 && title ? QStringLiteral("%1 %2").arg(title->text(), caption) : QString());
    }
}

void CommandBar::finishPages()
{
    // The stretch goes after the groups already added, so this is called once every group is on
    // its page; a group added later would sit to the right of the stretch.
    for (int i = 0; i < count(); ++i)
        static_cast<QBoxLayout*>(widget(i)->layout())->addStretch(1);
}
