// The logon page of a SQLite database file.
#pragma once

#include "ui/db/UDBLogonPage.h"

#include <memory>

namespace Ui {
class TSqliteLogonPage;
}

// The window of TSqliteLogonForm: recent databases, the file (browse, or "New " on the target
// side to create an empty database at once), password and Unicode switch.
class TSqliteLogonPage : public TDBLogonPage
{
    Q_OBJECT

public:
    explicit TSqliteLogonPage(TDBObjectFactory *side, QWidget *parent = nullptr);
    ~TSqliteLogonPage() override;

private:
    std::unique_ptr<Ui::TSqliteLogonPage> ui;
};
