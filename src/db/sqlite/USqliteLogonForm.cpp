#include "db/sqlite/USqliteLogonForm.h"

#include "db/sqlite/USqliteDBLogonOption.h"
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

const QStringList TSqliteLogonForm::EncryptionAlgorithms = {
    QStringLiteral("leTripleDES"), QStringLiteral("leBlowfish"), QStringLiteral("leAES128"),
    QStringLiteral("leAES192"),    QStringLiteral("leAES256"),   QStringLiteral("leCast128"),
    QStringLiteral("leRC4")};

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
    AttemptErrors.clear();
    if (Fields.Password.trimmed().isEmpty()) {
        ConnectWith(QStringLiteral("leDefault"), QString());
        return;
    }
    for (const QString &algorithm : EncryptionAlgorithms) {
        try {
            ConnectWith(algorithm, Fields.Password);
            return;
        } catch (const Exception &e) {
            AttemptErrors.append(e.message());
        }
    }
    throw Exception(AttemptErrors.last());
}

void TSqliteLogonForm::ConnectWith(const QString &algorithm, const QString &key)
{
    Connection->specificOptions().setValue(AlgorithmOption, algorithm);
    Connection->specificOptions().setValue(KeyOption, key);
    TDBLogonForm::DoConnect();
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
