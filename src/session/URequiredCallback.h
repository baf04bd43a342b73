// Calling the window's reactions that the session logic cannot do without.
#pragma once

#include "util/Exception.h"

#include <QString>

// Callback itself when it is bound; otherwise raises "<What> is not bound". The window binds
// every question and message before the logic can ask them, so an unbound one is a wiring fault
// that must neither crash nor pass for an answer.
template <class Function>
const Function &RequiredCallback(const Function &Callback, const QString &What)
{
    if (!Callback)
        throw Exception(What + QStringLiteral(" is not bound"));
    return Callback;
}
