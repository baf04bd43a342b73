// The logon page of a SQLite database file.
#pragma once

#include "db/UDBLogonForm.h"

// Logs on to a SQLite file. A typed password is tried with each cipher in turn, because the page
// does not ask which one encrypted the file; on the target side a missing file is created.
class TSqliteLogonForm : public TDBLogonForm
{
public:
    // The ciphers a typed password is tried with, in the order tried.
    static const QStringList &EncryptionAlgorithms;

    void LoadFromOption(TDBLogonOption &option) override;
    void SaveToOption(TDBLogonOption &option) const override;
    // "  Sqlite file: " + file.
    QString GetConnectHint() const override;
    // The failure of each cipher tried by the last connect, in the order tried.
    const QStringList &GetAttemptErrors() const { return AttemptErrors; }

protected:
    // The encryption trial of every SQLite logon (TSqliteEncryptionTrial): without a password
    // the file opens unencrypted; with one, every cipher is tried until one opens it.
    void DoConnect() override;
    // "Please input Sqlite file name." for an empty file name.
    bool ValidateInput() override;
    // A missing file on the target side is created as an empty database.
    void BeforeConnect() override;
    TNewFileDialog NewFileDialog() const override;
    // The new file is created at once.
    void TakeNewFile(const QString &fileName) override;

private:
    // Creates the empty, unencrypted database fileName through the page's connection.
    void CreateDatabase(const QString &fileName);

    QStringList AttemptErrors;
};
