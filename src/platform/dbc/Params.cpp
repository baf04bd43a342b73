/*
 * Holds a statement's parameters in a vector and finds them by name without regard to case.
 */
#include "Params.h"

#include "util/Exception.h"

#include <atomic>

namespace dbc {

void Params::reset(const QStringList &names)
{
    // One counter is shared by every list. It is atomic, so lists reset on different threads never
    // share a generation. It starts at 1, so 0 marks a list never reset.
    static std::atomic<quint64> generations{0};
    m_generation = ++generations;
    m_params.clear();
    for (const QString &name : names)
        m_params.emplace_back(name);
}

int Params::indexOf(const QString &name) const
{
    // Linear search; of two names differing only in case, the first one wins.
    for (size_t i = 0; i < m_params.size(); ++i) {
        if (m_params[i].name().compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

Param *Params::findParam(const QString &name)
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : &m_params[static_cast<size_t>(index)];
}

const Param *Params::findParam(const QString &name) const
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : &m_params[static_cast<size_t>(index)];
}

Param &Params::paramByName(const QString &name)
{
    if (Param *p = findParam(name))
        return *p;
    throw Exception(QStringLiteral("Parameter '%1' not found").arg(name));
}

} // namespace dbc
