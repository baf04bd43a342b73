/*
 * Moves the Access logon fields between the page and a TAccessDBLogonOption, checks that a file
 * name was given, and creates a missing database file through TAccessCreator before connecting.
 * LoadFromOption and SaveToOption mirror each other, except that the option holds UseUnicode as
 * the text "True" or "False" while the page holds a flag.
 */
#include "db/access/UAccessLogonForm.h"

#include "db/access/UAccessCreator.h"
#include "db/access/UAccessDBLogonOption.h"
#include "session/URttiUtil.h"
#include "util/Exception.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The caller must pass a TAccessDBLogonOption, since the cast result is dereferenced directly.
TAccessDBLogonOption &AccessOption(TDBLogonOption &option)
{
    return *TRttiUtil::CastTo<TAccessDBLogonOption>(&option);
}

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

void TAccessLogonForm::LoadFromOption(TDBLogonOption &option)
{
    const TAccessDBLogonOption &access = AccessOption(option);
    Fields.FileName = access.Database;
    Fields.Username = access.Username;
    // UseUnicodeOn turns the stored text into the page's flag, and SaveToOption writes it back as
    // "True" or "False".
    Fields.UseUnicode = access.UseUnicodeOn();
    Fields.Password = access.Password;
    Fields.SavePassword = access.SavePassword;
    NotifyStateChanged();
}

void TAccessLogonForm::SaveToOption(TDBLogonOption &option) const
{
    TAccessDBLogonOption &access = AccessOption(option);
    access.Database = Fields.FileName;
    access.Username = Fields.Username;
    access.UseUnicode = Fields.UseUnicode ? QStringLiteral("True") : QStringLiteral("False");
    access.Password = Fields.Password;
    access.SavePassword = Fields.SavePassword;
}

QString TAccessLogonForm::GetConnectHint() const
{
    return QStringLiteral("  Please close Access file ") + Quoted(Fields.FileName)
           + QStringLiteral(" if it opened in other program.");
}

bool TAccessLogonForm::ValidateInput()
{
    if (Fields.FileName.isEmpty())
        return Refuse(QStringLiteral("Please input Access file name."), QStringLiteral("edtAccessFile"));
    return true;
}

void TAccessLogonForm::BeforeConnect()
{
    const QFileInfo file(Fields.FileName);
    // An existing file is opened as it is, and its password is not touched here.
    if (file.exists())
        return;
    const QString folder = file.path();
    if (!QDir(folder).exists())
        throw Exception(QStringLiteral("Directory ") + Quoted(QDir::toNativeSeparators(folder))
                        + QStringLiteral(" not exists."));
    // The new file gets the page's user name and password, so the connect that follows can log on
    // with the same values.
    TAccessCreator creator;
    creator.FileName = Fields.FileName;
    creator.UserName = Fields.Username;
    creator.Password = Fields.Password;
    creator.CreateDatabase();
}

TNewFileDialog TAccessLogonForm::NewFileDialog() const
{
    return {QStringLiteral("New Access File"), QStringLiteral("mdb"),
            QStringLiteral("Access files (*.mdb;*.accdb)|*.mdb;*.accdb")};
}
