/*
 * Builds an OLE DB connection string for an Access file, parses such strings back, and creates the
 * empty file. CreateDatabase goes through GetConnectionString and then ReadConnectionString, so
 * the file, password and format it uses are those the string carries. The quoting in
 * ConnectionValue and the unquoting in ParseConnectionString must stay matched for that to hold.
 */
#include "db/access/UAccessCreator.h"

#include "util/Exception.h"

#include <accessdb/DatabaseCreator.h>

#include <QFileInfo>

#include <filesystem>

namespace {

// A single quote also forces quoting, but only double quotes are doubled. For example a"b;c
// becomes "a""b;c".
QString ConnectionValue(const QString &value)
{
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"'))
                       && !value.contains(QLatin1Char('\'')) && value.trimmed() == value;
    if (plain)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString TAccessCreator::GetConnectionString() const
{
    // The suffix test ignores case, so "Shop.ACCDB" picks ACE; a name without a suffix gets Jet.
    const bool accdb = QFileInfo(FileName).suffix().toLower() == QLatin1String("accdb");
    QString text = accdb ? QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;")
                         : QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;");
    text += QStringLiteral("Data Source=") + ConnectionValue(FileName);
    // User ID is written only together with a password; a user name alone is left out.
    if (!Password.isEmpty())
        text += QStringLiteral(";User ID=") + ConnectionValue(UserName)
                + QStringLiteral(";Jet OLEDB:Database Password=") + ConnectionValue(Password);
    return text;
}

StringList TAccessCreator::ParseConnectionString(const QString &connectionString)
{
    StringList settings;
    qsizetype at = 0;
    const qsizetype size = connectionString.size();
    while (at < size) {
        // Parsing stops when no '=' remains, so trailing text without one is dropped.
        const qsizetype equals = connectionString.indexOf(QLatin1Char('='), at);
        if (equals < 0)
            break;
        // Names are trimmed. Values are trimmed only when unquoted, so a quoted value keeps its
        // outer blanks.
        const QString name = connectionString.mid(at, equals - at).trimmed();
        at = equals + 1;
        QString value;
        // A value counts as quoted only when the quote comes right after '='; a blank before it
        // leaves the quotes inside a plain value.
        const QChar quote = at < size ? connectionString.at(at) : QChar();
        if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
            // A quoted value ends at a lone quote; a doubled one stands for itself.
            for (++at; at < size; ++at) {
                if (connectionString.at(at) != quote) {
                    value += connectionString.at(at);
                } else if (at + 1 < size && connectionString.at(at + 1) == quote) {
                    value += quote;
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
            // Any text between the closing quote and the next ';' is discarded.
            const qsizetype end = connectionString.indexOf(QLatin1Char(';'), at);
            at = end < 0 ? size : end + 1;
        } else {
            const qsizetype end = connectionString.indexOf(QLatin1Char(';'), at);
            // Without a further ';' the value runs to the end of the text.
            value = connectionString.mid(at, end < 0 ? -1 : end - at).trimmed();
            at = end < 0 ? size : end + 1;
        }
        settings.addPair(name, value);
    }
    return settings;
}

TAccessCreateSettings TAccessCreator::ReadConnectionString(const QString &connectionString)
{
    const StringList settings = ParseConnectionString(connectionString);
    TAccessCreateSettings result;
    result.FileName = settings.value(QStringLiteral("Data Source"));
    result.UserName = settings.value(QStringLiteral("User ID"));
    result.Password = settings.value(QStringLiteral("Jet OLEDB:Database Password"));
    const QString provider = settings.value(QStringLiteral("Provider"));
    // Provider names compare without case. A missing provider reads as empty and so raises
    // "Unknown provider: ".
    if (provider.compare(QLatin1String("Microsoft.ACE.OLEDB.12.0"), Qt::CaseInsensitive) == 0)
        result.Accdb = true;
    else if (provider.compare(QLatin1String("Microsoft.Jet.OLEDB.4.0"), Qt::CaseInsensitive) != 0)
        throw Exception(QStringLiteral("Unknown provider: ") + provider);
    if (result.FileName.isEmpty())
        throw Exception(QStringLiteral("No Data Source in the connection string."));
    return result;
}

void TAccessCreator::CreateDatabase()
{
    const QString context = QStringLiteral("  Access file: ") + FileName;
    try {
        // The format is taken from the parsed provider, so it agrees with the suffix rule
        // GetConnectionString applied.
        const TAccessCreateSettings settings = ReadConnectionString(GetConnectionString());
        accessdb::CreateOptions options;
        options.version = settings.Accdb ? accessdb::FileVersion::Ace12 : accessdb::FileVersion::Jet4;
        options.password = settings.Password.toStdString();
        // The path is passed as UTF-16 so non-ASCII file names are kept; toStdString gives the
        // password as UTF-8.
        accessdb::createDatabase(std::filesystem::path(settings.FileName.toStdU16String()), options);
    } catch (const Exception &e) {
        throw Exception(e.message() + context);
    } catch (const std::exception &e) {
        throw Exception(QString::fromUtf8(e.what()) + context);
    }
}
