// A multi-line text box bound to a text field.
#pragma once

#include "dbctrls/FieldDataLink.h"

#include <QPlainTextEdit>

class DbMemo : public QPlainTextEdit, public DataAware {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);

private:
    void showValue();
    void storeTyped();

    bool showing_ = false; // textChanged also fires for the value shown from the table
};
