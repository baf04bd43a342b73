// The parameters of a statement.
#pragma once

#include "Param.h"

#include <QStringList>

#include <vector>

namespace dbc {

/// The ":name" parameters of a statement, in order of first appearance in its text.
class Params
{
public:
    /// Replaces the parameters by new, empty ones with these names.
    void reset(const QStringList &names);
    /// Names the list of names: lists with the same generation have the same names in the same
    /// order (copies keep it; every `reset` of any list makes a new one).
    quint64 generation() const { return m_generation; }

    int count() const { return static_cast<int>(m_params.size()); }
    Param &operator[](int index) { return m_params.at(static_cast<size_t>(index)); }
    const Param &operator[](int index) const { return m_params.at(static_cast<size_t>(index)); }

    /// Index of the parameter named `name` (compared without regard to case), or -1.
    int indexOf(const QString &name) const;
    /// The parameter named `name` (compared without regard to case), or null.
    Param *findParam(const QString &name);
    const Param *findParam(const QString &name) const;
    /// The parameter named `name`; raises an `Exception` "Parameter 'name' not found" when there
    /// is none.
    Param &paramByName(const QString &name);

    std::vector<Param>::const_iterator begin() const { return m_params.cbegin(); }
    std::vector<Param>::const_iterator end() const { return m_params.cend(); }

private:
    std::vector<Param> m_params;
    quint64 m_generation = 0;
};

} // namespace dbc
