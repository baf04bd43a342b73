// Creation of classes by their qualified name and the checked cast between object classes.
#pragma once

#include "util/UObject.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>

// What a class created by name is constructed with. Most classes take nothing; wrapper pages
// take the type they wrap, set pages their item type and set kind, and a few options objects
// the convert type options they are built on.
struct TCreateArgs
{
    QStringList Texts;
    const TObject *Options = nullptr;
};

// The program's run-time type registry. A class becomes creatable by name once it has been
// registered; registration happens by explicit calls during start-up, so no class depends on a
// static initialiser that the linker might drop.
//
// A qualified name is the unit name, a point and the class name: "UTableSourceOptions.
// TTableSourceOptions". Names are matched exactly.
class TRttiUtil
{
public:
    using TObjectCreator = std::function<std::unique_ptr<TObject>(const TCreateArgs &Args)>;
    using TComponentCreator = std::function<QObject *(QObject *Owner)>;

    // The qualified name of a class that lives in the unit named after it: "TFoo" gives
    // "UFoo.TFoo".
    static QString QualifiedNameOf(const QString &ClassName);

    // Makes Creator the way to build QualifiedName, replacing an earlier registration.
    static void RegisterClass(const QString &QualifiedName, TObjectCreator Creator);

    // Registers T, built by its parameterless constructor, under the qualified name of its class.
    template <class T> static void RegisterClass()
    {
        static_assert(std::is_base_of_v<TObject, T>, "only TObject classes are created by name");
        RegisterClass(QualifiedNameOf(TypeDisplayName(typeid(T))),
                      [](const TCreateArgs &) { return std::unique_ptr<TObject>(new T()); });
    }

    // Makes Creator the way to build the component QualifiedName with an owner.
    static void RegisterComponentClass(const QString &QualifiedName, TComponentCreator Creator);

    // Registers the component class T, built by its constructor that takes the owner. OwnerT is
    // the owner type of that constructor (QWidget for forms and pages).
    template <class T, class OwnerT = QObject> static void RegisterComponentClass()
    {
        RegisterComponentClass(QualifiedNameOf(TypeDisplayName(typeid(T))), [](QObject *Owner) {
            return static_cast<QObject *>(new T(qobject_cast<OwnerT *>(Owner)));
        });
    }

    static bool IsRegistered(const QString &QualifiedName);

    // A new object of the class registered under QualifiedName; the caller owns it. An unknown
    // name is logged to the Global logger at level error and raised with the same text.
    static std::unique_ptr<TObject> CreateObject(const QString &QualifiedName);

    // The same for a class whose constructor takes arguments.
    static std::unique_ptr<TObject> CreateObject(const QString &QualifiedName,
                                                 const TCreateArgs &Args);

    // A new component of the class registered under QualifiedName, owned by Owner (Qt parent);
    // unknown names fail as in CreateObject.
    static QObject *CreateComponent(const QString &QualifiedName, QObject *Owner);

    // Object as T, or an error naming the expected and the real class. A null object stays null.
    template <class T> static T *CastTo(TObject *Object)
    {
        if (Object == nullptr)
            return nullptr;
        if (T *result = dynamic_cast<T *>(Object))
            return result;
        RaiseCastError(TypeDisplayName(typeid(T)), Object->ClassName());
    }

    // The owning form of CastTo: on a failed cast the object is freed with the error.
    template <class T> static std::unique_ptr<T> CastTo(std::unique_ptr<TObject> Object)
    {
        T *result = CastTo<T>(Object.get());
        Object.release();
        return std::unique_ptr<T>(result);
    }

    // Forgets every registration; the program calls it once while it shuts down.
    static void Clear();

private:
    [[noreturn]] static void RaiseCastError(const QString &TargetType, const QString &RealType);
    [[noreturn]] static void RaiseUnknownClass(const QString &QualifiedName);
};
