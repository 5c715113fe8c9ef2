// A multi-line text box bound to a text field.
#pragma once

#include "dbctrls/FieldDataLink.h"

#include <QPlainTextEdit>

class TDBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);
    FieldDataLink& link() { return link_; }
    void setDataSource(DataSource* source) { link_.setDataSource(source); }
    void setDataField(const QString& name) { link_.setDataField(name); }
    QString dataField() const { return link_.dataField(); }

private:
    void showValue();
    void storeTyped();

    FieldDataLink link_;
    bool showing_ = false; // textChanged also fires for the value shown from the table
};
