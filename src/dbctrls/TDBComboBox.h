// An editable combo box bound to a text field: its entries are suggestions, any text may be typed.
#pragma once

#include "dbctrls/FieldDataLink.h"

#include <QComboBox>

class TDBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget* parent = nullptr);
    FieldDataLink& link() { return link_; }
    void setDataSource(DataSource* source) { link_.setDataSource(source); }
    void setDataField(const QString& name) { link_.setDataField(name); }
    QString dataField() const { return link_.dataField(); }

private:
    void showValue();
    void storeTyped(const QString& text);

    FieldDataLink link_;
    bool showing_ = false;
};
