// The data module: the reference table Main with its rules, the BibTeX name array and the value lists.
#pragma once

#include "store/DataSource.h"
#include "store/Table.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <map>
#include <memory>

constexpr int ValueListCount = 9;
// The field behind each value list id 0 to 8.
extern const std::array<int, ValueListCount> ValueListFields;

class TDataModule1 : public QObject {
    Q_OBJECT
public:
    explicit TDataModule1(QObject* parent = nullptr);

    Table Main;
    DataSource DataSourceMain;
    // Per field number the field's BibTeX name; its highest index minus 44 is the number of optional fields.
    QStringList BibFieldNames;
    // The distinct values of one field per list id; a list exists once it has been refreshed.
    std::map<int, QStringList> ValueLists;

    // Defines the 45 standard fields on a table, dropping its records.
    static void CreateMainSchema(Table& table);
    // Makes the primary index on the key the table's only index and its order.
    static void DefinePrimaryIndex(Table& table);
    // A new table owned by the data module with Main's indexes and, when asked, its fields.
    Table* CloneMainStructure(bool withFields);

    void init_alle_felder();
    int OptionalFieldCount() const { return int(BibFieldNames.size()) - StandardFieldCount; }
    int FeldTitel2FeldNr(const QString& title) const;
    void UpdateQuelle(int listId);

    // Bulk deletions ask once themselves; while suspended, deleting a record does not ask.
    void SuspendDeleteConfirmation(bool suspended) { deleteConfirmationSuspended_ = suspended; }

    void MainBeforePost(Table& table);
    bool MainBeforeDelete(Table& table);

private:
    bool deleteConfirmationSuspended_ = false;
};

// The one data module of the program, created first at start-up.
extern TDataModule1* DataModule1;
