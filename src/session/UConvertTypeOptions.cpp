/*
 * Implements the conversion-kind record. It splits a convert type into source and destination
 * types at its first "To". It finds a session file's kind by scanning the whole text for a known
 * section header, then reads that section's keys through the INI reader. It derives the
 * conversion's shape from which of its two types contain "Set". CreateFromFile therefore reads the
 * file twice: once whole to choose the section, then through TMyIniFile for the values.
 */
#include "session/UConvertTypeOptions.h"

#include "app/UMyIniFile.h"
#include "util/Exception.h"

#include <QFile>
#include <QStringDecoder>

namespace {

const QString kSetMark = QStringLiteral("Set");
const QString kTypeSeparator = QStringLiteral("To");

// The section of a session file that holds its kind, in order of preference: older converters of
// the framework wrote their sessions under the other names.
QString SessionSectionOf(const QString &LowerText)
{
    // The list order decides which section wins when a file has several; "Load" is tried before
    // all others.
    static const QStringList sections = {QStringLiteral("Load"), QStringLiteral("Unload"),
                                         QStringLiteral("Import"), QStringLiteral("Export"),
                                         QStringLiteral("Convert")};
    for (const QString &section : sections) {
        // The caller has already lowered the text and each name is lowered here, so "[LOAD]" and
        // "[Load]" both match. It is a plain substring test, so the header may stand anywhere in
        // the text.
        if (LowerText.contains(QLatin1Char('[') + section.toLower() + QLatin1Char(']')))
            return section;
    }
    return QString();
}

QString ReadWholeFile(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"") + FileName
                        + QStringLiteral("\". ") + file.errorString());
    // Session files are UTF-8, or UTF-16 with a byte-order mark when an editor saved them so.
    const QByteArray bytes = file.readAll();
    // encodingForData looks for a byte-order mark; bytes without a recognised mark are decoded as
    // UTF-8.
    QStringDecoder decoder(
        QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    return decoder(bytes);
}

void SplitConvertType(const QString &ConvertType, QString &SourceType, QString &DestType)
{
    // indexOf finds the first "To": "TableSetToTableSet" has it at index 8, giving left(8)
    // "TableSet" and mid(10) "TableSet".
    const qsizetype at = ConvertType.indexOf(kTypeSeparator);
    if (at < 0) {
        // Both outputs are cleared rather than left as they were, so a convert type without "To"
        // always yields two empty types.
        SourceType.clear();
        DestType.clear();
        return;
    }
    SourceType = ConvertType.left(at);
    DestType = ConvertType.mid(at + kTypeSeparator.size());
}

} // namespace

std::unique_ptr<TConvertTypeOptions>
TConvertTypeOptions::CreateFromConvertType(const QString &ConvertType)
{
    auto options = std::make_unique<TConvertTypeOptions>();
    options->ConvertType = ConvertType;
    SplitConvertType(ConvertType, options->SourceType, options->DestType);
    return options;
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::CreateFromFile(const QString &FileName)
{
    // The text is lowered only to pick the section; the values themselves are read afterwards, as
    // stored, through the INI reader.
    const QString section = SessionSectionOf(ReadWholeFile(FileName).toLower());
    if (section.isEmpty())
        return nullptr;
    auto options = std::make_unique<TConvertTypeOptions>();
    options->LoadFromFile(FileName, section);
    // A section that lacks either type gives null rather than a half-filled record.
    if (options->SourceType.isEmpty() || options->DestType.isEmpty())
        return nullptr;
    return options;
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::Clone() const
{
    auto copy = std::make_unique<TConvertTypeOptions>(*this);
    // Only empty types are filled, and a type already set is kept even when it disagrees with
    // ConvertType. For ConvertType "QueryToTable" with DestType "Table" and an empty SourceType,
    // the copy gets SourceType "Query".
    if (copy->SourceType.isEmpty() || copy->DestType.isEmpty()) {
        QString sourceType;
        QString destType;
        SplitConvertType(ConvertType, sourceType, destType);
        if (copy->SourceType.isEmpty())
            copy->SourceType = sourceType;
        if (copy->DestType.isEmpty())
            copy->DestType = destType;
    }
    return copy;
}

bool TConvertTypeOptions::IsSetType(const QString &Type)
{
    // A case-sensitive substring test at any position, so "tableset" is not a set type.
    return Type.contains(kSetMark);
}

QString TConvertTypeOptions::ItemTypeOf(const QString &SetType)
{
    const qsizetype at = SetType.indexOf(kSetMark);
    // A type without "Set" comes back unchanged: "Table" gives "Table".
    return at < 0 ? SetType : SetType.left(at);
}

TConvertShape TConvertTypeOptions::Shape() const
{
    const bool sourceIsSet = IsSetType(SourceType);
    const bool destIsSet = IsSetType(DestType);
    // Traced: "Table" to "TableSet" gives None, "Table" to "Table" gives OneToOne, "TableSet" to
    // "Table" gives NToOne, and "TableSet" to "TableSet" gives NToN.
    if (!sourceIsSet)
        return destIsSet ? TConvertShape::None : TConvertShape::OneToOne;
    return destIsSet ? TConvertShape::NToN : TConvertShape::NToOne;
}

QString TConvertTypeOptions::GetDescription() const
{
    return QStringLiteral("ConvertType: %1, SourceType: %2, DestType: %3, SourceStoreType: %4")
        .arg(ConvertType, SourceType, DestType, SourceStoreType);
}

void TConvertTypeOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    TMyIniFile ini(FileName);
    ini.WriteString(Section, QStringLiteral("ConvertType"), ConvertType);
    ini.WriteString(Section, QStringLiteral("SourceType"), SourceType);
    ini.WriteString(Section, QStringLiteral("DestType"), DestType);
    ini.WriteString(Section, QStringLiteral("SourceStoreType"), SourceStoreType);
}

void TConvertTypeOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    TMyIniFile ini(FileName);
    // Missing keys read as empty strings; CreateFromFile then rejects a record whose two types are
    // empty.
    ConvertType = ini.ReadString(Section, QStringLiteral("ConvertType"), QString());
    SourceType = ini.ReadString(Section, QStringLiteral("SourceType"), QString());
    DestType = ini.ReadString(Section, QStringLiteral("DestType"), QString());
    SourceStoreType = ini.ReadString(Section, QStringLiteral("SourceStoreType"), QString());
}

bool TConvertTypeOptions::IsSame(const TDataConvertModel *Other) const
{
    // An object of another model class, or null, compares unequal instead of raising.
    const auto *other = dynamic_cast<const TConvertTypeOptions *>(Other);
    return other != nullptr && ConvertType == other->ConvertType
           && SourceType == other->SourceType && DestType == other->DestType
           && SourceStoreType == other->SourceStoreType;
}
