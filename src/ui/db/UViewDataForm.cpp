/*
 * Shows a statement's rows in a dialog. The constructor ties the grid to a row model and the
 * navigator buttons to Navigate. OpenSql opens the statement on the factory's connection, and
 * ShowCount then adds a count when the dictionary allows one. SetDatabase must come before OpenSql
 * or ShowSql, since both reach the connection through Factory. Rows are read in pages, so Navigate
 * fetches more on the way forward and FetchAll reads to the end.
 */
#include "ui/db/UViewDataForm.h"

#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "ui/db/UPanDBGrid.h"
#include "ui/db/UQueryRowModel.h"
#include "ui/db/UUiMessages.h"
#include "util/Exception.h"

#include "ui_UViewDataForm.h"

#include <QApplication>
#include <QHeaderView>

namespace {

// Widest a column opens; a wider value is read by widening the column or copying the cell.
constexpr int MaxColumnWidth = 200;

} // namespace

TViewDataForm::TViewDataForm(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TViewDataForm>()), Model(std::make_unique<TQueryRowModel>())
{
    ui->setupUi(this);
    ui->grdData->SetRowModel(Model.get());
    // Errors met while later pages are fetched are shown in a box over this form, not thrown.
    Model->SetErrorHandler([this](const QString &message) { ShowErrorMessage(this, message); });
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Navigate switches on exactly these values: -2 and 2 are the first and last row, and -1 and 1
    // are one step back or forward.
    connect(ui->btnFirst, &QToolButton::clicked, this, [this] { Navigate(-2); });
    connect(ui->btnPrior, &QToolButton::clicked, this, [this] { Navigate(-1); });
    connect(ui->btnNext, &QToolButton::clicked, this, [this] { Navigate(1); });
    connect(ui->btnLast, &QToolButton::clicked, this, [this] { Navigate(2); });
}

TViewDataForm::~TViewDataForm()
{
    // The grid goes with the form's widgets; it lets go of the model first.
    ui->grdData->SetRowModel(nullptr);
}

void TViewDataForm::SetDatabase(TDBObjectFactory *factory)
{
    Factory = factory;
}

TPanDBGrid *TViewDataForm::GetGrid() const
{
    return ui->grdData;
}

void TViewDataForm::OpenSql(const QString &sql)
{
    // Cleared first, so a failing Open leaves no count from an earlier statement.
    ui->txtCount->clear();
    Model->Open(Factory->GetConnection(), sql);
    // Sized to the rows read so far and then capped, so a 500-pixel column opens at 200.
    ui->grdData->resizeColumnsToContents();
    ui->grdData->LimitColumnWidths(MaxColumnWidth);
    ShowCount(sql);
}

void TViewDataForm::ShowCount(const QString &sql)
{
    if (!Factory->GetDictionary()->CanCountRecords(sql))
        return;
    try {
        ui->txtCount->setText(QString::number(Model->CountRecords()) + QStringLiteral(" Records"));
    } catch (const Exception &) {
        // Counting is a help, not a condition: a statement that cannot be counted shows no count.
        ui->txtCount->clear();
    }
}

bool TViewDataForm::ShowSql(const QString &sql)
{
    try {
        OpenSql(sql);
    } catch (const Exception &e) {
        ShowErrorMessage(parentWidget(), e.message());
        return false;
    }
    ui->grdData->setFocus();
    exec();
    // Released only after the modal loop, once the user has closed the dialog.
    Model->Close();
    return true;
}

void TViewDataForm::Navigate(int step)
{
    TPanDBGrid *grid = ui->grdData;
    // A grid with no current cell reports row -1, which is taken as row 0.
    const int current = qMax(0, grid->currentIndex().row());
    int row = current;
    switch (step) {
    case -2:
        row = 0;
        break;
    case -1:
        row = current - 1;
        break;
    case 1:
        // Stepping past the rows read so far fetches one more page first.
        row = current + 1;
        if (row >= Model->rowCount() && Model->canFetchMore())
            Model->fetchMore();
        break;
    case 2:
        FetchAll();
        row = Model->rowCount() - 1;
        break;
    }
    // Keeps the row inside the rows read. Prior on row 0 gives -1 and stays at 0.
    row = qBound(0, row, Model->rowCount() - 1);
    const int column = qMax(0, grid->currentIndex().column());
    grid->setCurrentIndex(Model->index(row, column));
    grid->scrollTo(Model->index(row, column));
}

void TViewDataForm::FetchAll()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    while (Model->canFetchMore()) {
        Model->fetchMore();
        // Keeps the window painting while a long result is read to its end.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    QApplication::restoreOverrideCursor();
}
