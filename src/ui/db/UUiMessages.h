// Message boxes and help shared by the database windows.
#pragma once

#include <QString>

class QWidget;

// A message box titled "Quillmoor" with text: information, or a warning for an error.
void ShowInfoMessage(QWidget *parent, const QString &text);
void ShowErrorMessage(QWidget *parent, const QString &text);
// An OK/Cancel question; true for OK.
bool ConfirmMessage(QWidget *parent, const QString &text);
// Shows the user guide compiled into the program at section (its anchor, "logon"); says so in a
// message box when the program has no guide.
void OpenHelpTopic(QWidget *parent, const QString &section);
