#include "SqliteStatement.h"

#include "../ReusedText.h"
#include "../Params.h"
#include "../UndecodedText.h"
#include "util/Exception.h"

#include <QRegularExpression>

#include <utility>

namespace dbc {

namespace {

// The column's text into `target`, which holds the text of an earlier row: a string that
// nothing else shares keeps its storage, so reading a table allocates no string per value.
// It is read as UTF-8, the form a database file keeps its text in: asking SQLite for UTF-16
// makes it convert into a buffer of its own for every value, where Qt's decoder converts in one
// pass. Text that is not plain ASCII goes through that decoder, unless it is not UTF-8 at all:
// SQLite keeps whatever bytes it was given as text, and a decoding would hide the bytes it
// could not read behind U+FFFD.
void readColumnText(const SqliteApi &api, sqlite3_stmt *stmt, int column, QVariant &target)
{
    const auto *text = reinterpret_cast<const char *>(api.column_text(stmt, column));
    const int bytes = api.column_bytes(stmt, column);
    if (target.typeId() == QMetaType::QString && setAsciiText(*static_cast<QString *>(target.data()), text, bytes))
        return;
    if (QByteArrayView(text, bytes).isValidUtf8())
        target = QString::fromUtf8(text, bytes);
    else
        target = QVariant::fromValue(UndecodedText{QByteArray(text, bytes)});
}

QByteArray columnBytes(const SqliteApi &api, sqlite3_stmt *stmt, int column)
{
    const void *data = api.column_blob(stmt, column);
    const int bytes = api.column_bytes(stmt, column);
    // A zero-length value is still a value, never NULL.
    return bytes > 0 ? QByteArray(static_cast<const char *>(data), bytes) : QByteArray("");
}

// Reads the ISO forms SQLite's date functions write: "yyyy-mm-dd", "hh:mm[:ss[.fff]]" and both
// joined by a blank or "T". Anything else stays as it was.
QVariant isoDateValue(const QString &text, FieldType type)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(?:(\\d{4})-(\\d{2})-(\\d{2}))?[ T]?(?:(\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,9}))?)?)?$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch() || text.trimmed().isEmpty())
        return text;
    const bool hasDate = m.hasCaptured(1);
    const bool hasTime = m.hasCaptured(4);
    const QDate date = hasDate ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
    const int ms = m.hasCaptured(7) ? m.captured(7).left(3).leftJustified(3, u'0').toInt() : 0;
    const QTime time = hasTime ? QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms)
                               : QTime(0, 0);
    if ((hasDate && !date.isValid()) || !time.isValid())
        return text;
    if (type == ftTime)
        return hasTime && !hasDate ? QVariant(time) : QVariant(text);
    if (!hasDate)
        return text;
    if (type == ftDate && !hasTime)
        return date;
    // Stored dates carry no time zone; as local times some would fall into a daylight-saving gap.
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

SqliteStatement::SqliteStatement(const SqliteApi &api, sqlite3 *db, const QString &sql,
                                 const SqliteTypeMap &typeMap, const SqliteInterrupt &interrupt)
    : m_api(api), m_db(db), m_typeMap(typeMap), m_interrupt(interrupt)
{
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    if (m_api.prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &m_stmt, &tail) != SQLITE_OK)
        fail();
    // Comments and blanks may follow the statement; a second statement may not.
    while (tail && *tail) {
        sqlite3_stmt *extra = nullptr;
        const char *next = nullptr;
        const int rc = m_api.prepare_v2(m_db, tail, -1, &extra, &next);
        m_api.finalize(extra);
        if (rc != SQLITE_OK || extra) {
            m_api.finalize(m_stmt);
            throw Exception(QStringLiteral("The text holds more than one statement; run it as a script"));
        }
        tail = next;
    }
    readMarkers();
    describeColumns();
}

SqliteStatement::~SqliteStatement()
{
    m_api.finalize(m_stmt);
}

bool SqliteStatement::returnsRows() const
{
    return m_stmt && m_api.column_count(m_stmt) > 0;
}

void SqliteStatement::bind(const Params &params)
{
    if (!m_stmt)
        return;
    m_api.clear_bindings(m_stmt);
    const std::vector<int> &indexes = markerParams(params);
    for (size_t i = 0; i < indexes.size(); ++i)
        bindValue(static_cast<int>(i) + 1, params[indexes[i]].value());
}

void SqliteStatement::readMarkers()
{
    const int count = m_stmt ? m_api.bind_parameter_count(m_stmt) : 0;
    for (int i = 1; i <= count; ++i) {
        const char *marker = m_api.bind_parameter_name(m_stmt, i);
        // A nameless marker is a "?"; the others keep their prefix character (":", "@", "$").
        m_markerNames.append(marker ? QString::fromUtf8(marker + 1) : QString());
    }
}

const std::vector<int> &SqliteStatement::markerParams(const Params &params)
{
    bool valid = m_mappedParams == &params && m_markerParams.size() == static_cast<size_t>(m_markerNames.size());
    for (size_t i = 0; valid && i < m_markerParams.size(); ++i) {
        const int index = m_markerParams[i];
        valid = index < params.count()
                && params[index].name().compare(m_markerNames.at(static_cast<int>(i)), Qt::CaseInsensitive) == 0;
    }
    if (valid)
        return m_markerParams;
    m_markerParams.clear();
    m_mappedParams = &params;
    for (const QString &name : std::as_const(m_markerNames)) {
        if (name.isEmpty())
            throw Exception(QStringLiteral("Positional parameters (\"?\") are not supported; use \":name\""));
        const int index = params.indexOf(name);
        if (index < 0)
            throw Exception(QStringLiteral("Parameter '%1' not found").arg(name));
        m_markerParams.push_back(index);
    }
    return m_markerParams;
}

void SqliteStatement::bindPositional(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bindValue(i + 1, values.at(i));
}

void SqliteStatement::bindValue(int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = m_api.bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = m_api.bind_int64(m_stmt, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            rc = m_api.bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = m_api.bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // sqlite3_bind_blob with a null pointer would bind NULL, not an empty value.
            static const char empty = 0;
            rc = m_api.bind_blob64(m_stmt, index, bytes.isEmpty() ? &empty : bytes.constData(),
                                     static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString text = value.toString();
            rc = m_api.bind_text16(m_stmt, index, text.utf16(), static_cast<int>(text.size() * 2),
                                     SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail();
}

void SqliteStatement::execute()
{
    reset();
    if (!m_stmt)
        return;
    m_done = false;
    // SQLite's change count still holds the count of an earlier INSERT, UPDATE or DELETE after a
    // statement that changes no rows; the running total tells whether this run changed any. The
    // count itself leaves out rows changed by triggers.
    const sqlite3_int64 before = m_api.totalChangedRows(m_db);
    m_rowPending = step();
    const bool changed = m_api.totalChangedRows(m_db) != before;
    m_rowsAffected = !returnsRows() && changed ? m_api.changedRows(m_db) : 0;
    describeColumns();
}

bool SqliteStatement::fetch(QVector<QVariant> &values)
{
    if (!m_nextRowFailure.isEmpty())
        throw Exception(std::exchange(m_nextRowFailure, QString()));
    if (!m_rowPending && !step())
        return false;
    m_rowPending = false;
    values.resize(static_cast<int>(m_columns.size()));
    QVariant *value = values.data();
    for (int i = 0; i < values.size(); ++i)
        readValue(i, value[i]);
    // Stepping on at once lets SQLite free its own copy of a large value read out of overflow
    // pages, which it would otherwise hold for as long as this row is used. A failure of that
    // step belongs to the next row, and is raised when that row is asked for.
    try {
        m_rowPending = step();
    } catch (const Exception &error) {
        m_nextRowFailure = error.message();
    }
    return true;
}

void SqliteStatement::reset()
{
    if (m_stmt)
        m_api.reset(m_stmt);
    m_nextRowFailure.clear();
    m_rowPending = false;
    m_done = true;
    m_rowsAffected = 0;
}

bool SqliteStatement::step()
{
    if (m_done)
        return false;
    const SqliteInterrupt::Step marked(&m_interrupt);
    const int rc = m_api.step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    m_done = true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

void SqliteStatement::describeColumns()
{
    m_columns.clear();
    if (!m_stmt)
        return;
    const int count = m_api.column_count(m_stmt);
    for (int i = 0; i < count; ++i) {
        const auto *name = static_cast<const QChar *>(m_api.column_name16(m_stmt, i));
        const auto *declared = static_cast<const QChar *>(m_api.column_decltype16(m_stmt, i));
        const int storageClass = m_rowPending ? m_api.column_type(m_stmt, i) : SQLITE_NULL;
        m_columns.push_back(m_typeMap.column(name ? QString(name) : QString(),
                                             declared ? QString(declared) : QString(), storageClass));
    }
}

void SqliteStatement::readValue(int column, QVariant &target) const
{
    const int storageClass = m_api.column_type(m_stmt, column);
    if (storageClass == SQLITE_NULL) {
        target.clear();
        return;
    }
    const FieldType type = m_columns[static_cast<size_t>(column)].type;
    if (isBinaryFieldType(type)) {
        target = columnBytes(m_api, m_stmt, column);
        return;
    }
    switch (storageClass) {
    case SQLITE_INTEGER:
        target.setValue<qint64>(m_api.column_int64(m_stmt, column));
        return;
    case SQLITE_FLOAT:
        target.setValue<double>(m_api.column_double(m_stmt, column));
        return;
    case SQLITE_BLOB:
        target = columnBytes(m_api, m_stmt, column);
        return;
    default:
        readColumnText(m_api, m_stmt, column, target);
        if (isDateFieldType(type) && target.typeId() == QMetaType::QString)
            target = isoDateValue(*static_cast<const QString *>(target.constData()), type);
        return;
    }
}

void SqliteStatement::fail() const
{
    throw Exception(QString::fromUtf8(m_api.errmsg(m_db)));
}

} // namespace dbc
