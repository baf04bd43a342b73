// Proposes date formats for the columns of a mapping.
#pragma once

#include "util/UObject.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDateFormatParser;

/// Connects a destination to date detection: it says which fields take a date format and
/// proposes one for a mapped column from its sample values. Kinds of destination derive from it.
class TDateFormatMatcher : public TObject
{
public:
    /// The parser whose formats and detection this matcher uses (the base has none).
    virtual TDateFormatParser *GetParser() const;
    /// The proposed format for the column at `index` of the sample `rows`: by default the
    /// parser's detection with its default format as fallback.
    virtual QString MatchColumn(int index, const QList<QStringList> &rows) const;
    virtual bool IsEnabled() const;
    virtual bool IsDateField(const QString &name) const;

    /// The proposal for field `name` read from column `index`; empty when the matcher is not
    /// enabled, the field takes no date or there is no parser.
    QString MatchFormat(const QString &name, int index, const QList<QStringList> &rows) const;
    /// The formats a user may choose ("Auto Detect" and the display names); empty without parser.
    QStringList GetFormatList() const;
};
