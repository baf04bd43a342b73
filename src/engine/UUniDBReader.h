// The database reader on the component layer.
#pragma once

#include "engine/UDBReader.h"

#include <QVector>

#include <memory>

namespace dbc {
class Connection;
class Field;
class Query;
class Script;
}
class TDBHelper;

/// Reads a table or a query forward only, in blocks of the fetch size, without buffering the
/// whole result. The statement runs as a script, so a query text may hold several statements;
/// the rows are those of the last select.
class TUniDBReader : public TDBReader
{
public:
    TUniDBReader();
    ~TUniDBReader() override;

    /// Binds the reader to a connection (not owned) and takes the dialect helper of its provider.
    virtual void SetConnection(dbc::Connection *Connection);
    dbc::Connection *GetConnection() const { return FConnection; }

    void Open() override;
    void Close() override;
    /// A table is read with the dialect's row limit, which stays in the statement; a query is
    /// read whole. Errors are swallowed: a preview shows what could be read.
    void OpenFirst(int Count) override;
    /// Raises "Query is nil", "Query is not active" or "Query is end" when row 1 is asked of a
    /// reader that cannot give it.
    void GotoIndex(int Index) override;
    bool HasNext() override;
    void Next() override;
    QString GetFieldName(int Index) override;
    QString GetValue(int Index) override;
    QString FilteredValue(int Index) override;
    /// Total := the result's record count, or the count statement's answer, or -1.
    virtual void CalcRecordCount();

private:
    void RenewQuery();
    void CollectFieldNames();
    void CountByQuery();
    QString ReadFieldValue(int Index, const dbc::Field &Field);
    /// Raises for text whose stored bytes do not decode.
    void RefuseUndecodedText(int Index, const dbc::Field &Field);

    dbc::Connection *FConnection = nullptr;
    std::unique_ptr<dbc::Query> FQuery;
    std::unique_ptr<dbc::Script> FScript;
    std::unique_ptr<TDBHelper> FHelper;
    QVector<QString> FTexts; ///< the last text read of each column
    QString FCountError; ///< why the last count failed
};
