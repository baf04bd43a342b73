/*
 * Switches a view's registered signal connections off and on, and reports failures. DisableEvents
 * parks each handler in the event map by key and disconnects it; EnableEvents reconnects through
 * each event's Connect function, so only the outermost of nested calls does any work. Every signal
 * reaches its handler through Dispatch, which shows a thrown std::exception instead of passing it
 * on.
 */
#include "ui/wizard/UDataConvertView.h"

#include "log/ULog.h"
#include "log/ULogger.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

TDataConvertView::~TDataConvertView()
{
    for (TRegisteredEvent &event : FEvents)
        QObject::disconnect(event.Connection);
}

void TDataConvertView::DisableEvents()
{
    // The post-increment tests the old depth: only the first call (0 to 1) disconnects, and a
    // nested second call just raises the depth to 2.
    if (FDisableDepth++ > 0)
        return;
    for (TRegisteredEvent &event : FEvents) {
        FSavedHandlers.Store(event.Key, event.Handler);
        QObject::disconnect(event.Connection);
        event.Connection = QMetaObject::Connection();
    }
}

void TDataConvertView::EnableEvents()
{
    // An unmatched EnableEvents at depth 0 returns without touching anything; otherwise only the
    // call that brings the depth back to 0 reconnects.
    if (FDisableDepth == 0 || --FDisableDepth > 0)
        return;
    for (TRegisteredEvent &event : FEvents) {
        std::function<void(QObject *)> handler = FSavedHandlers.Find(event.Key);
        event.Connection = event.Connect(handler ? handler : event.Handler);
    }
    FSavedHandlers.Clear();
}

void TDataConvertView::DoChange(QObject *Sender)
{
    if (OnChange)
        OnChange(Sender);
}

bool TDataConvertView::Validate()
{
    return true;
}

void TDataConvertView::Dispatch(const std::function<void(QObject *)> &Handler, QObject *Control)
{
    try {
        Handler(Control);
    } catch (const std::exception &error) {
        // An edit whose consequence fails (a query that does not run, a table that vanished)
        // must not end the program: the user reads why and chooses again.
        ShowError(qobject_cast<QWidget *>(Control), QString::fromUtf8(error.what()));
    }
}

void TDataConvertView::ShowMessage(QWidget *Control, const QString &Text)
{
    QMessageBox::warning(Control != nullptr ? Control->window() : nullptr,
                         QApplication::applicationDisplayName(), Text);
    if (Control != nullptr)
        Control->setFocus();
}

void TDataConvertView::ShowError(QWidget *Parent, const QString &Error)
{
    TLog::Global()->Error(Error);
    QMessageBox::critical(Parent != nullptr ? Parent->window() : nullptr,
                          QApplication::applicationDisplayName(), Error);
}
