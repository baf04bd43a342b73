// The kind of a conversion: its convert type and the source and destination types.
#pragma once

#include "session/UDataConvertModel.h"

#include <QString>

#include <memory>

// The shape of a conversion, following from whether its types are set types.
enum class TConvertShape
{
    None,   // a single source into a set destination: no conversion has this shape
    OneToOne,
    NToOne,
    NToN,
};

// The record of a conversion's kind, for example ConvertType "TableToTable" with SourceType and
// DestType "Table". A type that contains "Set" stands for many items of the type before "Set".
class TConvertTypeOptions : public TDataConvertModel
{
public:
    QString ConvertType;
    QString SourceType;
    QString DestType;
    // Where a file source lives (for example "Url"); empty for database sources.
    QString SourceStoreType;

    // Splits ConvertType at its first "To": "TableSetToTable" gives the source type "TableSet"
    // and the destination type "Table". Without "To" both types stay empty.
    static std::unique_ptr<TConvertTypeOptions> CreateFromConvertType(const QString &ConvertType);

    // Reads the kind from a session file: from the first of the sections "Load", "Unload",
    // "Import", "Export" and "Convert" that the file contains. Null when the file has none of
    // them or names no source or destination type there. A file that cannot be read raises.
    static std::unique_ptr<TConvertTypeOptions> CreateFromFile(const QString &FileName);

    // A copy whose empty source or destination type is completed from its convert type.
    std::unique_ptr<TConvertTypeOptions> Clone() const;

    // True when Type stands for many items ("TableSet").
    static bool IsSetType(const QString &Type);
    // The item type of a set type: the text before "Set" ("TableSet" gives "Table").
    static QString ItemTypeOf(const QString &SetType);

    TConvertShape Shape() const;
    bool Is1To1() const { return Shape() == TConvertShape::OneToOne; }
    bool IsNTo1() const { return Shape() == TConvertShape::NToOne; }
    bool IsNToN() const { return Shape() == TConvertShape::NToN; }

    // "ConvertType: …, SourceType: …, DestType: …, SourceStoreType: …", used in error messages.
    QString GetDescription() const;

    void SaveToFile(const QString &FileName, const QString &Section) const override;
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;
};
