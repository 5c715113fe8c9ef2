// A check box bound to a text field that stores one value when checked and another when not.
#pragma once

#include "dbctrls/FieldDataLink.h"

#include <QCheckBox>

class DbCheckBox : public QCheckBox, public DataAware {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget* parent = nullptr);
    void setValues(const QString& checked, const QString& unchecked);

private:
    void showValue();
    void storeClicked(bool checked);

    QString valueChecked_ = QStringLiteral("True");
    QString valueUnchecked_ = QStringLiteral("False");
};
