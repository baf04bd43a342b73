/*
 * Keeps two name-keyed tables of creator functions: one for plain objects built from TCreateArgs
 * and one for Qt components built with an owner. Both sit in one function-local static, so they
 * exist on first use whatever the start-up order. Registration inserts or replaces an entry.
 * Creation looks the name up and, when it is missing, raises through RaiseUnknownClass, which logs
 * first. Clear empties both tables.
 */
#include "session/URttiUtil.h"

#include "log/ULog.h"
#include "util/Exception.h"

#include <QHash>

namespace {

struct TRegistry
{
    QHash<QString, TRttiUtil::TObjectCreator> Objects;
    QHash<QString, TRttiUtil::TComponentCreator> Components;
};

TRegistry &Registry()
{
    // Built on the first call, so registration from any start-up code finds the tables ready.
    static TRegistry registry;
    return registry;
}

} // namespace

QString TRttiUtil::QualifiedNameOf(const QString &ClassName)
{
    // "TFoo" gives "U" + "Foo" + "." + "TFoo" = "UFoo.TFoo". The first character is always
    // replaced by "U", whatever it is.
    return QLatin1Char('U') + ClassName.mid(1) + QLatin1Char('.') + ClassName;
}

void TRttiUtil::RegisterClass(const QString &QualifiedName, TObjectCreator Creator)
{
    // QHash::insert replaces an entry with the same key, so the last registration of a name wins.
    Registry().Objects.insert(QualifiedName, std::move(Creator));
}

void TRttiUtil::RegisterComponentClass(const QString &QualifiedName, TComponentCreator Creator)
{
    Registry().Components.insert(QualifiedName, std::move(Creator));
}

bool TRttiUtil::IsRegistered(const QString &QualifiedName)
{
    // A name counts as registered if it is in either table, although CreateObject and
    // CreateComponent each search only their own.
    return Registry().Objects.contains(QualifiedName)
           || Registry().Components.contains(QualifiedName);
}

std::unique_ptr<TObject> TRttiUtil::CreateObject(const QString &QualifiedName)
{
    return CreateObject(QualifiedName, TCreateArgs());
}

std::unique_ptr<TObject> TRttiUtil::CreateObject(const QString &QualifiedName,
                                                 const TCreateArgs &Args)
{
    const auto found = Registry().Objects.constFind(QualifiedName);
    // RaiseUnknownClass never returns, so found is dereferenced only when the name exists.
    if (found == Registry().Objects.constEnd())
        RaiseUnknownClass(QualifiedName);
    return (*found)(Args);
}

QObject *TRttiUtil::CreateComponent(const QString &QualifiedName, QObject *Owner)
{
    const auto found = Registry().Components.constFind(QualifiedName);
    if (found == Registry().Components.constEnd())
        RaiseUnknownClass(QualifiedName);
    return (*found)(Owner);
}

void TRttiUtil::Clear()
{
    Registry().Objects.clear();
    Registry().Components.clear();
}

void TRttiUtil::RaiseCastError(const QString &TargetType, const QString &RealType)
{
    // Every checked object descends from TObject, so the expected base always reads "TObject".
    throw Exception(QStringLiteral("Cast Error: TObject to ") + TargetType
                    + QStringLiteral(", Real type: ") + RealType);
}

void TRttiUtil::RaiseUnknownClass(const QString &QualifiedName)
{
    const QString text = QStringLiteral("Can not find class type: ") + QualifiedName;
    // The error is logged before throwing, so the missing name is recorded even when a caller
    // catches the exception.
    TLog::Global()->Error(text);
    throw Exception(text);
}
