/*
 * Lets a test answer a modal dialog that a blocking call is about to open, by polling from a timer
 * rather than hooking the dialog. AnswerNextDialog parents each polling timer to one static
 * object, so CancelPendingAnswers can delete every timer still waiting in one step. A timer that
 * finds a new, visible modal dialog records it in a shared TSeenDialog, stops and deletes itself,
 * and then hands the dialog to the answer. The answer must be set up before the call that opens
 * the dialog, because that dialog's own event loop is what runs the timer.
 * ControlsWithoutAccessibleName walks a window's descendants and asks the accessibility layer for
 * the name of each operable control.
 */
#include "WindowTestHelpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// The parent of the timers of answers still waiting.
QObject &PendingAnswers()
{
    // A function-local static is built on first use and lives until the program ends, so timers
    // parented to it outlive a single test unless they are cancelled.
    static QObject pending;
    return pending;
}

} // namespace

std::shared_ptr<TSeenDialog> AnswerNextDialog(std::function<void(QDialog *dialog)> answer)
{
    auto seen = std::make_shared<TSeenDialog>();
    // Parenting the timer to the shared object is what lets CancelPendingAnswers find every timer
    // still waiting.
    auto *timer = new QTimer(&PendingAnswers());
    // The timer polls every 10 ms and keeps firing until a matching dialog shows, so an answer for
    // a dialog that never opens keeps polling until it is cancelled.
    timer->setInterval(10);
    // A dialog already open when the answer is set up is not the one it waits for.
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    // The timer is the context object, so the connection ends with it; seen is held by shared_ptr,
    // so the caller can still read it after the timer is gone.
    QObject::connect(timer, &QTimer::timeout, timer, [seen, answer, timer, before] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Skips ticks before the new dialog is visible, and skips the dialog that was modal at
        // setup; because before is a QPointer, it becomes null if that dialog closes and then
        // excludes nothing.
        if (dialog == nullptr || !dialog->isVisible() || dialog == before)
            return;
        timer->stop();
        // deleteLater rather than delete, because this lambda is running inside the timer's own
        // timeout signal.
        timer->deleteLater();
        seen->Seen = true;
        seen->ClassName = QString::fromLatin1(dialog->metaObject()->className());
        seen->ObjectName = dialog->objectName();
        seen->Title = dialog->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            seen->Text = box->text();
        // An empty answer rejects the dialog, so a test that only wants to see the dialog still
        // lets the blocking call return.
        if (answer)
            answer(dialog);
        else
            dialog->reject();
    });
    timer->start();
    return seen;
}

std::shared_ptr<TSeenDialog> AnswerNextMessageBox(QMessageBox::StandardButton button)
{
    // When the dialog is not a message box or has no such button, it is rejected so the blocked
    // caller returns; for example, asking for Cancel on a box that has only Ok rejects that box.
    return AnswerNextDialog([button](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (box != nullptr && box->button(button) != nullptr)
            box->button(button)->click();
        else
            dialog->reject();
    });
}

void CancelPendingAnswers()
{
    // Deleting a timer also drops its connection and the answer it captured, so no late tick
    // answers a dialog in the next test.
    qDeleteAll(PendingAnswers().findChildren<QTimer *>(Qt::FindDirectChildrenOnly));
}

bool WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    // QTest::qWaitFor processes events between checks and returns done's final result.
    return QTest::qWaitFor(done, timeoutMs);
}

QStringList ControlsWithoutAccessibleName(QWidget *window)
{
    QStringList missing;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // Only these widget kinds count as something a person operates; labels, frames and plain
        // containers are never reported.
        const bool operable = qobject_cast<QAbstractButton *>(w) != nullptr || qobject_cast<QLineEdit *>(w) != nullptr
                              || qobject_cast<QComboBox *>(w) != nullptr
                              || qobject_cast<QAbstractItemView *>(w) != nullptr
                              || qobject_cast<QPlainTextEdit *>(w) != nullptr || qobject_cast<QTextEdit *>(w) != nullptr
                              || qobject_cast<QTabWidget *>(w) != nullptr;
        // Parts Qt builds inside its own controls (the line edit of a combo box, a view's corner
        // button, the popup list of a combo) are named through their owner.
        if (!operable || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // A widget with no accessible interface counts as unnamed, and so does one whose name is
        // only whitespace.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        if (face == nullptr || face->text(QAccessible::Name).trimmed().isEmpty())
            missing.append(w->objectName());
    }
    return missing;
}
