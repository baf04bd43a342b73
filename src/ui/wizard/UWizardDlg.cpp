#include "ui/wizard/UWizardDlg.h"

#include "ui/wizard/UDataConvertView.h"
#include "ui_UWizardDlg.h"

#include <QCloseEvent>
#include <QFont>

TWizardDlg::TWizardDlg(QWidget *Parent) : QDialog(Parent), FForm(std::make_unique<Ui::TWizardDlgForm>())
{
    FForm->setupUi(this);
    // Every page of a wizard blocks the main window, as the first (modal) page does.
    setWindowModality(Qt::ApplicationModal);
    connect(FForm->btnBack, &QPushButton::clicked, this, &TWizardDlg::btnBackClick);
    connect(FForm->btnNext, &QPushButton::clicked, this, &TWizardDlg::btnNextClick);
    connect(FForm->btnCancel, &QPushButton::clicked, this, &TWizardDlg::btnCancelClick);
}

TWizardDlg::~TWizardDlg() = default;

void TWizardDlg::SetSteps(const StringList &Steps, int Index)
{
    QListWidget *list = FForm->wimg1;
    list->clear();
    for (int i = 0; i < Steps.count(); ++i) {
        auto *item = new QListWidgetItem(Steps.name(i) + QLatin1Char('\n') + Steps.valueFromIndex(i), list);
        item->setFlags(Qt::ItemIsEnabled);
        if (i == Index) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
            item->setBackground(palette().highlight());
            item->setForeground(palette().highlightedText());
        }
    }
    if (Index >= 0 && Index < Steps.count()) {
        list->setCurrentRow(Index);
        setWindowTitle(Steps.name(Index));
    }
}

void TWizardDlg::HideBack()
{
    FForm->btnBack->hide();
}

QWidget *TWizardDlg::WorkArea() const
{
    return FForm->pnlWork;
}

QPushButton *TWizardDlg::BackButton() const
{
    return FForm->btnBack;
}

QPushButton *TWizardDlg::NextButton() const
{
    return FForm->btnNext;
}

QPushButton *TWizardDlg::CancelButton() const
{
    return FForm->btnCancel;
}

QHBoxLayout *TWizardDlg::ButtonBar() const
{
    return FForm->layBottom;
}

bool TWizardDlg::CanClose()
{
    return true;
}

void TWizardDlg::closeEvent(QCloseEvent *Event)
{
    if (!CanClose()) {
        Event->ignore();
        return;
    }
    Event->accept();
    if (OnClose) {
        try {
            OnClose(this);
        } catch (const std::exception &error) {
            TDataConvertView::ShowError(this, QString::fromUtf8(error.what()));
        }
    }
}

void TWizardDlg::reject()
{
    close();
}

void TWizardDlg::btnBackClick()
{
    if (!OnBack)
        return;
    try {
        OnBack(this);
    } catch (const std::exception &error) {
        TDataConvertView::ShowError(this, QString::fromUtf8(error.what()));
    }
}

void TWizardDlg::btnNextClick()
{
    if (!OnNext)
        return;
    try {
        OnNext(this);
    } catch (const std::exception &error) {
        TDataConvertView::ShowError(this, QString::fromUtf8(error.what()));
    }
}

void TWizardDlg::btnCancelClick()
{
    close();
}
