// Driving windows in tests: answering the modal dialogs they open, waiting while the event loop
// runs, and finding controls a screen reader could not name.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// What a modal dialog showed before it was answered.
struct TSeenDialog
{
    bool Seen = false;
    QString ClassName;
    QString ObjectName;
    QString Title;
    // A message box's text.
    QString Text;
};

// Answers the next modal dialog other than the one open now, once it is on screen: answer gets
// it and must close it; without an answer the dialog is rejected. What was seen is filled in
// when the dialog appears.
std::shared_ptr<TSeenDialog> AnswerNextDialog(std::function<void(QDialog *dialog)> answer = {});
// Presses button on the next message box (rejects any other dialog).
std::shared_ptr<TSeenDialog> AnswerNextMessageBox(QMessageBox::StandardButton button = QMessageBox::Ok);
// Drops the answers still waiting, so that none carries over into the next test.
void CancelPendingAnswers();

// Processes events until done is true or timeoutMs have passed; done's last answer.
bool WaitFor(const std::function<bool()> &done, int timeoutMs = 20000);

// The object names of the controls of window that a person operates and that have no
// accessible name.
QStringList ControlsWithoutAccessibleName(QWidget *window);
