// The writer of Access destination tables.
#pragma once

#include "engine/UUniDBWriter.h"

/// Access SQL has no upsert statement: "Upsert" runs an update and, when it found no row, an
/// insert; the other modes write one row at a time.
class TAccessWriter : public TUniDBWriter
{
protected:
    void ChooseExecutorKind() override
    {
        FExecutorKind = GetWriteMode().toLower() == QLatin1String("upsert") ? QStringLiteral("simple_upsert")
                                                                             : QStringLiteral("one_by_one");
    }
};
