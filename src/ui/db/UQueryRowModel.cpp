#include "ui/db/UQueryRowModel.h"

#include "platform/dbc/Connection.h"
#include "platform/dbc/FieldType.h"
#include "platform/dbc/Query.h"
#include "util/Exception.h"

namespace {

// Longest text a cell shows; the rest of a long memo is reached by copying it.
constexpr int MaxShownChars = 1000;

bool IsNumberType(dbc::FieldType type)
{
    switch (type) {
    case dbc::ftSmallint: case dbc::ftInteger: case dbc::ftWord: case dbc::ftFloat: case dbc::ftCurrency:
    case dbc::ftBCD: case dbc::ftAutoInc: case dbc::ftLargeint: case dbc::ftFMTBcd: case dbc::ftLongWord:
    case dbc::ftShortint: case dbc::ftByte: case dbc::ftExtended: case dbc::ftSingle:
        return true;
    default:
        return false;
    }
}

// Bytes travel as one Latin-1 character per byte; a person reads them as hexadecimal digits.
QString HexOf(const QString &latin1)
{
    return QString::fromLatin1(latin1.toLatin1().toHex());
}

} // namespace

TQueryRowModel::TQueryRowModel(QObject *parent) : QAbstractTableModel(parent) {}

TQueryRowModel::~TQueryRowModel() = default;

void TQueryRowModel::SetBlockRows(int rows)
{
    BlockRows = qMax(1, rows);
    SetWindowRows(WindowRows);
}

void TQueryRowModel::SetFetchMoreRows(int rows)
{
    FetchMoreRows = qMax(1, rows);
    SetWindowRows(WindowRows);
}

void TQueryRowModel::SetWindowRows(int rows)
{
    WindowRows = qMax(rows, 2 * qMax(BlockRows, FetchMoreRows));
}

void TQueryRowModel::Open(dbc::Connection *connection, const QString &sql)
{
    beginResetModel();
    ClearState();
    try {
        Connection = connection;
        Sql = sql;
        Query = std::make_unique<dbc::Query>(connection);
        Query->setSql(sql);
        Query->setFetchRows(BlockRows);
        Query->open();
        Titles = Query->fieldNames();
        for (const dbc::Field &field : Query->fields()) {
            BinaryColumns.append(dbc::isBinaryFieldType(field.dataType()));
            NumberColumns.append(IsNumberType(field.dataType()));
        }
        Complete = false;
        QueryAtEnd = Query->eof();
        FetchedRows = ReadUntil(BlockRows);
        Complete = QueryAtEnd && WindowEnd() == FetchedRows;
    } catch (...) {
        ClearState();
        endResetModel();
        throw;
    }
    endResetModel();
}

void TQueryRowModel::Close()
{
    beginResetModel();
    ClearState();
    endResetModel();
}

void TQueryRowModel::ClearState()
{
    Query.reset();
    Window.clear();
    WindowStart = 0;
    FetchedRows = 0;
    Titles.clear();
    BinaryColumns.clear();
    NumberColumns.clear();
    QueryAtEnd = true;
    Complete = true;
    Failed = false;
}

bool TQueryRowModel::IsOpen() const
{
    return Query != nullptr;
}

int TQueryRowModel::CountRecords()
{
    if (!Query)
        return 0;
    Query->setQueryRecordCount(true);
    return Query->recordCount();
}

int TQueryRowModel::ReadUntil(int end) const
{
    const int columns = static_cast<int>(Titles.size());
    // A logoff closes the result under the model; that is no end of the rows.
    if (!QueryAtEnd && !Query->active())
        throw Exception(QStringLiteral("Connection is not connected"));
    while (WindowEnd() < end && !QueryAtEnd) {
        if (Query->eof()) {
            QueryAtEnd = true;
            break;
        }
        TRow row(columns);
        for (int c = 0; c < columns; ++c) {
            const dbc::Field &field = Query->field(c);
            if (!field.isNull())
                row[c] = field.asString();
        }
        Window.push_back(std::move(row));
        Query->next();
        if (Query->eof())
            QueryAtEnd = true;
    }
    TrimWindow();
    return WindowEnd();
}

void TQueryRowModel::TrimWindow() const
{
    while (static_cast<int>(Window.size()) > WindowRows) {
        Window.pop_front();
        ++WindowStart;
    }
}

void TQueryRowModel::ReopenAt(int row) const
{
    // A forward-only result cannot step back: it is run again and the rows before the new
    // window are passed over without being kept. Half a window before the row keeps the rows
    // around it at hand whichever way the user scrolls next.
    const int start = qMax(0, row - WindowRows / 2);
    Window.clear();
    Query->close();
    Query->open();
    QueryAtEnd = false;
    int skipped = 0;
    while (skipped < start && !Query->eof()) {
        Query->next();
        ++skipped;
    }
    WindowStart = skipped;
    QueryAtEnd = Query->eof();
}

const TQueryRowModel::TRow *TQueryRowModel::RowAt(int row) const
{
    if (!Query || row < 0 || row >= FetchedRows)
        return nullptr;
    const bool kept = row >= WindowStart && row < WindowEnd();
    if (Failed && !kept)
        return nullptr;
    try {
        // Reading on is always cheaper than running the statement again, so only a row before
        // the window reopens it.
        if (row < WindowStart)
            ReopenAt(row);
        if (row >= WindowEnd())
            ReadUntil(row + BlockRows);
    } catch (const Exception &e) {
        Fail(e.message());
        return nullptr;
    }
    if (row < WindowStart || row >= WindowEnd())
        return nullptr;
    return &Window[static_cast<size_t>(row - WindowStart)];
}

void TQueryRowModel::Fail(const QString &message) const
{
    // A result that failed part-way keeps the rows read so far and offers no more. The failure
    // may come up while the view paints, so it is reported once the window thread is free, and
    // only once.
    Complete = true;
    if (Failed)
        return;
    Failed = true;
    if (OnError)
        QMetaObject::invokeMethod(
            const_cast<TQueryRowModel *>(this), [this, message] { OnError(message); }, Qt::QueuedConnection);
}

QString TQueryRowModel::CellText(int row, int column) const
{
    const TRow *values = RowAt(row);
    if (values == nullptr || column < 0 || column >= values->size())
        return QString();
    const QVariant &value = values->at(column);
    if (!value.isValid())
        return QString();
    return BinaryColumns.at(column) ? HexOf(value.toString()) : value.toString();
}

QStringList TQueryRowModel::ColumnTitles() const
{
    return Titles;
}

void TQueryRowModel::ForEachRow(const std::function<void(const QStringList &values)> &visit) const
{
    if (!Query)
        return;
    dbc::Query all(Connection);
    all.setSql(Sql);
    all.setFetchRows(qMax(BlockRows, 500));
    all.open();
    QStringList values;
    const int columns = all.fieldCount();
    while (!all.eof()) {
        values.clear();
        for (int c = 0; c < columns; ++c) {
            const QString text = all.field(c).asString();
            values.append(c < BinaryColumns.size() && BinaryColumns.at(c) ? HexOf(text) : text);
        }
        visit(values);
        all.next();
    }
}

int TQueryRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FetchedRows;
}

int TQueryRowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Titles.size());
}

QVariant TQueryRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return NumberColumns.value(index.column()) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                   : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::EditRole)
        return QVariant();
    QString text = CellText(index.row(), index.column());
    if (role == Qt::DisplayRole && text.size() > MaxShownChars) {
        text.truncate(MaxShownChars);
        text += QChar(0x2026);
    }
    return text;
}

QVariant TQueryRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    return Titles.value(section);
}

bool TQueryRowModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && Query != nullptr && !Complete;
}

void TQueryRowModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    const int target = FetchedRows + FetchMoreRows;
    try {
        // After a look far back the window lies before the rows fetched; reading on from it
        // brings the query back to them.
        ReadUntil(target);
    } catch (const Exception &e) {
        Fail(e.message());
        return;
    }
    const int added = qMin(WindowEnd(), target) - FetchedRows;
    if (added > 0) {
        beginInsertRows(QModelIndex(), FetchedRows, FetchedRows + added - 1);
        FetchedRows += added;
        endInsertRows();
    }
    if (QueryAtEnd && WindowEnd() <= FetchedRows)
        Complete = true;
}
