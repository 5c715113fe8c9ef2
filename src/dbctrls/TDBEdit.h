// A single-line edit bound to a text field.
#pragma once

#include "dbctrls/FieldDataLink.h"

#include <QLineEdit>

class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);
    FieldDataLink& link() { return link_; }
    void setDataSource(DataSource* source) { link_.setDataSource(source); }
    void setDataField(const QString& name) { link_.setDataField(name); }
    QString dataField() const { return link_.dataField(); }

private:
    void showValue();
    void storeTyped(const QString& text);

    FieldDataLink link_;
};
