// The application object layer of database-to-database converters.
#pragma once

#include "app/UConvertApp.h"

#include <QString>

#include <memory>

class TDBObjectFactory;
class TDBConvertObjectFactory;

// Knows the database kinds of the two sides and owns their database object factories. Kind
// names given in short form ("Mdb", "PG", …) are expanded to the kind names the per-kind classes
// are registered under.
class TDBConvertApp : public TConvertApp
{
public:
    ~TDBConvertApp() override;

    // The running application object as a TDBConvertApp; raises "TDBConvertApp not create."
    // when there is none.
    static TDBConvertApp *DBConvertAppInstance();

    const QString &SourceDBType() const { return FSourceDBType; }
    const QString &DestDBType() const { return FDestDBType; }
    TDBObjectFactory *SourceDBFactory() const { return FSourceDBObjectFactory.get(); }
    TDBObjectFactory *DestDBFactory() const { return FDestDBObjectFactory; }

    // The command-line mode: runs the command-line processor.
    bool RunCmdLine() override;

    // The base's environment plus the server version of each connected side.
    QString GetEnvironmentInfo() const override;

    // "DB Type: <kind caption>\r\nVersion: <server version>" of a connected side; empty when
    // the side does not exist or is not connected.
    QString GetSourceDBInfo() const;
    QString GetDestDBInfo() const;

protected:
    TDBConvertApp();

    // Builds the two database sides of the kinds that InitSourceDBType and InitDestDBType set;
    // a side whose kind is empty has no factory.
    void CreateDBObjects() override;
    void FreeDBObjects() override;
    // The logon option of each side's logon object; null when the side does not exist.
    TDBLogonOption *GetSourceLogonOption() const override;
    TDBLogonOption *GetDestLogonOption() const override;

    // Supply the kind names through SetSourceDBType and SetDestDBType.
    virtual void InitSourceDBType() = 0;
    virtual void InitDestDBType() = 0;
    // Whether both sides share one database object factory and so one connection.
    virtual bool IsSameDB() const;

    void SetSourceDBType(const QString &Kind);
    void SetDestDBType(const QString &Kind);

private:
    QString FSourceDBType;
    QString FDestDBType;
    std::unique_ptr<TDBObjectFactory> FSourceDBObjectFactory;
    // The destination side: the source factory itself when IsSameDB, else FDestDBObjectFactoryOwned.
    TDBObjectFactory *FDestDBObjectFactory = nullptr;
    std::unique_ptr<TDBObjectFactory> FDestDBObjectFactoryOwned;
};

// The two database sides and their convert object factories, published by the application
// object; none is owned through these variables. The convert object factories stay null until
// the conversion engine provides them.
extern TDBObjectFactory *SourceDBObjectFactory;
extern TDBObjectFactory *DestDBObjectFactory;
extern TDBConvertObjectFactory *SourceConvertObjectFactory;
extern TDBConvertObjectFactory *DestConvertObjectFactory;
