/*
 * Builds the filter reader's description by prefixing the inner reader's own.
 */
#include "engine/UFilterDataReader.h"

QString TFilterDataReader::GetDescription() const
{
    return QStringLiteral("FilterDataReader class ") + ClassName() + QStringLiteral("\r\n ")
           + FInner->GetDescription();
}
