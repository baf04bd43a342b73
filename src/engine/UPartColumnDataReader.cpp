/*
 * Parses the column selection once, when the reader is built, into inner-reader indexes.
 */
#include "engine/UPartColumnDataReader.h"

#include "util/Exception.h"

TPartColumnDataReader::TPartColumnDataReader(TDataReader *Inner, const QStringList &Indexes)
    : TFilterDataReader(Inner)
{
    for (const QString &text : Indexes) {
        bool ok = false;
        // Blanks around an index are allowed; negative or non-numeric entries raise.
        const int index = text.trimmed().toInt(&ok);
        if (!ok || index < 0)
            throw Exception(QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value"));
        FColumns.append(index);
    }
}
