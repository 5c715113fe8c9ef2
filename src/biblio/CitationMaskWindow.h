// The citation mask window CitationMaskWindow: three fields and four texts around them, with a live example.
#pragma once

#include "biblio/Citation.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Table;

class CitationMaskWindow : public QDialog {
    Q_OBJECT

public:
    // FormCreate: lists the table's fields, loads the mask from the settings file, shows the example built from
    // the table's current record.
    explicit CitationMaskWindow(const Table& main, QWidget* owner = nullptr);
    // FormDestroy: stores the mask, however the window was closed.
    ~CitationMaskWindow() override;

    // The mask as the controls hold it.
    CitationMask mask() const;
    void showExample();

    QLineEdit* prefixEdit;
    QLineEdit* firstSeparatorEdit;
    QLineEdit* secondSeparatorEdit;
    QLineEdit* suffixEdit;
    QComboBox* firstFieldBox;
    QComboBox* secondFieldBox;
    QComboBox* thirdFieldBox;
    QCheckBox* firstNamesBox;
    QLabel* exampleLabel; // the example
    QPushButton* okButton;

protected:
    // Laid out now: the Tab order follows the controls as they are shown.
    void showEvent(QShowEvent* event) override;

private:
    std::array<QLineEdit*, 4> edits() const
    {
        return {prefixEdit, firstSeparatorEdit, secondSeparatorEdit, suffixEdit};
    }
    std::array<QComboBox*, 3> boxes() const { return {firstFieldBox, secondFieldBox, thirdFieldBox}; }

    const Table& main_;
};
