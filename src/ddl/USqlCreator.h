// The data-changing statements of one destination table and the SQL literals of its values.
#pragma once

#include "parse/UNumberFormatParser.h"
#include "platform/dbc/FieldType.h"
#include "util/StringList.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <memory>
#include <vector>

class TDBHelper;
class TTableStruct;

/// Writes insert, update, upsert, truncate and delete statements for one destination table, with
/// one named parameter per column, and renders a single value of a column as an SQL literal so
/// that a statement can be completed as plain text.
///
/// The creator reads everything from the destination's table structure (columns, field types,
/// database type texts, date formats, null markers, import mode, key column) and the quoting
/// rules from the dialect helper of the structure's database kind. `Prepare` re-derives the
/// parameters and column classes from the structure, so changes between items take effect.
class TSqlCreator
{
public:
    TSqlCreator();
    ~TSqlCreator();
    TSqlCreator(const TSqlCreator &) = delete;
    TSqlCreator &operator=(const TSqlCreator &) = delete;

    /// Binds the creator to a structure (not owned) and creates the dialect helper of its kind.
    void SetTableStruct(TTableStruct *TableStruct);
    /// Numbers given by field type when the structure knows no field types: the names whose type
    /// is a number type (`IsNumberType`) are used as the number columns.
    void SetNumberFieldTypes(const QMap<QString, dbc::FieldType> &Types);

    /// Rebuilds parameter names, column classes, number formats and parameter texts from the
    /// structure, and empties the date parser's caches.
    void Prepare();

    /// The statement of the structure's import mode ("update", "upsert", anything else inserts),
    /// after `Prepare`.
    QString GetWriteSql();
    /// "insert into T (c1,…,cn) " CR LF "  values (p1,…,pn) " with the parameter texts.
    QString GetInsertSql() const;
    /// The insert statement with ":" + the column name itself as each parameter, after `Prepare`.
    QString GetInsertSqlWithFieldNames();
    /// "update T set c1=p1,… " CR LF "where ck=pk " for the key column. Raises an `Exception`
    /// when the key column is not among the columns: without a where part every row of the
    /// table would be overwritten.
    QString GetUpdateSql() const;
    /// The dialect helper's upsert statement over the columns and parameter texts.
    QString GetUpsertSql() const;
    QString GetTruncateSql() const;
    QString GetDeleteSql() const;

    /// Where a statement with substituted values goes.
    enum class TLiteralTarget {
        /// A script file: a value stays on one line and "'&" loses its quote (scripts read "&"
        /// as a macro marker).
        Script,
        /// A statement run as it is: the value is kept exactly.
        Direct,
    };

    /// `Sql` with the parameter of column `ColumnIndex` replaced by `Value` as an SQL literal.
    /// Only whole parameter tokens outside quoted text are replaced, so a longer parameter name
    /// and the text of values substituted earlier stay untouched. Raises an `Exception` when a
    /// number or Boolean column's value is not a number.
    QString SubstituteValue(const QString &Sql, int ColumnIndex, const QString &Value,
                            TLiteralTarget Target = TLiteralTarget::Script);

    bool HasLobFields() const { return !FLobFields.isEmpty(); }
    /// True when a column is a binary large object.
    bool HasBinaryLob() const { return FHasBinaryLob; }
    /// The structure's field type of a column; ftUnknown when it has none.
    dbc::FieldType GetFieldType(int ColumnIndex) const;
    QString GetParamName(int ColumnIndex) const { return FParamNames.at(ColumnIndex); }
    /// Empties the structure's date formats.
    void ClearDateFormats();

    /// `Text` as a plain number text for `Style` ("SQL" for literals, "DB" for parameters), under
    /// the number format detected from the first value of the column.
    QString ParseNumber(int ColumnIndex, const QString &Text, const QString &Style);
    /// The number format of the column: `nfUndefined` until `ParseNumber` has seen a value of it.
    TNumberFormat GetNumberFormat(int ColumnIndex) const { return FNumberFormats.at(ColumnIndex); }
    /// The date and time of `Text` under the column's date format, which is detected from this
    /// text and kept in the structure when the column has none yet.
    QDateTime ParseDate(int ColumnIndex, const QString &Text);

private:
    void BuildParamNames();
    void ClassifyColumns();
    void BuildParamTexts();
    QString ParamTextOf(int ColumnIndex) const;

    QString QualifiedTable() const;
    QString InsertSql(const QStringList &Params) const;
    QString ColumnName(int ColumnIndex) const;

    QString DateLiteral(int ColumnIndex, const QString &Value, QString &Token);
    QString BooleanLiteral(const QString &Value) const;
    QString NumberLiteral(int ColumnIndex, const QString &Value);

    StringList FParamNames;
    StringList FDateFields;
    StringList FNumberFields;
    StringList FLobFields;
    StringList FParamTexts;
    TNumberFormatParser FNumberParser;
    std::vector<TNumberFormat> FNumberFormats;
    StringList FExplicitNumberFields;
    TTableStruct *FTableStruct = nullptr;
    std::unique_ptr<TDBHelper> FHelper;
    bool FHasBinaryLob = false;
};
