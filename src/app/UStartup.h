// What the program sets up before its application object exists, and tears down after it.
#pragma once

#include <QString>

// The program's unit initialisation and finalisation, as explicit calls from the entry point:
// nothing depends on the order in which the linker runs static initialisers.
class TStartup
{
public:
    // Creates the logger registry and the debug buffer, reads "config.ini" from the
    // application data folder, reads the launcher setting and registers the classes that are
    // created by name. Raises when the application data folder cannot be created.
    static void InitializeUnits();
    // Forgets the class registrations; the loggers are freed with the process.
    static void FinalizeUnits();

    // "config.ini" in the application data folder.
    static QString ConfigFileName();

private:
    static void RegisterClasses();
};
