// A date picker bound to a date field that can also show and store "no date".
#pragma once

#include "dbctrls/FieldDataLink.h"

#include <QDateEdit>

class TDBDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TDBDateEdit(QWidget* parent = nullptr);
    FieldDataLink& link() { return link_; }
    void setDataSource(DataSource* source) { link_.setDataSource(source); }
    void setDataField(const QString& name) { link_.setDataField(name); }
    // Read-only shows the date without the calendar button and refuses changes.
    void setReadOnlyDate(bool readOnly);
    bool isNull() const { return date() == minimumDate(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showValue();
    void storeChosen(const QDate& date);

    FieldDataLink link_;
    bool showing_ = false;
};
