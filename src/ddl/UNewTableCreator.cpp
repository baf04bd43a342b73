/*
 * Opens the create-table dialog for one database side with no prefilled design and no schema. It
 * returns the created table's name, or an empty text when the user cancelled.
 */
#include "ddl/UNewTableCreator.h"

#include "db/UDBObjectFactory.h"
#include "db/UUniSqlExecutor.h"
#include "ddl/UTableCreateHelper.h"
#include "ddl/UTableCreator.h"

#include <utility>

TNewTableCreator::TNewTableCreator(TDBObjectFactory *side, TCreateTableDialog dialog)
    : Side(side), Command(std::move(dialog))
{
}

QString TNewTableCreator::Execute()
{
    const auto creator =
        TDBObjectFactory::CreateByRole<TTableCreator>(Side->GetDBTypeName(), QStringLiteral("TableCreator"));
    creator->SetSqlExecutor(Side->GetSqlExecutor());
    // An empty helper gives the dialog no table name and no columns to start from.
    const TTableCreateHelper empty;
    return Command.Execute(*creator, Side->GetDictionary(), QString(), empty) ? Command.GetCreatedTableName()
                                                                              : QString();
}
