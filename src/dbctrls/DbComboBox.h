// An editable combo box bound to a text field: its entries are suggestions, any text may be typed.
#pragma once

#include "dbctrls/FieldDataLink.h"

#include <QComboBox>

class DbComboBox : public QComboBox, public DataAware {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);

private:
    void showValue();
    void storeTyped(const QString& text);

    bool showing_ = false;
};
