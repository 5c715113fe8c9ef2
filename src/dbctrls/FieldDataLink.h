// The link between one bound control and one field of its data source's table.
#pragma once

#include "store/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QString>

class FieldDataLink : public QObject {
    Q_OBJECT
public:
    explicit FieldDataLink(QObject* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    // The field is kept by name: the table's structure may be rebuilt while the control lives.
    void setDataField(const QString& name);
    QString dataField() const { return fieldName_; }

    Table* table() const;
    int fieldIndex() const; // -1 when unbound
    const FieldDef* field() const;
    QString value() const;
    // Puts the table into edit state and stores the value; false when there is no record to hold it.
    bool store(const QString& value);

signals:
    // The control must show value() again: the record, the state, the structure or this field changed.
    void dataChanged();

private:
    void onFieldChanged(int field);
    void announce();

    QPointer<DataSource> source_;
    QString fieldName_;
    bool storing_ = false; // the edit state begins with the old value: the control keeps what was typed
};

// What every bound control offers: its link, and the data source and field it shows.
class DataAware {
public:
    FieldDataLink& link() { return link_; }
    void setDataSource(DataSource* source) { link_.setDataSource(source); }
    void setDataField(const QString& name) { link_.setDataField(name); }
    QString dataField() const { return link_.dataField(); }

protected:
    FieldDataLink link_;
};
