// The logon page of a Microsoft Access database file.
#pragma once

#include "db/UDBLogonForm.h"

// Logs on to an .mdb or .accdb file with an optional user name and password; a missing file is
// created, with the page's password as its database password, when its folder exists.
class TAccessLogonForm : public TDBLogonForm
{
public:
    void LoadFromOption(TDBLogonOption &option) override;
    void SaveToOption(TDBLogonOption &option) const override;
    // Asks to close the file in other programs, naming it.
    QString GetConnectHint() const override;

protected:
    // "Please input Access file name." for an empty file name.
    bool ValidateInput() override;
    // A missing file is created; a missing folder raises "Directory "<folder>" not exists.".
    void BeforeConnect() override;
    // The chosen name is taken; the file is created by the next connect.
    TNewFileDialog NewFileDialog() const override;
};
