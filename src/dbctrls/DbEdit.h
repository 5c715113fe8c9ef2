// A single-line edit bound to a text field.
#pragma once

#include "dbctrls/FieldDataLink.h"

#include <QLineEdit>

class DbEdit : public QLineEdit, public DataAware {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);

private:
    void showValue();
    void storeTyped(const QString& text);
};
