/*
 * Builds the Access logon page: its designed controls and an mdb/accdb Browse filter, then binds
 * them to the logic.
 */
#include "ui/db/UAccessLogonPage.h"

#include "db/access/UAccessLogonForm.h"

#include "ui_UAccessLogonPage.h"

TAccessLogonPage::TAccessLogonPage(TDBObjectFactory *side, QWidget *parent)
    : TDBLogonPage(side, std::make_unique<TAccessLogonForm>(), QStringLiteral("edtAccessFile"), parent),
      ui(std::make_unique<Ui::TAccessLogonPage>())
{
    ui->setupUi(this);
    SetBrowseFilter(QStringLiteral("Access files (*.mdb;*.accdb)|*.mdb;*.accdb"));
    // This must follow setupUi, because binding finds the controls by name.
    BindControls();
}

TAccessLogonPage::~TAccessLogonPage() = default;
