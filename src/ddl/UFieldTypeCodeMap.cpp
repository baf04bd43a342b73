#include "ddl/UFieldTypeCodeMap.h"

#include "db/UDBUtil.h"

TFieldTypeCodeMap::TFieldTypeCodeMap()
{
    // Large objects have no length limit in the source, so each of them gets a long type even
    // when it is not listed by name: falling back to "unknown" (text(255)) would make every
    // longer value fail to fit.
    FAccessList = {
        "integer=integer",  "largeint=number",       "bytes=longbinary",  "boolean=yesno",
        "string=text(255)", "datetime=datetime",     "date=date",         "time=time",
        "timestamp=timestamp", "float=number",       "blob=longbinary",   "widestring=text(255)",
        "memo=memo",        "widememo=memo",         "fmtmemo=memo",      "oraclob=memo",
        "varbytes=longbinary", "graphic=longbinary", "orablob=longbinary",
        "unknown=text(255)",
    };
}

void TFieldTypeCodeMap::SetKind(const QString &Kind)
{
    FSelected = NormalizeDBTypeName(Kind).toLower() == QLatin1String("access") ? &FAccessList
                                                                               : nullptr;
}

QString TFieldTypeCodeMap::GetTypeText(const QString &FieldTypeName) const
{
    if (!FSelected)
        return {};
    QString name = FieldTypeName.toLower();
    name.remove(QLatin1String("ft"));
    const int index = FSelected->indexOfName(name);
    return index >= 0 ? FSelected->valueFromIndex(index) : FSelected->value(QStringLiteral("unknown"));
}
