// A single-line edit bound to a text field.
#pragma once

#include "dbctrls/FieldDataLink.h"

#include <QLineEdit>

class TDBEdit : public QLineEdit, public DataAware {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);

private:
    void showValue();
    void storeTyped(const QString& text);
};
