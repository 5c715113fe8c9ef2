// The citation mask window TForm_zitiermaske: three fields and four texts around them, with a live example.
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

class TForm_zitiermaske : public QDialog {
    Q_OBJECT

public:
    // FormCreate: lists the table's fields, loads the mask from the settings file, shows the example built from
    // the table's current record.
    explicit TForm_zitiermaske(const Table& main, QWidget* owner = nullptr);
    // FormDestroy: stores the mask, however the window was closed.
    ~TForm_zitiermaske() override;

    // The mask as the controls hold it.
    CitationMask mask() const;
    void Beispieltext();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QCheckBox* CheckBox1;
    QLabel* Label2; // the example
    QPushButton* BtOK;

private:
    std::array<QLineEdit*, 4> edits() const { return {Edit1, Edit2, Edit3, Edit4}; }
    std::array<QComboBox*, 3> boxes() const { return {ComboBox1, ComboBox2, ComboBox3}; }

    const Table& main_;
};
