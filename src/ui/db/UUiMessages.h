// Message boxes and help shared by the database windows.
#pragma once

#include <QString>

class QWidget;

// A message box titled "Quillmoor" with text: information, or a warning for an error.
void ShowInfoMessage(QWidget *parent, const QString &text);
void ShowErrorMessage(QWidget *parent, const QString &text);
// An OK/Cancel question; true for OK.
bool ConfirmMessage(QWidget *parent, const QString &text);
// Opens topic ("logon/sqlite_logon.html") of the bundled user guide in the browser; says so in a
// message box when the guide or the topic is missing.
void OpenHelpTopic(QWidget *parent, const QString &topic);
