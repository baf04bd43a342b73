// Delimited text lines.
#pragma once

#include "engine/UFlatFileWriter.h"

/// One line per row: values joined by the separator, each quoted (inner quote characters
/// doubled) unless quoting is limited to non-numeric columns; line breaks inside values are
/// flattened so that a row stays one line. Lines end with CR LF.
class TTxtWriter : public TFlatFileWriter
{
public:
    /// Opens the file, then writes the header line when it is switched on.
    void BeforeWork() override;
    void BeginRecord() override { FLine.clear(); }
    void SetValue(int Index, const QString &Text) override;
    void Write() override { WriteText(FLine + QStringLiteral("\r\n")); }

    void SetSeparator(const QString &Separator) { FSeparator = Separator; }
    void SetQuote(QChar Quote) { FQuote = Quote; }
    void SetHeader(bool On) { FHeader = On; }
    void SetTrailingSeparator(bool On) { FTrailingSeparator = On; }
    /// Off: values of numeric columns are written bare.
    void SetQuoteAll(bool On) { FQuoteAll = On; }
    /// On: CR becomes a blank and LF is removed inside values.
    void SetFlattenLineBreaks(bool On) { FFlattenLineBreaks = On; }

private:
    bool IsBare(int Index) const;
    void AppendField(int Index, const QString &Text);

    QString FSeparator = QStringLiteral(",");
    QChar FQuote = QLatin1Char('"');
    bool FHeader = false;
    bool FTrailingSeparator = false;
    bool FQuoteAll = true;
    bool FFlattenLineBreaks = true;
    QString FLine;
};
