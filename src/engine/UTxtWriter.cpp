/*
 * Builds each row in FLine field by field: BeginRecord clears it, SetValue quotes and appends each
 * value, and Write ends it with CR LF. The header line uses the same quote and separator rules.
 */
#include "engine/UTxtWriter.h"

#include "ddl/UFieldTypeUtil.h"

void TTxtWriter::BeforeWork()
{
    OpenFile();
    if (!FHeader)
        return;
    QString line;
    for (int i = 0; i < FFieldNames.count(); ++i) {
        line += FQuote + FFieldNames.at(i) + FQuote;
        // For fields a, b, c this gives "a","b","c", with a separator after the last field only
        // when the trailing separator is on.
        if (i + 1 < FFieldNames.count() || FTrailingSeparator)
            line += FSeparator;
    }
    WriteText(line + QStringLiteral("\r\n"));
}

bool TTxtWriter::IsBare(int Index) const
{
    // An index beyond the column names is always quoted.
    if (FQuoteAll || Index >= FFieldNames.count())
        return false;
    return IsNumberType(FFieldTypes.value(FFieldNames.at(Index), dbc::ftUnknown));
}

void TTxtWriter::SetValue(int Index, const QString &Text)
{
    QString value = Text;
    if (!IsBare(Index)) {
        // Only a double quote is doubled: say "hi" becomes "say ""hi""".
        if (FQuote == QLatin1Char('"'))
            value.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        // A CR LF pair becomes one blank, so a\r\nb turns into a b. Bare numeric values skip this
        // step.
        if (FFlattenLineBreaks) {
            value.replace(QLatin1Char('\r'), QLatin1Char(' '));
            value.remove(QLatin1Char('\n'));
        }
        value = FQuote + value + FQuote;
    }
    AppendField(Index, value);
}

void TTxtWriter::AppendField(int Index, const QString &Text)
{
    FLine += Text;
    if (Index + 1 < FFieldNames.count() || FTrailingSeparator)
        FLine += FSeparator;
}
