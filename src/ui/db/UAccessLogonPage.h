// The logon page of a Microsoft Access database file.
#pragma once

#include "ui/db/UDBLogonPage.h"

#include <memory>

namespace Ui {
class TAccessLogonPage;
}

// The window of TAccessLogonForm: recent databases, the file (browse, or "New " to name a new
// .mdb/.accdb that the next Connect creates), user name, password and Unicode switch.
class TAccessLogonPage : public TDBLogonPage
{
    Q_OBJECT

public:
    explicit TAccessLogonPage(TDBObjectFactory *side, QWidget *parent = nullptr);
    ~TAccessLogonPage() override;

private:
    std::unique_ptr<Ui::TAccessLogonPage> ui;
};
