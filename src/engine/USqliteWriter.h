// The writer of SQLite destination tables.
#pragma once

#include "engine/UUniDBWriter.h"

/// Writes every mode one row at a time; "Upsert" is the dialect's own upsert statement.
class TSqliteWriter : public TUniDBWriter
{
protected:
    void ChooseExecutorKind() override { FExecutorKind = QStringLiteral("one_by_one"); }
};
