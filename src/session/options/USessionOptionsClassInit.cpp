/*
 * Registers the session options classes with TRttiUtil so the session can create them by name.
 * Classes with a default constructor go through the plain RegisterClass<T>. The five set and map
 * classes whose constructors need arguments are registered with a creator lambda instead. Each
 * lambda pulls text arguments from TCreateArgs by index, or takes a TConvertTypeOptions from its
 * Options. A missing argument, or options of the wrong type, raises an Exception that names the
 * class.
 */
#include "session/options/USessionOptionsClassInit.h"

#include "session/URttiUtil.h"
#include "session/UConvertTypeOptions.h"
#include "session/options/U1ItemDestSetOptions.h"
#include "session/options/U1ItemSourceSetOptions.h"
#include "session/options/U1To1ItemMapOptions.h"
#include "session/options/UNItemDestSetOptions.h"
#include "session/options/UNItemSourceSetOptions.h"
#include "session/options/UNTo1ItemMapOptions.h"
#include "session/options/UNToNItemMapOptions.h"
#include "session/options/UQuerySourceOptions.h"
#include "session/options/USchemaChoiceOptions.h"
#include "session/options/USchemaContainOptions.h"
#include "session/options/UTableDestOptions.h"
#include "session/options/UTableItemMapDestColumnOptions.h"
#include "session/options/UTableItemMapSourceColumnOptions.h"
#include "session/options/UTableSourceOptions.h"
#include "util/Exception.h"

namespace {

// The argument texts a set class is created with: its item type, and for source sets the set
// type.
QString ArgText(const TCreateArgs &Args, int Index, const QString &ClassName)
{
    // Index is 0-based and the message is 1-based. For example, Index 1 with a single text raises
    // "TNItemSourceSetOptions.Create Error: missing argument 2".
    if (Index >= Args.Texts.count())
        throw Exception(ClassName + QStringLiteral(".Create Error: missing argument ")
                        + QString::number(Index + 1));
    return Args.Texts.at(Index);
}

template <class T> void RegisterWithArgs(std::function<std::unique_ptr<TObject>(const TCreateArgs &)> Creator)
{
    // The registration name is derived from T's type through TypeDisplayName and QualifiedNameOf,
    // and the creator replaces default construction.
    TRttiUtil::RegisterClass(TRttiUtil::QualifiedNameOf(TypeDisplayName(typeid(T))), std::move(Creator));
}

} // namespace

void RegisterSessionOptionsClasses()
{
    TRttiUtil::RegisterClass<TTableSourceOptions>();
    TRttiUtil::RegisterClass<TQuerySourceOptions>();
    TRttiUtil::RegisterClass<TSchemaChoiceOptions>();
    TRttiUtil::RegisterClass<TTableDestOptions>();
    TRttiUtil::RegisterClass<TSchemaContainOptions>();
    TRttiUtil::RegisterClass<T1To1ItemMapOptions>();
    TRttiUtil::RegisterClass<TNTo1ItemMapOptions>();
    TRttiUtil::RegisterClass<TTableItemMapSourceColumnOptions>();
    TRttiUtil::RegisterClass<TTableItemMapDestColumnOptions>();

    // The single text argument is the item type.
    RegisterWithArgs<T1ItemSourceSetOptions>([](const TCreateArgs &Args) {
        return std::make_unique<T1ItemSourceSetOptions>(ArgText(Args, 0, QStringLiteral("T1ItemSourceSetOptions")));
    });
    RegisterWithArgs<TNItemSourceSetOptions>([](const TCreateArgs &Args) {
        // Text 0 is the item type and text 1 is the set type; fewer than two texts raises.
        return std::make_unique<TNItemSourceSetOptions>(
            ArgText(Args, 0, QStringLiteral("TNItemSourceSetOptions")),
            ArgText(Args, 1, QStringLiteral("TNItemSourceSetOptions")));
    });
    RegisterWithArgs<T1ItemDestSetOptions>([](const TCreateArgs &Args) {
        return std::make_unique<T1ItemDestSetOptions>(ArgText(Args, 0, QStringLiteral("T1ItemDestSetOptions")));
    });
    RegisterWithArgs<TNItemDestSetOptions>([](const TCreateArgs &Args) {
        return std::make_unique<TNItemDestSetOptions>(ArgText(Args, 0, QStringLiteral("TNItemDestSetOptions")));
    });
    RegisterWithArgs<TNToNItemMapOptions>([](const TCreateArgs &Args) {
        // Args.Options must point at a TConvertTypeOptions, which is passed on by reference; null
        // or another type raises.
        const auto *typeOptions = dynamic_cast<const TConvertTypeOptions *>(Args.Options);
        if (typeOptions == nullptr)
            throw Exception(QStringLiteral("TNToNItemMapOptions.Create Error: no convert type options"));
        return std::make_unique<TNToNItemMapOptions>(*typeOptions);
    });
}
