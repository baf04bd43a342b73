// A small table of every value kind the conversion carries (whole and fractional numbers,
// Unicode and quoted text, dates, bytes including 00 and FF, empty values and NULLs), as SQLite
// source rows, as an Access target table and as the rows an independent reader should find.
#pragma once

#include "AccessOracle.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>

struct Person
{
    int id;
    const char *name;  // null: NULL
    const char *born;  // yyyy-mm-dd; null: NULL
    std::optional<double> score;
    const char *photo; // bytes as hexadecimal; null: NULL
};

class PeopleTable
{
public:
    static QList<Person> Rows()
    {
        return {
            {1, "Ann", "1990-01-02", 1.5, "00FF10"},
            {2, "Bob \"B\" O'Neil", "1985-12-31", 2.25, nullptr},
            {3, "\xC3\x89mile \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80", "2000-02-29", std::nullopt, "41"},
            {4, nullptr, nullptr, 3.0, ""},
            {5, "", "1970-06-15", -0.125, "0001FEFF"},
        };
    }

    // The source table Table in SQLite, holding Rows.
    static QByteArray SourceSql(const QString &Table)
    {
        QByteArray sql = "create table [" + Table.toUtf8()
                         + "] (id integer primary key, name text, born date, score real, photo blob);\n";
        for (const Person &p : Rows()) {
            sql += "insert into [" + Table.toUtf8() + "] values (" + QByteArray::number(p.id) + ", " + Quoted(p.name)
                   + ", " + Quoted(p.born) + ", " + (p.score ? QByteArray::number(*p.score, 'g', 17) : "null") + ", "
                   + (p.photo ? "X'" + QByteArray(p.photo) + "'" : QByteArray("null")) + ");\n";
        }
        return sql;
    }

    // An Access table Table keyed on id, with the source's columns, and the given rows of which
    // only id and name are set.
    static QByteArray TargetSql(const QString &Table, const QList<Person> &Rows = {})
    {
        QByteArray sql = "create table [" + Table.toUtf8()
                         + "] (id integer not null, name varchar(50), born datetime, score double, photo longbinary, "
                           "constraint pk_" + Table.toUtf8() + " primary key (id));\n";
        for (const Person &p : Rows)
            sql += "insert into [" + Table.toUtf8() + "] (id, name) values (" + QByteArray::number(p.id) + ", "
                   + Quoted(p.name) + ");\n";
        return sql;
    }

    // The session keys that map the five source columns onto the target table's fields.
    static QString Columns() { return QStringLiteral("1|2|3|4|5"); }
    static QString DestFields()
    {
        return QStringLiteral("id;INTEGER;;|name;VARCHAR;;|born;DATETIME;yyyy-mm-dd;|score;DOUBLE;;|photo;LONGBINARY;;");
    }

    // A row as AccessOracle::Rows gives it.
    static QString Expected(const Person &P)
    {
        const QString null = QStringLiteral("<null>");
        return QStringList{AccessOracle::NumberText(P.id),
                           P.name ? QString::fromUtf8(P.name) : null,
                           P.born ? AccessOracle::DateText(QLatin1String(P.born)) : null,
                           P.score ? AccessOracle::NumberText(*P.score) : null,
                           P.photo ? QString::fromLatin1(P.photo) : null}
            .join(u'|');
    }

    // The expected rows of Rows that Keep accepts, ids shifted by Shift, plus Extra; sorted.
    static QStringList ExpectedRows(const std::function<bool(const Person &)> &Keep = {}, int Shift = 0,
                                    const QList<Person> &Extra = {})
    {
        QStringList rows;
        for (Person p : Rows()) {
            if (Keep && !Keep(p))
                continue;
            p.id += Shift;
            rows.append(Expected(p));
        }
        for (const Person &p : Extra)
            rows.append(Expected(p));
        std::sort(rows.begin(), rows.end());
        return rows;
    }

private:
    static QByteArray Quoted(const char *Text)
    {
        if (Text == nullptr)
            return "null";
        return "'" + QByteArray(Text).replace("'", "''") + "'";
    }
};
