// Where the lines of a run go.
#pragma once

#include "util/UObject.h"

#include <QString>

/// Receives the text lines of a run; with an output file set, each line is also appended to it
/// as a time-stamped log line.
class TOutputer : public TObject
{
public:
    virtual void Attach() = 0;
    virtual void Clear() {}
    virtual void Output(const QString &Text);

    void SetOutputFile(const QString &Name) { FOutputFile = Name; }
    QString GetOutputFile() const { return FOutputFile; }
    /// Lines go to standard error as well: the run's log file cannot be written.
    void SetOutputToStdErr(bool On) { FStdErr = On; }
    /// Writes Text as a time-stamped line, as in a log file, to standard error.
    static void WriteStdErrLine(const QString &Text);

    /// Milliseconds as "hh:nn:ss"; seconds are rounded half to even, so 59,600 ms read 00:00:60.
    static QString ElapsedText(double Milliseconds);
    /// Elapsed × Total / Count − Elapsed, or 0 when Count or Total is 0.
    static double RemainingTime(double Elapsed, int Count, int Total);

private:
    QString FOutputFile;
    bool FStdErr = false;
};
