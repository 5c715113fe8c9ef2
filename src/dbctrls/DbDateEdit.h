// A date picker bound to a date field that can also show and store "no date".
#pragma once

#include "dbctrls/FieldDataLink.h"

#include <QDateEdit>

class DbDateEdit : public QDateEdit, public DataAware {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget* parent = nullptr);
    // Read-only shows the date without the calendar button and refuses changes.
    void setReadOnlyDate(bool readOnly);
    bool isNull() const { return date() == minimumDate(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void showValue();
    void storeChosen(const QDate& date);

    bool showing_ = false;
};
