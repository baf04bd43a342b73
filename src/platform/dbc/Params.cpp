#include "Params.h"

#include "util/Exception.h"

namespace dbc {

void Params::reset(const QStringList &names)
{
    m_params.clear();
    for (const QString &name : names)
        m_params.emplace_back(name);
}

Param *Params::findParam(const QString &name)
{
    for (Param &p : m_params) {
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

const Param *Params::findParam(const QString &name) const
{
    return const_cast<Params *>(this)->findParam(name);
}

Param &Params::paramByName(const QString &name)
{
    if (Param *p = findParam(name))
        return *p;
    throw Exception(QStringLiteral("Parameter '%1' not found").arg(name));
}

} // namespace dbc
