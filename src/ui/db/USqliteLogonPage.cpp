/*
 * Builds the SQLite logon page on the base page with a new SQLite logon form, then sets up the
 * controls and the browse filter.
 */
#include "ui/db/USqliteLogonPage.h"

#include "db/sqlite/USqliteLogonForm.h"

#include "ui_USqliteLogonPage.h"

TSqliteLogonPage::TSqliteLogonPage(TDBObjectFactory *side, QWidget *parent)
    : TDBLogonPage(side, std::make_unique<TSqliteLogonForm>(), QStringLiteral("edtSqliteFile"), parent),
      ui(std::make_unique<Ui::TSqliteLogonPage>())
{
    ui->setupUi(this);
    SetBrowseFilter(QStringLiteral("SQLite DB Files (*.db,*.db3,*.sqlite)|*.db;*.db3;*.sqlite"));
    // Runs after setupUi so the controls it binds already exist.
    BindControls();
}

TSqliteLogonPage::~TSqliteLogonPage() = default;
