/*
 * Builds the run page's button bar and sends its clicks to the callbacks the wizard assigns. Each
 * call is guarded, so an exception becomes an error message instead of leaving the slot. BeginRun
 * and EndRun switch the buttons around a run, and Stopped records a user's stop in the output.
 */
#include "ui/wizard/UConvertDlg.h"

#include "ui/wizard/UDataConvertView.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QPushButton *AddButton(QHBoxLayout *Bar, QWidget *Parent, const char *Name, const QString &Text)
{
    // The button is parented to the page, so Qt deletes it with the page. autoDefault is off so
    // the button does not become the dialog's default when it takes focus.
    auto *button = new QPushButton(Text, Parent);
    button->setObjectName(QLatin1String(Name));
    button->setAutoDefault(false);
    Bar->addWidget(button);
    return button;
}

} // namespace

TConvertDlg::TConvertDlg(QWidget *Parent) : TWizardDlg(Parent)
{
    NextButton()->hide();
    CancelButton()->hide();
    BackButton()->setText(QStringLiteral("Back"));
    QHBoxLayout *bar = ButtonBar();
    FStop = AddButton(bar, this, "btnStop", QStringLiteral("Stop"));
    FClose = AddButton(bar, this, "btnClose", QStringLiteral("Close"));
    FClose->setToolTip(QStringLiteral("Close wizard and see import results"));
    FSave = AddButton(bar, this, "btnSaveConfig", QStringLiteral("Save Session"));
    FView = AddButton(bar, this, "btnView", QStringLiteral("View"));
    // Stop is only of use during a run and View only after one, so both start disabled until
    // BeginRun or EndRun switches them.
    FStop->setEnabled(false);
    FView->setEnabled(false);
    connect(FStop, &QPushButton::clicked, this, [this] {
        // Stopped runs even when OnStop is unset or throws, because Call catches the exception and
        // returns.
        Call(OnStop);
        Stopped();
    });
    connect(FClose, &QPushButton::clicked, this, &QWidget::close);
    connect(FSave, &QPushButton::clicked, this, [this] { Call(OnSaveSession); });
    connect(FView, &QPushButton::clicked, this, [this] { Call(OnView); });
}

void TConvertDlg::BeginRun()
{
    BackButton()->setEnabled(false);
    FClose->setEnabled(false);
    FSave->setEnabled(false);
    FView->setEnabled(false);
    FStop->setEnabled(true);
}

void TConvertDlg::EndRun()
{
    BackButton()->setEnabled(true);
    FClose->setEnabled(true);
    FSave->setEnabled(true);
    FView->setEnabled(true);
    FStop->setEnabled(false);
}

void TConvertDlg::Stopped()
{
    // memOutput belongs to the concrete page; when it is missing, only Close is re-enabled.
    if (auto *output = findChild<QPlainTextEdit *>(QStringLiteral("memOutput")))
        output->appendPlainText(QStringLiteral("Stopped"));
    FClose->setEnabled(true);
}

bool TConvertDlg::CanClose()
{
    // Pages closed along with another one are hidden; only the page the user closes asks.
    if (!isVisible() || !OnCloseQuery)
        return true;
    // allowClose stays true when the handler throws, so an error in the close query does not keep
    // the wizard open.
    bool allowClose = true;
    try {
        OnCloseQuery(allowClose);
    } catch (const std::exception &error) {
        TDataConvertView::ShowError(this, QString::fromUtf8(error.what()));
    }
    return allowClose;
}

void TConvertDlg::Call(const std::function<void()> &Callback)
{
    if (!Callback)
        return;
    try {
        Callback();
    } catch (const std::exception &error) {
        TDataConvertView::ShowError(this, QString::fromUtf8(error.what()));
    }
}
