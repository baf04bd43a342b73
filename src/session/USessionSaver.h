// The decisions of saving a session from the wizard, kept apart from its dialogs.
#pragma once

#include <QString>

class TTaskSession;

class TSessionSaver
{
public:
    // Closing a wizard offers to save only a session with something in it that differs from
    // its file (or has none).
    static bool ShouldAskToSave(const TTaskSession &Session);

    // The file a name entered in the save dialog stands for: a bare name goes into the folder
    // "Quillmoor" of the documents folder (created when missing) with "_" for each space, and a
    // name without extension gets "." + DefaultExt. An empty name gives an empty result.
    static QString CompleteFileName(const QString &Entered, const QString &DefaultExt);

    // "Save Session (" + caption with each line break as two spaces + ")".
    static QString DescriptionCaption(const TTaskSession &Session);
};
