// Session files of every kind as another program writes them, from the format's description:
// every key they hold, in an order of their own, keys and a section this program does not know,
// a comment. Loading, saving over the file and loading again keeps every key with its value.
#include "SessionTestEnv.h"

#include "app/UMyIniFile.h"
#include "session/UConvertSession.h"

namespace {

struct HandWritten
{
    const char *file;
    QStringList load; // the lines of the [Load] section
};

QList<HandWritten> Files()
{
    const QStringList destination{
        "DestSchema=", "DestTable=Clients", "LoadType=2", "UpdateKey=ID", "SaveToSqlFile=", "SqlToSqlEncoding=",
        "DestFields=Joined;DATETIME;yyyy-mm-dd hh:nn:ss;|ID;INTEGER;;0"};
    const QStringList rowsAndMisc{"LoadRowsType=Part", "LoadRows=10", "SkipRows=1", "ErrorsToAllow=7",
                                  "LogFile=C:\\logs\\run.log", "WidenCreatedTypes=0"};
    return {
        {"table.uld",
         QStringList{"SourceType=Table", "ConvertType=TableToTable", "DestType=Table", "SourceStoreType=", "Columns=3|1",
                     "MapColumns=0", "ShowViews=1", "SourceSchema=", "SourceTable=Customers", "SelectedFields=joined,id"}
             + destination + rowsAndMisc},
        {"query.ulq",
         QStringList{"ConvertType=QueryToTable", "SourceType=Query", "DestType=Table", "SourceStoreType=", "Columns=2|1",
                     "MapColumns=0", "Sql=select id,{<br>}  joined from Customers;"}
             + destination + rowsAndMisc},
        {"similar.uls",
         QStringList{"ConvertType=TableSetToTable", "SourceType=TableSet", "DestType=Table", "SourceStoreType=",
                     "SourceSchema=", "ShowViews=0", "SelectedItems=Customers,Sales/2024", "Columns=3|1",
                     "MapColumns=0", "SourceTable=Customers", "SelectedFields=joined,id"}
             + destination + rowsAndMisc},
        {"tables.ula",
         QStringList{"ConvertType=TableSetToTableSet", "SourceType=TableSet", "DestType=TableSet", "SourceStoreType=",
                     "SourceSchema=", "ShowViews=0", "SelectedItems=Customers,Products", "Columns=", "MapColumns=0",
                     "SourceTable=Customers", "SelectedFields=", "DestSchema=", "LoadType=Struct Only",
                     "TableMaps=-1;Customers;Clients|-1;Products;Products",
                     "FieldsMaps=\"Customers=-1;id;ID;;0|0;name;;;0|-1;joined;Joined;auto detect;0\"",
                     "LoadRowsType=All", "LoadRows=0", "SkipRows=0", "ErrorsToAllow=0", "LogFile="}},
    };
}

class HandWrittenSessionTest : public SessionTestEnv
{
protected:
    // Every key of every section with its value, one "section/key=value" line each (section and
    // key in lower case), sorted.
    static std::string KeysOf(const QString &File)
    {
        const TMyIniFile ini(File);
        StringList sections;
        ini.ReadSections(sections);
        QStringList keys;
        for (const QString &section : sections) {
            StringList values;
            ini.ReadSectionValues(section, values);
            for (int i = 0; i < values.count(); ++i)
                keys.append(section.toLower() + u'/' + values.name(i).toLower() + u'=' + values.valueFromIndex(i));
        }
        keys.sort();
        return keys.join(u'\n').toStdString();
    }
};

} // namespace

TEST_F(HandWrittenSessionTest, LoadSaveReloadKeepsEveryKey)
{
    for (const HandWritten &h : Files()) {
        SCOPED_TRACE(h.file);
        const QString file = Path(QLatin1String(h.file));
        const QStringList lines = QStringList{"; written by another tool", "[Load]"} + h.load
                                  + QStringList{"MadeBy=Other Tool 2.1", "", "[SourceDB]", "DBType=Sqlite",
                                                "Database=" + dir.filePath("source.db"), "[OtherTool]", "Window=3"};
        WriteAll(file, (lines.join("\r\n") + "\r\n").toUtf8());
        const std::string written = KeysOf(file);

        std::unique_ptr<TTaskSession> loaded = sessionFactory->LoadSession(file);
        loaded->SaveToFile(file);
        EXPECT_EQ(KeysOf(file), written);
        EXPECT_TRUE(ReadAll(file).startsWith("; written by another tool\r\n"));

        std::unique_ptr<TTaskSession> reloaded = sessionFactory->LoadSession(file);
        EXPECT_TRUE(reloaded->IsSame(loaded.get()));
        EXPECT_TRUE(loaded->IsSame(reloaded.get()));
    }
}

// What the program writes loads back the same, and holds the keys and values of the format as
// another program writes them.
TEST_F(HandWrittenSessionTest, SavedSessionsLoadBackTheSame)
{
    for (const HandWritten &h : Files()) {
        SCOPED_TRACE(h.file);
        const QString handWritten = Path(QLatin1String(h.file));
        WriteAll(handWritten, ("[Load]\r\n" + h.load.join("\r\n") + "\r\n").toUtf8());
        std::unique_ptr<TTaskSession> loaded = sessionFactory->LoadSession(handWritten);

        const QString saved = Path(QStringLiteral("saved-") + QLatin1String(h.file));
        loaded->SaveToFile(saved);
        std::unique_ptr<TTaskSession> back = sessionFactory->LoadSession(saved);
        EXPECT_TRUE(back->IsSame(loaded.get()));
        EXPECT_EQ(KeysOf(saved), KeysOf(handWritten));
    }
}
