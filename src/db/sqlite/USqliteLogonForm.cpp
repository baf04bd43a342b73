#include "db/sqlite/USqliteLogonForm.h"

#include "db/sqlite/USqliteDBLogonOption.h"
#include "db/sqlite/USqliteEncryptionTrial.h"
#include "platform/dbc/Connection.h"
#include "session/URttiUtil.h"
#include "util/Exception.h"

#include <QFileInfo>

namespace {

const QString AlgorithmOption = QStringLiteral("EncryptionAlgorithm");
const QString KeyOption = QStringLiteral("EncryptionKey");
const QString FileFilter = QStringLiteral("SQLite DB Files (*.db,*.db3,*.sqlite)|*.db;*.db3;*.sqlite");

TSqliteDBLogonOption &SqliteOption(TDBLogonOption &option)
{
    return *TRttiUtil::CastTo<TSqliteDBLogonOption>(&option);
}

} // namespace

const QStringList &TSqliteLogonForm::EncryptionAlgorithms = TSqliteEncryptionTrial::Algorithms;

void TSqliteLogonForm::LoadFromOption(TDBLogonOption &option)
{
    const TSqliteDBLogonOption &sqlite = SqliteOption(option);
    Fields.FileName = sqlite.Database;
    Fields.UseUnicode = sqlite.UseUnicodeOn();
    Fields.Password = sqlite.Password;
    Fields.SavePassword = sqlite.SavePassword;
    NotifyStateChanged();
}

void TSqliteLogonForm::SaveToOption(TDBLogonOption &option) const
{
    TSqliteDBLogonOption &sqlite = SqliteOption(option);
    sqlite.Database = Fields.FileName;
    sqlite.UseUnicode = Fields.UseUnicode ? QStringLiteral("True") : QStringLiteral("False");
    sqlite.Password = Fields.Password;
    sqlite.SavePassword = Fields.SavePassword;
}

QString TSqliteLogonForm::GetConnectHint() const
{
    return QStringLiteral("  Sqlite file: ") + Fields.FileName;
}

bool TSqliteLogonForm::ValidateInput()
{
    if (Fields.FileName.isEmpty())
        return Refuse(QStringLiteral("Please input Sqlite file name."), QStringLiteral("edtSqliteFile"));
    return true;
}

void TSqliteLogonForm::DoConnect()
{
    const QString opened = TSqliteEncryptionTrial::Connect(*Connection, Fields.Password, QString(),
                                                           [this] { TDBLogonForm::DoConnect(); }, &AttemptErrors);
    // Session and batch files written from this logon name the cipher, so that their
    // unattended runs open the file the same way.
    SqliteOption(*LogonOption).EncryptionAlgorithm = opened == QLatin1String("leDefault") ? QString() : opened;
}

void TSqliteLogonForm::BeforeConnect()
{
    if (IsTargetSide() && !QFileInfo::exists(Fields.FileName))
        CreateDatabase(Fields.FileName);
}

void TSqliteLogonForm::CreateDatabase(const QString &fileName)
{
    StringList &options = Connection->specificOptions();
    Connection->disconnect();
    Connection->setDatabase(fileName);
    // A key left from an earlier logon must not encrypt the new file; the connect that follows
    // chooses the encryption from the password typed now.
    options.setValue(AlgorithmOption, QStringLiteral("leDefault"));
    options.setValue(KeyOption, QString());
    options.setValue(QStringLiteral("Direct"), QStringLiteral("True"));
    options.setValue(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
    try {
        Connection->connect();
    } catch (...) {
        options.setValue(QStringLiteral("ForceCreateDatabase"), QString());
        throw;
    }
    // Later logons on this connection (session files, command lines) must still fail on a
    // missing file instead of creating it.
    options.setValue(QStringLiteral("ForceCreateDatabase"), QString());
    Connection->disconnect();
}

TNewFileDialog TSqliteLogonForm::NewFileDialog() const
{
    return {QStringLiteral("New SQLite File"), QStringLiteral("db"), FileFilter};
}

void TSqliteLogonForm::TakeNewFile(const QString &fileName)
{
    CreateDatabase(fileName);
}
