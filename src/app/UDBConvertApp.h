// The application object layer of database-to-database converters.
#pragma once

#include "app/UConvertApp.h"

#include <QString>

class TDBObjectFactory;
class TDBConvertObjectFactory;

// Knows the database kinds of the two sides. Kind names given in short form ("Mdb", "PG", …)
// are expanded to the kind names the per-kind classes are registered under.
class TDBConvertApp : public TConvertApp
{
public:
    // The running application object as a TDBConvertApp; raises "TDBConvertApp not create."
    // when there is none.
    static TDBConvertApp *DBConvertAppInstance();

    const QString &SourceDBType() const { return FSourceDBType; }
    const QString &DestDBType() const { return FDestDBType; }

    // The command-line mode. The command-line processor is not part of the program yet, so
    // there is nothing to run and the result is false.
    bool RunCmdLine() override;

protected:
    // Sets the two kind names; the side factories join once the database side exists.
    void CreateDBObjects() override;
    void FreeDBObjects() override;

    // Supply the kind names through SetSourceDBType and SetDestDBType.
    virtual void InitSourceDBType() = 0;
    virtual void InitDestDBType() = 0;

    void SetSourceDBType(const QString &Kind);
    void SetDestDBType(const QString &Kind);

private:
    QString FSourceDBType;
    QString FDestDBType;
};

// The two database sides and their convert object factories, published by the application
// object; none is owned through these variables. They stay null until the program has database
// sides to create.
extern TDBObjectFactory *SourceDBObjectFactory;
extern TDBObjectFactory *DestDBObjectFactory;
extern TDBConvertObjectFactory *SourceConvertObjectFactory;
extern TDBConvertObjectFactory *DestConvertObjectFactory;
