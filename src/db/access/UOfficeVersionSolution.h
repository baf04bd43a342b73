// Advice for errors that come from opening Access files with a missing or mismatched engine.
#pragma once

#include "util/UObject.h"

#include <QString>

// What is known about the machine when an Access file could not be opened.
struct TOfficeFacts
{
    QString OSArch;        // "x64" or "x86"
    QString ProgramArch;   // architecture this program was built for, "x64" or "x86"
    QString AccessArch;    // architecture of the registered Access executable; "x86" when unknown
    QString AccessVersion; // "v%d.%d.%d build %d"; empty when unknown
};

// Turns an error text into advice for the error report: a 32-bit program that cannot open an
// .accdb file with an older or a 64-bit Access installed needs the Access Database Engine.
class TOfficeVersionSolution : public TObject
{
public:
    QString ErrorText;
    // "Access2007" for problems with .accdb files.
    QString SolutionKind;
    QString OSArch;
    QString ProgramArch;
    QString AccessArch;
    QString AccessVersion;
    // The advice text; empty when there is none.
    QString Solution;
    // Keyword passed with the error report when there is advice.
    QString HelpKeyword;

    // Advice for errorText on this machine; true when advice was found.
    bool Solve(const QString &errorText);
    // Advice for errorText given the machine's facts; true when advice was found.
    bool Solve(const QString &errorText, const TOfficeFacts &facts);

    // The facts of this machine: its architecture, this build's, and the Access executable named
    // by the settings store ("AccessPath" under "Software\Marrowby\" + program name).
    static TOfficeFacts GatherFacts();
    // Architecture of a Windows executable from its PE header: "x64", "x86", or empty when the
    // file is missing or no executable.
    static QString ExecutableArch(const QString &fileName);
};
