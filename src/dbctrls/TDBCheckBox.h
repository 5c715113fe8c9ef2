// A check box bound to a text field that stores one value when checked and another when not.
#pragma once

#include "dbctrls/FieldDataLink.h"

#include <QCheckBox>

class TDBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    FieldDataLink& link() { return link_; }
    void setDataSource(DataSource* source) { link_.setDataSource(source); }
    void setDataField(const QString& name) { link_.setDataField(name); }
    void setValues(const QString& checked, const QString& unchecked);

private:
    void showValue();
    void storeClicked(bool checked);

    FieldDataLink link_;
    QString valueChecked_ = QStringLiteral("True");
    QString valueUnchecked_ = QStringLiteral("False");
};
