// What an independent reader (the mdb-reader package, tools/oracle) reads from an Access file,
// and one text form in which its values and the source's values are compared.
#pragma once

#include "../accessdb/CommandRun.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

#include <algorithm>

class AccessOracle
{
public:
    // Whether node and mdb-reader can run here.
    static bool Available()
    {
        static const bool available =
            testcmd::runCommand("cd " + testcmd::shellQuoted(OracleDir())
                                + " && node --input-type=module -e \"await import('mdb-reader')\"")
                .exitCode == 0;
        return available;
    }

    // The table as {columns: [{name, type}], rows: [{name: value}]}; empty when it cannot be read.
    static QJsonObject Table(const QString &File, const QString &Name)
    {
        const testcmd::CommandRun run = testcmd::runCommand(
            "node " + Script() + " " + testcmd::shellQuoted(File.toStdString()) + " " + testcmd::shellQuoted(Name.toStdString()));
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    }

    // The table's rows, each as its values' text joined by "|" in column order, sorted.
    static QStringList Rows(const QString &File, const QString &Name)
    {
        const QJsonObject table = Table(File, Name);
        QStringList rows;
        for (const QJsonValue row : table.value(QLatin1String("rows")).toArray()) {
            QStringList values;
            for (const QJsonValue column : table.value(QLatin1String("columns")).toArray()) {
                const QJsonObject c = column.toObject();
                values.append(Text(row.toObject().value(c.value(QLatin1String("name")).toString()),
                                   c.value(QLatin1String("type")).toString()));
            }
            rows.append(values.join(u'|'));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // The mdb-reader column types of the table, by column name.
    static QHash<QString, QString> ColumnTypes(const QJsonObject &Table)
    {
        QHash<QString, QString> types;
        for (const QJsonValue column : Table.value(QLatin1String("columns")).toArray())
            types.insert(column.toObject().value(QLatin1String("name")).toString(),
                         column.toObject().value(QLatin1String("type")).toString());
        return types;
    }

    // The comparable text of a value read by mdb-reader from a column of Type.
    static QString Text(const QJsonValue &Value, const QString &Type)
    {
        if (Value.isNull() || Value.isUndefined())
            return QStringLiteral("<null>");
        if (Value.isDouble())
            return NumberText(Value.toDouble());
        if (Value.isBool())
            return Value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        const QString text = Value.toString();
        // Currency, decimal and big integers come as exact decimal texts.
        if (Type == QLatin1String("currency") || Type == QLatin1String("numeric") || Type == QLatin1String("bigint"))
            return NumberText(text.toDouble());
        return text;
    }

    // The comparable text of a source value (as SqliteSource reads it) written into a column of
    // the mdb-reader type DestType.
    static QString SourceText(const QVariant &Value, const QString &DestType)
    {
        if (!Value.isValid())
            return QStringLiteral("<null>");
        if (Value.typeId() == QMetaType::QByteArray)
            return QString::fromLatin1(Value.toByteArray().toHex().toUpper());
        if (Value.typeId() == QMetaType::LongLong || Value.typeId() == QMetaType::Double)
            return NumberText(Value.toDouble());
        const QString text = Value.toString();
        if (DestType == QLatin1String("datetime"))
            return DateText(text);
        return text;
    }

    // A date, or date and time, text of the common ISO forms as mdb-reader's text form.
    static QString DateText(const QString &Text)
    {
        for (const char *format : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
            const QDateTime at = QDateTime::fromString(Text, QLatin1String(format));
            if (at.isValid())
                return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        return Text;
    }

    static QString NumberText(double Number) { return QString::number(Number, 'g', 17); }

private:
    static std::string OracleDir() { return QM_SOURCE_DIR "/tools/oracle"; }
    static std::string Script() { return testcmd::shellQuoted(OracleDir() + "/mdb-json.mjs"); }
};

// Skips the current test when the independent reader cannot run (fails instead in CI).
#define QM_REQUIRE_ORACLE()                                                                      \
    do {                                                                                         \
        if (!AccessOracle::Available()) {                                                        \
            if (qEnvironmentVariableIsSet("CI"))                                                 \
                FAIL() << "the mdb-reader oracle (node, tools/oracle) cannot run";              \
            GTEST_SKIP() << "the mdb-reader oracle (node, tools/oracle) cannot run here";       \
        }                                                                                        \
    } while (0)
