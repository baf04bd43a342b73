// The command-line runner of the database conversion program.
#pragma once

#include "app/UCmdLineProcessor.h"

class TDBConvertObjectFactory;
class TDBObjectFactory;

/// Logs on to both sides (from logon arguments, or from the "SourceDB" and "TargetDB" sections
/// of the session file), then runs exactly one action, the first of: `workspace` (every session
/// file listed in it), `session`, `source_sql`, `dest_sql`, `sql` (an SQL script file), `tables`
/// (SQLite tables into an Access file, created when missing: TTablesCmdHandler).
class TDBConvertCmdLineProcessor : public TCmdLineProcessor
{
public:
    using TCmdLineProcessor::TCmdLineProcessor;

    void SetSourceDBObjectFactory(TDBObjectFactory *Factory) { FSourceDBObjectFactory = Factory; }
    void SetDestDBObjectFactory(TDBObjectFactory *Factory) { FDestDBObjectFactory = Factory; }
    void SetSourceConvertObjectFactory(TDBConvertObjectFactory *Factory) { FSourceConvertObjectFactory = Factory; }
    void SetDestConvertObjectFactory(TDBConvertObjectFactory *Factory) { FDestConvertObjectFactory = Factory; }

protected:
    /// True when the logon and the action succeeded; every failure is also logged.
    bool DoExecute() override;

private:
    bool Logon();
    bool LogonSide(TDBObjectFactory *Factory, bool UseParams, const QStringList &Sections, const QString &Failure);
    bool SessionHasSection(const QString &Section) const;
    bool HasLogonParams() const;
    bool RunWorkspace();
    bool RunSession();
    bool ExecuteSqlFile();
    bool IsTablesAction() const;
    bool RunTables();

    QString FWorkspaceFile;
    QString FSessionFile;
    QString FSqlFile;
    QString FSqlTarget;
    TDBObjectFactory *FSourceDBObjectFactory = nullptr;
    TDBObjectFactory *FDestDBObjectFactory = nullptr;
    TDBConvertObjectFactory *FSourceConvertObjectFactory = nullptr;
    TDBConvertObjectFactory *FDestConvertObjectFactory = nullptr;
};
