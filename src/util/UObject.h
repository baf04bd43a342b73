// The common root of the program's plain objects.
#pragma once

#include <QString>

#include <typeinfo>

#if defined(__GNUG__) || defined(__clang__)
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#endif

// The source-level name of a C++ type ("TConvertTypeOptions"), the same on every compiler.
// Error messages and creation by qualified name depend on it, so it must not carry the
// compiler's decoration.
inline QString TypeDisplayName(const std::type_info &Info)
{
#if defined(__GNUG__) || defined(__clang__)
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> demangled(
        abi::__cxa_demangle(Info.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled)
        return QString::fromLatin1(demangled.get());
    return QString::fromLatin1(Info.name());
#else
    // MSVC names read "class TFoo" or "struct TFoo".
    QString name = QString::fromLatin1(Info.name());
    for (const char *prefix : {"class ", "struct "}) {
        if (name.startsWith(QLatin1String(prefix)))
            return name.mid(int(qstrlen(prefix)));
    }
    return name;
#endif
}

// Base of every object that is created by name or checked with a cast: it gives each object a
// virtual destructor, so that an owner can free it through this base, and the name of its
// most-derived class.
class TObject
{
public:
    TObject() = default;
    virtual ~TObject() = default;

    TObject(const TObject &) = default;
    TObject &operator=(const TObject &) = default;

    // The name of the object's most-derived class, for example "TTableSourceOptions".
    QString ClassName() const { return TypeDisplayName(typeid(*this)); }
};
