// The data module: the reference table table with its rules, the BibTeX name array and the value lists.
#pragma once

#include "store/DataSource.h"
#include "store/Table.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>

constexpr int ValueListCount = 9;
// The field behind each value list id 0 to 8.
extern const std::array<int, ValueListCount> ValueListFields;

class DataModule : public QObject {
    Q_OBJECT
public:
    explicit DataModule(QObject* parent = nullptr);

    Table table;
    DataSource source;
    // Per field number the field's BibTeX name; its highest index minus 44 is the number of optional fields.
    QStringList bibFieldNames;
    // The distinct values of one field per list id; a list exists once it has been refreshed.
    std::map<int, QStringList> valueLists;

    // Defines the 45 standard fields on a table, dropping its records.
    static void createSchema(Table& table);
    // Makes the primary index on the key the table's only index and its order.
    static void definePrimaryIndex(Table& table);
    // A new table owned by the data module with table's indexes and, when asked, its fields.
    Table* cloneStructure(bool withFields);

    void refreshBibFieldNames();
    int optionalFieldCount() const { return int(bibFieldNames.size()) - StandardFieldCount; }
    int fieldOfTitle(const QString& title) const;
    void refreshValueList(int listId);

    // Bulk deletions ask once themselves; while suspended, deleting a record does not ask.
    void suspendDeleteConfirmation(bool suspended) { deleteConfirmationSuspended_ = suspended; }
    // How the user is asked whether a record may be deleted, true for yes; the program's window installs it.
    // Without one, nobody is there to ask and a record is deleted.
    void setDeleteQuestion(std::function<bool()> question) { deleteQuestion_ = std::move(question); }

    void stampChangeDate(Table& table);
    bool confirmDelete(Table& table);

private:
    bool deleteConfirmationSuspended_ = false;
    std::function<bool()> deleteQuestion_;
};

// The one data module of the program, created first at start-up.
extern DataModule* TheDataModule;
