/*
 * Builds, for one item, the reader and writer the row converter uses, from the item's options and
 * the two factories. Prepare runs the steps in order: the source reader, possibly wrapped in a
 * column adapter; the writer; a row-window wrapper; and then the writer's look at the source
 * structure and sample. FReader and FWriter point at the outermost wrapper and the writer in use,
 * while the unique_ptr members own what was built. DoAfterDataReaderOpen runs once the reader is
 * open.
 */
#include "engine/UConvertItem.h"

#include "db/UDBTableStruct.h"
#include "engine/UDBConvertObjectFactory.h"
#include "engine/UDBWriter.h"
#include "engine/UPartRowDataReader.h"
#include "engine/USqlWriter.h"
#include "engine/UUniDBReader.h"
#include "log/ULog.h"
#include "session/options/UConvertMiscOptions.h"
#include "session/options/UConvertRowsSelectOptions.h"
#include "session/options/UQuerySourceOptions.h"
#include "session/options/UTableDestOptions.h"
#include "session/options/UTableSourceOptions.h"
#include "util/Exception.h"

namespace {

// Each preparation stage is logged only at debug level.
void Step(const QString &Text)
{
    TLog::Global()->Debug(Text);
}

} // namespace

TConvertItem::TConvertItem() = default;
TConvertItem::~TConvertItem() = default;

void TConvertItem::SetConvertObjectFactories(TDBConvertObjectFactory *Source, TDBConvertObjectFactory *Dest)
{
    FSourceFactory = Source;
    FDestFactory = Dest;
}

bool TConvertItem::IsManyToOne() const
{
    return DestOptions != nullptr && DestOptions->SharedTarget;
}

bool TConvertItem::IsFirstItem() const
{
    // An item outside a many-into-one run counts as both its first and its last item.
    return !IsManyToOne() || DestOptions->IsFirstItem;
}

bool TConvertItem::IsLastItem() const
{
    return !IsManyToOne() || DestOptions->IsLastItem;
}

bool TConvertItem::CanConvert() const
{
    // Having no destination options counts as a destination that takes rows.
    return DestOptions == nullptr || DestOptions->WritesData();
}

int TConvertItem::GetMaxErrorCount() const
{
    // Without misc options the limit is 50 errors.
    return MiscOptions != nullptr ? MiscOptions->ErrorsToAllow : 50;
}

void TConvertItem::Prepare()
{
    Step(QStringLiteral("SourceOptions.PrepareConvert"));
    // A count of 0 is passed when there are no destination options.
    SourceOptions->PrepareColumnSelection(DestOptions != nullptr ? DestOptions->GetWrittenFieldCount() : 0);
    PrepareReader();
    // The object is reused, so later items of a many-into-one run keep the writer the first item
    // built. A writer is built anyway when none exists yet.
    if (IsFirstItem() || FWriter == nullptr) {
        Step(QStringLiteral("DestOptions.PrepareConvert"));
        PrepareWriter();
    }
    Step(QStringLiteral("ConfigDataReaderWithConvertRowsSelectOptions"));
    ApplyRowWindow();
    if (FWriter->NeedInitBySourceTableStruct()) {
        Step(QStringLiteral("FDataWriter.InitBySourceTableStruct"));
        FWriter->InitBySourceTableStruct(SourceOptions->GetTableStruct());
    }
    if (FWriter->NeedReadSourceSample()) {
        Step(QStringLiteral("FDataWriter.ReadSourceSample"));
        FWriter->ReadSourceSample(SourceOptions->GetPreviewRows());
    }
    Step(SourceOptions->GetDebugInfo());
    Step(DestOptions->GetDebugInfo());
    Step(FReader->GetDescription());
    Step(FWriter->GetDescription());
}

void TConvertItem::PrepareReader()
{
    if (FSourceFactory == nullptr)
        throw Exception(QStringLiteral("TConvertItem.Prepare: no source convert object factory."));
    // This replaces the previous item's reader, and FReader is set anew below, so that no wrapper
    // of the previous item is left in use.
    FDBReader = FSourceFactory->CreateReader();
    Step(QStringLiteral("SourceOptions.DataReader"));
    if (auto *table = dynamic_cast<TTableSourceOptions *>(SourceOptions)) {
        // The select statement already lists the selected columns, in selection order.
        FDBReader->SourceKind = QStringLiteral("Table");
        FDBReader->Sql = table->GetSelectSql();
        FDBReader->SchemaName = table->GetSchema();
        FDBReader->TableName = table->GetTable();
        FReader = FDBReader.get();
        return;
    }
    auto *query = dynamic_cast<TQuerySourceOptions *>(SourceOptions);
    if (query == nullptr)
        throw Exception(QStringLiteral("TConvertItem.Prepare: unknown source options."));
    FDBReader->SourceKind = QStringLiteral("Query");
    FDBReader->Sql = query->GetReaderSql();
    FReader = FDBReader.get();
    // The adapter is used only for a true subset of the columns; it gets the selected column
    // indexes as texts, for example "0","2".
    if (!query->GetSelectedColumns().isEmpty() && !query->IsAllColumnsSelected()) {
        QStringList indexes;
        for (int index : query->GetSelectedColumns())
            indexes.append(QString::number(index));
        FReader = FColumnAdapter.GetReader(FDBReader.get(), indexes);
    }
}

void TConvertItem::PrepareWriter()
{
    auto *dest = dynamic_cast<TTableDestOptions *>(DestOptions);
    if (dest == nullptr)
        throw Exception(QStringLiteral("TConvertItem.Prepare: unknown destination options."));
    dest->CheckUpdateKey();
    Step(QStringLiteral("DestOptions.DataWriter"));
    // A non-blank SQL file name takes precedence: rows go to a file of statements and the
    // destination factory is not used.
    if (!dest->GetSaveToSqlFile().trimmed().isEmpty()) {
        auto writer = std::make_unique<TSqlWriter>();
        writer->SetTableStruct(dest->GetTableStruct());
        writer->SetEncodingName(dest->GetSqlToSqlEncoding());
        writer->SetFileName(dest->GetSaveToSqlFile().trimmed());
        FOwnedWriter = std::move(writer);
        SetWriter(FOwnedWriter.get());
        return;
    }
    if (FDestFactory == nullptr)
        throw Exception(QStringLiteral("TConvertItem.Prepare: no destination convert object factory."));
    auto writer = FDestFactory->CreateWriter();
    // Only database writers take the destination table structure.
    if (auto *dbWriter = dynamic_cast<TDBWriter *>(writer.get()))
        dbWriter->SetTableStruct(dest->GetTableStruct());
    FOwnedWriter = std::move(writer);
    SetWriter(FOwnedWriter.get());
}

void TConvertItem::ApplyRowWindow()
{
    // This drops the previous item's window before the reader built for this item is wrapped.
    FRowReader.reset();
    if (RowsSelectOptions == nullptr || RowsSelectOptions->LoadRowsType.toLower() != QLatin1String("part"))
        return;
    // The reader is not open yet: the window check needs the count now.
    FDBReader->CalcRecordCount();
    const int total = FReader->GetTotalRows();
    const int skip = RowsSelectOptions->SkipRows;
    // A total of 0 skips the check. With 100 rows, skipping 100 raises an error, while skipping 99
    // passes.
    if (0 < total && total <= skip)
        throw Exception(QStringLiteral("Error: Skip rows (") + QString::number(skip)
                        + QStringLiteral(") >= Total rows (") + QString::number(total) + QStringLiteral(")"));
    // The wrapper is given SkipRows + 1 (11 for SkipRows 10) and LoadRows, and from then on it
    // becomes the reader in use.
    FRowReader = std::make_unique<TPartRowDataReader>(FReader, skip + 1, RowsSelectOptions->LoadRows);
    FReader = FRowReader.get();
}

void TConvertItem::DoAfterDataReaderOpen()
{
    // The binding happens only now, because the bad file's header takes its names and count from
    // the open reader.
    FBadFileCreator.SetReader(FReader);
    const int readColumns = FReader->GetFieldCount();
    const int writeColumns = FWriter->GetFieldCount();
    // A reader with fewer columns than the writer is accepted; only extra read columns are an
    // error.
    if (readColumns > writeColumns) {
        const int selected = SourceOptions != nullptr ? SourceOptions->GetSelectedColumns().count() : readColumns;
        const int origin = SourceOptions != nullptr ? SourceOptions->GetColumnNames().count() : readColumns;
        throw Exception(QString::asprintf("ReadColumnCount: %d > WriteColumnCount: %d, SourceOptions.SelectedColumnCount: %d, "
                                          "SourceOptions.OriginColumnCount: %d. ",
                                          readColumns, writeColumns, selected, origin));
    }
}
