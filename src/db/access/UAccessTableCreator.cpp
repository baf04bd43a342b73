/*
 * Describes Access columns for the generic table creator: the type lists offered, the Jet names
 * they map to, the 64-character limit on column names and the dialect helper. Default and
 * auto-increment clauses are empty.
 */
#include "db/access/UAccessTableCreator.h"

#include "db/access/UAccessDBHelper.h"

TAccessTableCreator::TAccessTableCreator()
{
    // Because it is called from this constructor, any virtual fill method that Initialize calls
    // resolves to the Access override and not the base one.
    Initialize();
}

QString TAccessTableCreator::ConvertTypeName(const QString &typeText) const
{
    static const QList<std::pair<QString, QString>> displayNames{
        {QStringLiteral("Date/Time"), QStringLiteral("DateTime")},
        {QStringLiteral("AutoNumber"), QStringLiteral("Counter")},
        {QStringLiteral("Yes/No"), QStringLiteral("YESNO")},
        {QStringLiteral("OLE Object"), QStringLiteral("LONGBINARY")},
    };
    // Matching ignores case, so "date/time" also gives "DateTime". A name not in the table, such
    // as "Text(255)" or "Memo", passes through unchanged.
    for (const auto &[display, jet] : displayNames) {
        if (typeText.compare(display, Qt::CaseInsensitive) == 0)
            return jet;
    }
    return typeText;
}

bool TAccessTableCreator::SupportsDefaultValue() const
{
    return false;
}

int TAccessTableCreator::MaxFieldNameLength() const
{
    return 64;
}

std::unique_ptr<TDBHelper> TAccessTableCreator::CreateHelper() const
{
    return std::make_unique<TAccessDBHelper>();
}

QString TAccessTableCreator::GetDefaultClause() const
{
    return QString();
}

QString TAccessTableCreator::GetAutoIncrementClause() const
{
    return QString();
}

void TAccessTableCreator::FillTypeNames()
{
    TypeNames = {QStringLiteral("Text(255)"), QStringLiteral("Memo"),     QStringLiteral("Number"),
                 QStringLiteral("Integer"),   QStringLiteral("DateTime"), QStringLiteral("Date"),
                 QStringLiteral("Time"),      QStringLiteral("TimeStamp"), QStringLiteral("Currency"),
                 QStringLiteral("AutoNumber"), QStringLiteral("YesNo"),   QStringLiteral("OLE Object")};
    DefaultTypeText = QStringLiteral("Text(255)");
}

void TAccessTableCreator::FillLobTypeNames()
{
    LobTypeNames = {QStringLiteral("OLE Object"), QStringLiteral("Memo")};
}
