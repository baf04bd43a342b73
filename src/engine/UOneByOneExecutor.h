// One prepared statement per row, committed in blocks.
#pragma once

#include "engine/UDBWriteExecutor.h"
#include "platform/dbc/FieldType.h"

#include <QList>
#include <memory>
#include <vector>

namespace dbc {
class Param;
}
class TDBHelper;
struct TPlainDecimal;

/// Runs the SQL creator's write statement (insert, update or upsert) once per row with typed
/// parameters. The statement is prepared once per run unless the destination has large-object
/// columns; rows are committed every `GetCommitCount` successful rows and at the end.
///
/// Value rules, first match wins: "null", "(null)" or the column's configured null text give
/// NULL; numbers and Booleans are parsed ("-", "--", "N/A" and empty are NULL); dates are
/// converted by the column's date format (the usual null dates give NULL); large objects and
/// text are bound as they are (binary text carries one Latin-1 character per byte).
class TOneByOneExecutor : public TDBWriteExecutor
{
public:
    TOneByOneExecutor();
    ~TOneByOneExecutor() override;

    /// Also takes the dialect helper of the query connection's provider.
    void SetQuery(dbc::Query *Query) override;
    void BeforeWork() override;
    void AfterWork() override;
    void SetValue(int Row, int Index, const QString &Text) override;
    void Write(int Row) override;
    void Abandon() override;
    int GetDurableRows() const override { return FDurableRows; }

private:
    // How a column's values are bound, by the column's type.
    enum class TValueKind { TextLob, Binary, Number, Boolean, Date, Text };
    static TValueKind ValueKindOf(dbc::FieldType Type);

    void BindValue(dbc::Param &Param, int Index, dbc::FieldType Type, const QString &Text);
    void BindNumber(dbc::Param &Param, int Index, dbc::FieldType Type, const QString &Text);
    /// Binds `Number`, the plain number text of the value `Text`.
    void BindNumberText(dbc::Param &Param, dbc::FieldType Type, const QString &Text, const QString &Number);
    /// Binds the plain decimal `Text`, whose parts are `Decimal`.
    void BindPlainDecimal(dbc::Param &Param, dbc::FieldType Type, const QString &Text,
                          const TPlainDecimal &Decimal);
    void BindBoolean(dbc::Param &Param, dbc::FieldType Type, const QString &Text);
    void BindDate(dbc::Param &Param, int Index, dbc::FieldType Type, const QString &Text);
    // Inline: most columns have no null text, and every value asks.
    bool IsConfiguredNull(int Index, const QString &Text) const
    {
        const QString &nullText = FNullTexts.at(Index);
        return !nullText.isEmpty() && nullText == Text.toUpper();
    }

    // The Access session commits each batch in the background: a batch is known to be durable
    // once the next commit, which first waits for that flush, has returned.
    void Committed(int Rows, bool Waited);

    int FCurrentRow = 0;
    // Rows handed to the last commit, and rows known to be on disk.
    int FCommittedRows = 0;
    int FDurableRows = 0;
    int FWrittenRows = 0;
    QString FDateTrace;
    QString FProviderName;
    bool FUnicode = false;
    bool FPreparedExplicitly = false;
    std::unique_ptr<TDBHelper> FHelper;
    std::vector<dbc::Param *> FParams;
    QList<dbc::FieldType> FFieldTypes;
    std::vector<TValueKind> FValueKinds;
    QStringList FNullTexts;
    // The date format of each column, looked up once per run rather than once per value.
    QStringList FDateFormats;
};
