#include "engine/UUniDBReader.h"

#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "ddl/UFieldTypeUtil.h"
#include "engine/ULogText.h"
#include "log/ULog.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/Query.h"
#include "platform/dbc/Script.h"
#include "util/Exception.h"

#include <utility>

namespace {

// Every new query starts with these settings: the count comes from the component, and the
// result is never read whole.
void ConfigureQuery(dbc::Query &Query, int FetchRows)
{
    Query.setFetchRows(FetchRows);
    Query.setQueryRecordCount(true);
    Query.specificOptions().setValue(QStringLiteral("FetchAll"), QStringLiteral("False"));
}

} // namespace

TUniDBReader::TUniDBReader()
    : FQuery(std::make_unique<dbc::Query>())
    , FScript(std::make_unique<dbc::Script>())
{
    ConfigureQuery(*FQuery, FFetchRows);
    FScript->setDataSet(FQuery.get());
    FScript->setOnError([](const QString &statement, const QString &message, dbc::Script::ErrorAction &) {
        TLog::Global()->Debug(QStringLiteral("Script Error: ") + statement + QStringLiteral("\r\n") + message);
        TLog::CmdLine()->Error(QStringLiteral("Run sql error: ") + statement + QStringLiteral("\r\n") + message);
    });
}

TUniDBReader::~TUniDBReader() = default;

void TUniDBReader::SetConnection(dbc::Connection *Connection)
{
    FConnection = Connection;
    FQuery->setConnection(Connection);
    FScript->setConnection(Connection);
    FHelper = Connection != nullptr ? TDBObjectFactory::CreateDBHelper(Connection->providerName()) : nullptr;
}

void TUniDBReader::RenewQuery()
{
    // A fresh query per open: nothing of an earlier result (statement, buffer, count) survives.
    auto fresh = std::make_unique<dbc::Query>(FConnection);
    ConfigureQuery(*fresh, FFetchRows);
    FQuery = std::move(fresh);
    FScript->setDataSet(FQuery.get());
}

void TUniDBReader::Open()
{
    TLog::Global()->Debug(QStringLiteral("TUniDBReader.Open"));
    TLog::Global()->Debug(Sql);
    FQuery->close();
    RenewQuery();
    FScript->setSql(Sql);
    FScript->execute();
    if (FFieldNames.isEmpty())
        CollectFieldNames();
    CalcRecordCount();
    // Without a count the run would look like one of an empty source; a source that cannot be
    // counted cannot be read either.
    if (FTotalRows < 0)
        throw Exception(QStringLiteral("Can not count the rows of the source: ") + FCountError);
    FRowIndex = 1;
}

void TUniDBReader::OpenFirst(int Count)
{
    if (SourceKind.compare(QStringLiteral("Query"), Qt::CaseInsensitive) == 0) {
        Open();
        return;
    }
    if (FHelper)
        Sql = FHelper->LimitSql(Sql, Count);
    TLog::Global()->Debug(QStringLiteral("TUniDBReader.OpenFirst"));
    TLog::Global()->Debug(Sql);
    FQuery->close();
    FQuery->setSql(Sql);
    try {
        FQuery->execute();
    } catch (const Exception &error) {
        if (error.message().trimmed() == QStringLiteral("Invalid expression")) {
            try {
                FQuery->execute();
            } catch (const Exception &) {
            }
        }
    }
    if (FFieldNames.isEmpty() && FQuery->active())
        CollectFieldNames();
    CalcRecordCount();
}

void TUniDBReader::CollectFieldNames()
{
    FFieldNames = FQuery->fieldNames();
}

void TUniDBReader::CalcRecordCount()
{
    // Only an open query knows its count; the row window asks before the reader is opened.
    if (FHelper && FQuery->active() && FHelper->CanCountRecords(FConnection, Sql)) {
        try {
            FTotalRows = FQuery->recordCount();
            return;
        } catch (const Exception &) {
        }
    }
    CountByQuery();
}

void TUniDBReader::CountByQuery()
{
    const QString countSql = QStringLiteral("select count(1) from (") + Sql + QStringLiteral(") a");
    dbc::Query counter(FConnection);
    try {
        counter.setSql(countSql);
        counter.execute();
        FTotalRows = counter.field(0).asString().toInt();
        FCountError.clear();
    } catch (const Exception &error) {
        TLog::Global()->Debug(QStringLiteral("count query error: ") + countSql + QStringLiteral("\r\n") + error.message());
        FCountError = error.message();
        FTotalRows = -1;
    }
    counter.close();
}

void TUniDBReader::GotoIndex(int Index)
{
    TLog::Global()->Debug(QStringLiteral("TUniDBReader.GotoIndex, param index: ") + QString::number(Index)
                          + QStringLiteral(", self index: ") + QString::number(FRowIndex)
                          + QStringLiteral(", RecNo: ") + QString::number(FQuery ? FQuery->recNo() : 0));
    if (Index == 1 && Index != FRowIndex) {
        if (!FQuery)
            throw Exception(QStringLiteral("Query is nil"));
        if (!FQuery->active())
            throw Exception(QStringLiteral("Query is not active"));
        if (FQuery->eof())
            throw Exception(QStringLiteral("Query is end"));
    }
    while (FRowIndex < Index)
        Next();
}

bool TUniDBReader::HasNext()
{
    return FQuery->active() && !FQuery->eof();
}

void TUniDBReader::Next()
{
    ++FRowIndex;
    FQuery->next();
}

QString TUniDBReader::GetFieldName(int Index)
{
    return FQuery->field(Index).name();
}

QString TUniDBReader::GetValue(int Index)
{
    return ReadFieldValue(Index, FQuery->field(Index));
}

QString TUniDBReader::FilteredValue(int Index)
{
    dbc::Field &field = FQuery->field(Index);
    // Values travel as text, where a missing value and an empty one look alike: a NULL goes to
    // the writer as the null marker both write executors know, so that an empty text column
    // stays NULL instead of turning into a zero-length text.
    if (field.isNull())
        return QStringLiteral("null");
    RefuseUndecodedText(Index, field);
    // Large objects are handed over as their content: this program has no option that unloads
    // them into files.
    return ReadFieldValue(Index, field);
}

void TUniDBReader::RefuseUndecodedText(int Index, const dbc::Field &Field)
{
    const dbc::UndecodedText *undecoded = Field.undecodedText();
    if (undecoded == nullptr)
        return;
    // No destination can hold these bytes as text, and a decoded form would not be the value:
    // the row is refused, and the log names the bytes as they are stored.
    constexpr int Shown = 48;
    const QByteArray &bytes = undecoded->bytes;
    throw Exception(QStringLiteral("Column ") + QString::number(Index) + QStringLiteral(" [") + EscapeLogValue(Field.name())
                    + QStringLiteral("] holds text that is not valid UTF-8 (bytes: ")
                    + QString::fromLatin1(bytes.left(Shown).toHex(' '))
                    + (bytes.size() > Shown ? QStringLiteral(" ... ") + QString::number(bytes.size()) + QStringLiteral(" bytes in all")
                                            : QString())
                    + QStringLiteral("); the row is not converted, as its text cannot be kept exactly."));
}

QString TUniDBReader::ReadFieldValue(int Index, const dbc::Field &Field)
{
    if (FTexts.size() <= Index)
        FTexts.resize(Index + 1);
    // Each column keeps its text from row to row: once the writer lets go of it, the next row's
    // value is written into the same storage.
    QString &text = FTexts[Index];
    const dbc::FieldType type = Field.dataType();
    if (type == dbc::ftBytes || type == dbc::ftVarBytes)
        text = QString::fromLatin1(Field.asBytes().toHex().toUpper());
    else if (IsDateTimeType(type))
        text = FieldToText(Field);
    else
        Field.writeText(text);
    // A large value is handed over instead of kept: once the writer has bound it, nothing holds
    // the text while the row is written, and a large object is not held twice more than it must.
    // Only small texts gain from storage kept for the next row.
    constexpr qsizetype KeptTextSize = 64 * 1024;
    if (text.size() > KeptTextSize)
        return std::exchange(text, QString());
    return text;
}

void TUniDBReader::Close()
{
    FFieldNames.clear();
    FTexts.clear();
    if (FQuery)
        FQuery->close();
    FTotalRows = 0;
}
