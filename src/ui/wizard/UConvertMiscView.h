// The number of tolerated errors and the conversion's log file.
#pragma once

#include "ui/wizard/UDataConvertView.h"

class TConvertMiscUIPackage;

/// The log file is chosen with the edit's browse button, never typed. A name that cannot be
/// written is refused with a message and emptied, so a run never starts with a log it cannot
/// keep.
class TConvertMiscView : public TDataConvertView
{
public:
    explicit TConvertMiscView(TConvertMiscUIPackage *Package);

    int GetErrorsToAllow() const;
    void SetErrorsToAllow(int Count);
    QString GetLogFile() const;
    /// Shows Name (events suppressed) after the same check as a chosen name.
    void SetLogFile(const QString &Name);

    /// Today's log in the program's data folder: "yyyymmdd.log".
    static QString DefaultLogFile();
    /// Empty when Name can be created (or appended to) for writing, else the reason. An existing
    /// file keeps its content; a file made only to try is removed again.
    static QString CheckWritable(const QString &Name);

private:
    void Browse();
    /// Puts Name into the edit when it can be written; else tells the user and empties it.
    void AcceptLogFile(const QString &Name);

    TConvertMiscUIPackage *FPackage;
};
