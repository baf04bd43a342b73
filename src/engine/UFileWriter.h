// The base of the writers that produce a text file.
#pragma once

#include "engine/UDataWriter.h"
#include "platform/dbc/FieldType.h"

#include <QDateTime>
#include <QMap>

/// Holds the output file's name, its encoding ("ANSI", "UTF-8", "UTF-8 + BOM", "Unicode",
/// "Unicode Big Endian") and the field names and types of the rows.
class TFileWriter : public TDataWriter
{
public:
    QStringList GetFieldNames() const override { return FFieldNames; }
    /// "To File: " + the file path.
    QString GetDestDesc() const override { return QStringLiteral("To File: ") + FFilePath; }
    void InitBySourceTableStruct(TTableStruct *Struct) override;

    void SetEncodingName(const QString &Name) { FEncodingName = Name; }
    QString GetEncodingName() const { return FEncodingName; }
    /// Takes the name and expands its date placeholders with the current time.
    void SetFileName(const QString &Name);
    QString GetFilePath() const { return FFilePath; }
    void SetFieldNames(const QStringList &Names) { FFieldNames = Names; }

    /// Name with "#yyyy#", "#mm#", "#dd#", "#hh#", "#mi#" and "#ss#" (any case) replaced by the
    /// parts of Now (four digits for the year, two for the others, 24-hour clock).
    static QString ExpandDatePlaceholders(const QString &Name, const QDateTime &Now);

protected:
    QStringList FFieldNames;
    QMap<QString, dbc::FieldType> FFieldTypes;
    QString FEncodingName = QStringLiteral("UTF-8");
    QString FFileName;
    QString FFilePath;
};
