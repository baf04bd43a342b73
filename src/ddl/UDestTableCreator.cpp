/*
 * Opens the create-table dialog for the destination side through a table creator chosen by the
 * destination's kind. A table source is turned into a mapped table definition by TTableInfoMapper,
 * and any other item into column types built from its field type names. The result is the created
 * table's name, or an empty text when nothing was created.
 */
#include "ddl/UDestTableCreator.h"

#include "db/UDBObjectFactory.h"
#include "db/UTableStruct.h"
#include "db/UUniSqlExecutor.h"
#include "ddl/UTableCreateHelper.h"
#include "ddl/UTableCreator.h"
#include "ddl/UTableInfoMapper.h"
#include "session/options/UTableSourceOptions.h"

#include <utility>

TDestTableCreator::TDestTableCreator(const TDBDictionary *sourceDictionary, TDBObjectFactory *dest,
                                     TCreateTableDialog dialog)
    : SourceDictionary(sourceDictionary), Dest(dest), Command(std::move(dialog))
{
}

QString TDestTableCreator::Create()
{
    const QString destKind = Dest->GetDBTypeName();
    // The creator is looked up by role for the destination's type name and must get the
    // destination's executor before Command uses it.
    const auto creator = TDBObjectFactory::CreateByRole<TTableCreator>(destKind, QStringLiteral("TableCreator"));
    creator->SetSqlExecutor(Dest->GetSqlExecutor());

    bool created = false;
    if (auto *table = dynamic_cast<TTableSourceOptions *>(SourceOptions)) {
        TTableInfoMapper mapper(SourceDictionary);
        const auto info = mapper.Map(table->GetDBType(), table->GetSchema(), table->GetTable(), Schema, destKind,
                                     table->GetTable());
        created = Command.Execute(*creator, Dest->GetDictionary(), *info);
    } else {
        TTableCreateHelper helper;
        // Without a source item, the dialog opens with an empty helper: no table name and no
        // columns.
        if (SourceOptions != nullptr) {
            helper.TableName = SourceOptions->GetItemName();
            if (SourceOptions->GetTableStruct() != nullptr)
                helper.BuildColumnTypes(SourceOptions->GetTableStruct()->GetFieldTypeNames(), destKind);
        }
        created = Command.Execute(*creator, Dest->GetDictionary(), Schema, helper);
    }
    return created ? Command.GetCreatedTableName() : QString();
}
