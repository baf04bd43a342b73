/*
 * Drives the create-table dialog until a design is created or cancelled. Both Execute overloads
 * fill a request with the creator, the dictionary, the schema and the normalized table name. One
 * adds a mapped definition, the other a column list from BuildColumnList, and each hands the
 * request to ShowUntilCreated. Each round designs into a fresh TTableInfo, creates it through
 * CreateTable and reports the outcome; on failure it feeds the failed design back as the next
 * request. Definition keeps the last design alive because the creator refers to it.
 */
#include "ddl/UCreateTableCommand.h"

#include "ddl/UTableCreateHelper.h"
#include "ddl/UTableCreator.h"
#include "log/ULog.h"
#include "util/Exception.h"

#include <QSet>

#include <utility>

namespace {

// name, or name + "_2", "_3" … when taken (compared without case, as databases compare column
// names).
QString FreeName(const QString &name, const QSet<QString> &taken)
{
    QString candidate = name;
    // The check is in lower case. With "id" taken, "ID" becomes "ID_2"; with "id_2" taken as well,
    // it becomes "ID_3".
    for (int n = 2; taken.contains(candidate.toLower()); ++n)
        candidate = name + QLatin1Char('_') + QString::number(n);
    return candidate;
}

} // namespace

TCreateTableCommand::TCreateTableCommand(TCreateTableDialog dialog) : Dialog(std::move(dialog))
{
}

TCreateTableCommand::~TCreateTableCommand() = default;

bool TCreateTableCommand::Execute(TTableCreator &creator, const TDBDictionary *dictionary, const TTableInfo &info)
{
    TCreateTableDialogRequest request;
    request.Creator = &creator;
    request.Dictionary = dictionary;
    request.Schema = info.Schema;
    request.TableName = creator.NormalizeTableName(info.TableName);
    request.TableInfo = &info;
    return ShowUntilCreated(request);
}

bool TCreateTableCommand::Execute(TTableCreator &creator, const TDBDictionary *dictionary, const QString &schema,
                                  const TTableCreateHelper &helper)
{
    TCreateTableDialogRequest request;
    request.Creator = &creator;
    request.Dictionary = dictionary;
    request.Schema = schema;
    request.TableName = creator.NormalizeTableName(helper.TableName);
    request.Columns = BuildColumnList(helper, creator);
    return ShowUntilCreated(request);
}

bool TCreateTableCommand::ShowUntilCreated(TCreateTableDialogRequest &request)
{
    // Cleared first, so a cancelled run leaves no name from an earlier Execute.
    CreatedTableName.clear();
    for (;;) {
        auto definition = std::make_unique<TTableInfo>();
        // Cancel ends the loop with false; Definition still holds the last failed design, if there
        // was one.
        if (!Dialog.Design(request, *definition))
            return false;
        const TCreateTableOutcome outcome = CreateTable(*request.Creator, *definition);
        // Moved in after CreateTable so the design the creator points to stays alive; the previous
        // design is released here.
        Definition = std::move(definition);
        if (Dialog.ShowOutcome)
            Dialog.ShowOutcome(outcome);
        if (outcome.Created) {
            CreatedTableName = Definition->TableName;
            return true;
        }
        // The failed design becomes the next starting point, so the dialog shows it as the user
        // left it.
        request.TableInfo = Definition.get();
        request.Schema = Definition->Schema;
        request.TableName = Definition->TableName;
    }
}

TCreateTableOutcome TCreateTableCommand::CreateTable(TTableCreator &creator, TTableInfo &definition)
{
    TCreateTableOutcome outcome;
    creator.SetTableInfo(&definition);
    try {
        // CreateTable may also return false without throwing; then no indexes are made and Error
        // stays empty.
        outcome.Created = creator.CreateTable();
        if (outcome.Created)
            creator.CreateIndexes();
    } catch (const Exception &e) {
        outcome.Error = e.message();
        TLog::Global()->Error(QStringLiteral("TCreateTableCommand.CreateTable: ") + outcome.Error);
    }
    outcome.Message = outcome.Created ? QStringLiteral("Table created.") : QStringLiteral("Table create failed.");
    // The statements are read whether or not creation succeeded.
    outcome.Sql = creator.GetFullSql();
    return outcome;
}

StringList TCreateTableCommand::BuildColumnList(const TTableCreateHelper &helper, const TTableCreator &creator)
{
    StringList source;
    if (!helper.ColumnTypes.isEmpty()) {
        // Typed columns take precedence; names alone get the creator's default type.
        source = helper.ColumnTypes;
    } else {
        for (const QString &name : helper.ColumnNames)
            source.addPair(name, creator.GetDefaultTypeText());
    }
    StringList columns;
    QSet<QString> taken;
    for (int i = 0; i < source.count(); ++i) {
        const QString given = source.name(i).trimmed();
        // Positions count from 1 over all rows, so a blank third row becomes "Field_3", which is
        // then made free of taken names like any other name.
        const QString name = FreeName(given.isEmpty() ? QStringLiteral("Field_") + QString::number(i + 1) : given, taken);
        taken.insert(name.toLower());
        // The type follows its row unchanged; only the name is made unique.
        columns.addPair(name, source.valueFromIndex(i));
    }
    return columns;
}
