// The link between one bound control and one field of its data source's table.
#include "dbctrls/FieldDataLink.h"

FieldDataLink::FieldDataLink(QObject* parent)
    : QObject(parent)
{}

void FieldDataLink::setDataSource(DataSource* source)
{
    // Connections to the previous source are dropped, so it no longer triggers dataChanged.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::currentChanged, this, &FieldDataLink::announce);
        connect(source_, &DataSource::stateChanged, this, &FieldDataLink::announce);
        connect(source_, &DataSource::layoutChanged, this, &FieldDataLink::announce);
        connect(source_, &DataSource::tableChanged, this, &FieldDataLink::announce);
        connect(source_, &DataSource::fieldChanged, this, &FieldDataLink::onFieldChanged);
    }
    emit dataChanged();
}

void FieldDataLink::setDataField(const QString& name)
{
    fieldName_ = name;
    emit dataChanged();
}

Table* FieldDataLink::table() const
{
    return source_ ? source_->table() : nullptr;
}

int FieldDataLink::fieldIndex() const
{
    const Table* t = table();
    // The index is looked up by name on every call. A missing table or an empty name gives -1.
    return t && !fieldName_.isEmpty() ? t->fieldIndex(fieldName_) : -1;
}

const FieldDef* FieldDataLink::field() const
{
    const int index = fieldIndex();
    // The index came from the same table, so it lies within fields().
    return index >= 0 ? &table()->fields()[index] : nullptr;
}

QString FieldDataLink::value() const
{
    const int index = fieldIndex();
    return index >= 0 ? table()->text(index) : QString();
}

bool FieldDataLink::store(const QString& value)
{
    const int index = fieldIndex();
    if (index < 0)
        return false;
    Table* t = table();
    // While the value is set, storing_ silences the dataChanged that the table's own signals would
    // cause, so the control keeps what was typed.
    storing_ = true;
    t->setText(index, value);
    storing_ = false;
    // The result is whether the table is in edit state after setText.
    return t->isEditing();
}

void FieldDataLink::onFieldChanged(int field)
{
    // Changes to other fields are ignored; only this link's field makes the control refresh.
    if (field == fieldIndex())
        announce();
}

void FieldDataLink::announce()
{
    if (!storing_)
        emit dataChanged();
}
