#include "AccessSqlStatement.h"

#include "../Params.h"
#include "util/Exception.h"

#include <accessdb/Error.h>

namespace dbc {

namespace {

template <typename F>
auto engineCall(F &&call) -> decltype(call())
{
    try {
        return call();
    } catch (const accessdb::Error &e) {
        throw Exception(QString::fromStdString(e.what()));
    }
}

accessdb::Statement prepareStatement(const accessdb::Database &database, const QString &sql)
{
    return engineCall([&] { return accessdb::Statement(accessdb::SqlTarget{&database, nullptr}, sql.toStdString()); });
}

} // namespace

AccessSqlStatement::AccessSqlStatement(const accessdb::Database &database, const QString &sql,
                                       const AccessTypeMap &typeMap)
    : m_typeMap(typeMap), m_statement(prepareStatement(database, sql))
{
}

AccessSqlStatement::~AccessSqlStatement() = default;

void AccessSqlStatement::bind(const Params &params)
{
    m_statement.clearBindings();
    for (std::size_t i = 0; i < m_statement.parameterCount(); ++i) {
        const QString name = QString::fromStdString(m_statement.parameterName(i));
        if (name.isEmpty())
            throw Exception(QStringLiteral("Positional parameters (\"?\") are not supported; use \":name\""));
        const int index = params.indexOf(name);
        if (index < 0)
            throw Exception(QStringLiteral("Parameter '%1' not found").arg(name));
        bindValue(i, params[index].value());
    }
}

void AccessSqlStatement::bindValue(std::size_t index, const QVariant &value)
{
    engineCall([&] {
        if (value.isNull()) {
            m_statement.bind(index, accessdb::Value{});
            return;
        }
        switch (value.typeId()) {
        case QMetaType::Bool:
            m_statement.bind(index, accessdb::Value{value.toBool()});
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            m_statement.bind(index, accessdb::Value{static_cast<std::int64_t>(value.toLongLong())});
            break;
        case QMetaType::Double:
            m_statement.bind(index, accessdb::Value{value.toDouble()});
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            m_statement.bind(index, accessdb::Value{accessdb::Binary(bytes.begin(), bytes.end())});
            break;
        }
        default:
            m_statement.bindText(index, value.toString().toStdString());
            break;
        }
    });
}

void AccessSqlStatement::execute()
{
    reset();
    if (!m_statement.isQuery()) {
        m_rowsAffected = engineCall([&] { return m_statement.execute(); });
        return;
    }
    engineCall([&] {
        m_result = m_statement.query();
        m_rowPending = m_result->next();
    });
    const auto &names = m_result->columnNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const accessdb::Value none;
        const accessdb::Value &first = m_rowPending ? m_result->values().at(i) : none;
        m_columns.push_back(m_typeMap.columnForValue(QString::fromStdString(names[i]), first));
    }
}

bool AccessSqlStatement::fetch(QVector<QVariant> &values)
{
    if (!m_result)
        return false;
    if (!m_rowPending && !engineCall([&] { return m_result->next(); })) {
        m_result.reset();
        return false;
    }
    m_rowPending = false;
    const auto &row = m_result->values();
    values.resize(static_cast<int>(row.size()));
    for (std::size_t i = 0; i < row.size(); ++i)
        values[static_cast<int>(i)] = AccessTypeMap::value(row[i]);
    return true;
}

void AccessSqlStatement::reset()
{
    m_result.reset();
    m_columns.clear();
    m_rowPending = false;
    m_rowsAffected = 0;
}

} // namespace dbc
