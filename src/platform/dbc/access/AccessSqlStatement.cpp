#include "AccessSqlStatement.h"

#include "../Params.h"
#include "AccessSession.h"
#include "util/Exception.h"

#include <QRegularExpression>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whether the statement's first word (after blanks, comments and opening parentheses) starts
// a statement that changes the database. Reads must not open the writer: it locks the file and
// refuses files it cannot write back, which a reader opens fine.
bool changesDatabase(const QString &sql)
{
    static const QRegularExpression firstWord(QStringLiteral(R"(^(?:\s+|--[^\n]*|/\*.*?\*/|\()*([A-Za-z]+))"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QStringList changing{QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                      QStringLiteral("CREATE"), QStringLiteral("DROP"),   QStringLiteral("ALTER")};
    const QRegularExpressionMatch match = firstWord.match(sql);
    return match.hasMatch() && changing.contains(match.captured(1), Qt::CaseInsensitive);
}

// Copies a bound value of the given type id (UnknownType for NULL) into the one kept for planning
// again. A value of the type already kept is assigned in place (setValue reuses the storage): a
// QVariant assignment would tear the old one down and build anew.
void keepBound(QVariant &kept, const QVariant &value, int type)
{
    switch (type) {
    case QMetaType::QString:
        kept.setValue(*static_cast<const QString *>(value.constData()));
        break;
    case QMetaType::LongLong:
        kept.setValue(*static_cast<const qlonglong *>(value.constData()));
        break;
    case QMetaType::Double:
        kept.setValue(*static_cast<const double *>(value.constData()));
        break;
    default:
        kept = value;
        break;
    }
}

} // namespace

// The text as UTF-8 in a buffer kept from value to value; ASCII, nearly all text, is narrowed as
// it is, and any other text is converted once it shows a character beyond ASCII.
std::string_view AccessSqlStatement::utf8(const QString &text)
{
    const auto size = static_cast<std::size_t>(text.size());
    const char16_t *from = reinterpret_cast<const char16_t *>(text.constData());
    m_text.resize(size);
    char *to = m_text.data();
    std::size_t i = 0;
    char16_t all = 0;
#if defined(__SSE2__)
    // Sixteen characters at a time: packed to bytes with saturation, which only ASCII survives
    // unchanged, and that is what the test of their bits decides.
    __m128i bits = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i + 8));
        bits = _mm_or_si128(bits, _mm_or_si128(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_packus_epi16(low, high));
    }
    const __m128i beyondAscii = _mm_and_si128(bits, _mm_set1_epi16(static_cast<short>(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(beyondAscii, _mm_setzero_si128())) != 0xFFFF)
        all = 0x80;
#endif
    for (; i < size; ++i) {
        all |= from[i];
        to[i] = static_cast<char>(from[i]);
    }
    if (all >= 0x80) {
        const QByteArray bytes = text.toUtf8();
        m_text.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return m_text;
}

AccessSqlStatement::AccessSqlStatement(AccessSession &session, const QString &sql, const AccessTypeMap &typeMap)
    : m_session(session), m_sql(sql), m_changesDatabase(changesDatabase(sql)), m_typeMap(typeMap),
      m_statement(prepareStatement())
{
    m_bound.resize(static_cast<int>(m_statement.parameterCount()));
}

accessdb::Statement AccessSqlStatement::prepareStatement()
{
    accessdb::Writer *writer = m_changesDatabase ? &m_session.writer() : nullptr;
    m_reader = m_session.reader();
    m_readerVersion = m_session.readerVersion();
    const accessdb::SqlTarget target{m_reader.get(), writer, &m_session.interrupter()};
    return engineCall([&] { return accessdb::Statement(target, m_sql.toStdString()); });
}

void AccessSqlStatement::replanIfReaderChanged()
{
    if (m_readerVersion == m_session.readerVersion())
        return;
    m_statement = prepareStatement();
    for (int i = 0; i < m_bound.size(); ++i)
        bindValue(static_cast<std::size_t>(i), m_bound[i], m_bound[i].isNull());
}

AccessSqlStatement::~AccessSqlStatement() = default;

// Every parameter of the statement gets a value here, so nothing is cleared first.
void AccessSqlStatement::bind(const Params &params)
{
    const std::vector<int> &positions = positionsIn(params);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Param &param = params[positions[i]];
        bindValue(i, param.value(), param.isNull());
    }
}

// A prepared statement is bound from the same list on every run, so the names are looked up
// again only when the list's names changed: its generation tells.
const std::vector<int> &AccessSqlStatement::positionsIn(const Params &params)
{
    if (m_positionsKnown && params.generation() == m_listGeneration)
        return m_positions;
    m_positionsKnown = false;
    m_positions.clear();
    for (std::size_t i = 0; i < m_statement.parameterCount(); ++i) {
        const QString name = QString::fromStdString(m_statement.parameterName(i));
        if (name.isEmpty())
            throw Exception(QStringLiteral("Positional parameters (\"?\") are not supported; use \":name\""));
        const int index = params.indexOf(name);
        if (index < 0)
            throw Exception(QStringLiteral("Parameter '%1' not found").arg(name));
        m_positions.push_back(index);
    }
    m_listGeneration = params.generation();
    m_positionsKnown = true;
    return m_positions;
}

void AccessSqlStatement::bindValue(std::size_t index, const QVariant &value, bool null)
{
    const int type = null ? QMetaType::UnknownType : value.typeId();
    keepBound(m_bound[static_cast<int>(index)], value, type);
    engineCall([&] {
        switch (type) {
        case QMetaType::UnknownType:
            m_statement.bind(index, accessdb::Value{});
            break;
        case QMetaType::Bool:
            m_statement.bind(index, accessdb::Value{value.toBool()});
            break;
        case QMetaType::LongLong:
            m_statement.bind(index, accessdb::Value{std::int64_t{*static_cast<const qlonglong *>(value.constData())}});
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
            m_statement.bind(index, accessdb::Value{static_cast<std::int64_t>(value.toLongLong())});
            break;
        case QMetaType::Double:
            m_statement.bind(index, accessdb::Value{*static_cast<const double *>(value.constData())});
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            m_statement.bind(index, accessdb::Value{accessdb::Binary(bytes.begin(), bytes.end())});
            break;
        }
        case QMetaType::QString:
            m_statement.bindText(index, utf8(*static_cast<const QString *>(value.constData())));
            break;
        default:
            m_statement.bindText(index, utf8(value.toString()));
            break;
        }
    });
}

// Every run binds its values first, so nothing bound is needed after it. A large object is let
// go at once: kept, it would still be held when the next row's is made.
void AccessSqlStatement::releaseLargeValues()
{
    constexpr qsizetype Large = 64 * 1024;
    for (int i = 0; i < m_bound.size(); ++i) {
        const QVariant &value = m_bound[i];
        const qsizetype size = value.typeId() == QMetaType::QByteArray ? static_cast<const QByteArray *>(value.constData())->size()
                               : value.typeId() == QMetaType::QString  ? static_cast<const QString *>(value.constData())->size()
                                                                       : 0;
        if (size > Large) {
            m_bound[i] = QVariant();
            engineCall([&] { m_statement.bind(static_cast<std::size_t>(i), accessdb::Value{}); });
        }
    }
    if (m_text.capacity() > std::size_t(Large))
        std::string().swap(m_text);
}

void AccessSqlStatement::execute()
{
    reset();
    replanIfReaderChanged();
    if (!m_statement.isQuery()) {
        m_rowsAffected = engineCall([&] { return m_statement.execute(); });
        m_session.changed();
        releaseLargeValues();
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
