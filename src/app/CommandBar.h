// The command bar that stands in for the ribbon: tabbed pages of labelled groups of large and small buttons.
#pragma once

#include <QString>
#include <QTabWidget>
#include <initializer_list>

class QAction;
class QBoxLayout;
class QComboBox;
class QFrame;

// One button of a group: large buttons show a big icon over the caption, small ones stack three high.
struct CommandButton {
    QAction* action;
    bool large;
};

class CommandBar : public QTabWidget {
    Q_OBJECT
public:
    explicit CommandBar(QWidget* parent);

    // A page whose caption is text tag + 500.
    QWidget* addPage(int tag);
    // A group on a page, captioned by text tag + 500, or by the fixed caption when the tag is 0.
    QFrame* addGroup(QWidget* page, int tag, const QString& fixedCaption = {});
    void addButtons(QFrame* group, std::initializer_list<CommandButton> buttons);
    // Check items: a check box per toggle action, kept in step with it.
    void addCheckItems(QFrame* group, std::initializer_list<QAction*> toggles);
    void addWidget(QFrame* group, QWidget* widget);
    // Closes every page with a stretch so that the groups sit to the left.
    void finishPages();
    // Gives the page captions, and on each page its buttons, distinct access keys in the current language.
    void assignAccessKeys();

private:
    void nameCommandsApart();
    QBoxLayout* itemsOf(QFrame* group) const;
};
