// Fitting the column types of a table the program creates to the values its source holds.
#pragma once

#include <QString>
#include <QStringList>

namespace dbc {
class Connection;
}
class TTableInfo;

// SQLite keeps any value in any column, so a destination table typed by the declarations alone
// refuses rows the source holds: longer texts than declared, 64-bit integers in an INTEGER
// column, text in a numeric one. The widener asks the source one aggregate query per table (the
// storage classes, the integer range and the longest text of every column) and widens each
// Access type that would refuse a value to the narrowest type that holds them all. Every
// widening is logged once per column: "name: TEXT(10) widened to TEXT(28): the source holds
// longer values".
//
// It also completes what SQLite's table description leaves out: generated columns, which
// "PRAGMA table_info" hides while "SELECT *" reads them, so that a created table has every
// column the rows are read with.
class TTypeWidener
{
public:
    // source is the SQLite connection the rows are read from (not owned).
    explicit TTypeWidener(dbc::Connection *source);

    // Adds the generated columns of sourceTable that info (read from the dictionary) lacks, at
    // their places and with their declared types; each is logged as copied as an ordinary column.
    void AddGeneratedColumns(const QString &sourceTable, TTableInfo &info) const;

    // The columns of sourceTable that its foreign keys are made of.
    QStringList ForeignKeyColumns(const QString &sourceTable) const;

    // Widens the Access type texts of destInfo.FieldTypes (mapped from sourceTable's columns,
    // same names) where sourceTable holds values they would refuse. Columns in indexed keep an
    // indexable type: a text too long for Text(255) stays Text(255) there.
    void Widen(const QString &sourceTable, TTableInfo &destInfo, const QStringList &indexed) const;

    // The Access type text that holds values of the observed kinds; the current type when it
    // already does. Exposed for tests of the decision table.
    struct ColumnStats
    {
        qint64 integers = 0;
        qint64 reals = 0;
        qint64 texts = 0;
        qint64 blobs = 0;
        qint64 minInteger = 0;
        qint64 maxInteger = 0;
        // Longest value as text in UTF-16 units (an upper bound for non-ASCII text).
        qint64 maxTextLength = 0;
        qint64 maxBlobLength = 0;
        // Texts that are no date in any form: SQLite cannot read them as one and they hold no
        // digit (texts with digits are left to the writer's reading of date forms).
        qint64 textsNotDates = 0;
        // Numbers that do not fit a DECIMAL(p,s) column's precision and scale.
        qint64 decimalMisfits = 0;
        // Numbers other than 0, 1 and -1, and texts other than the Yes/No words ("true", "no", …).
        qint64 nonBooleans = 0;
    };
    struct Decision
    {
        QString type;   // empty: the current type holds every value
        QString reason; // why, as logged after the type change
    };
    static Decision Decide(const QString &accessType, const ColumnStats &stats, bool indexed);

    // The type text as the log shows it: varchar(10) → TEXT(10), longchar → MEMO, …
    static QString DisplayName(const QString &accessType);

private:
    dbc::Connection *Source;
};
