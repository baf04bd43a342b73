// Writes a table into a new Access file through the installed headers and library and reads it back.
#include <accessdb/Database.h>
#include <accessdb/SqlScript.h>
#include <accessdb/Statement.h>
#include <accessdb/Writer.h>

#include <iostream>

int main(int argc, char **argv)
{
    // Exit code 2 marks wrong usage and 1 a failed write or read-back.
    if (argc != 2) {
        std::cerr << "usage: consumer FILE.accdb\n";
        return 2;
    }
    {
        // The writer lives only in this block, so it goes out of scope before the file is opened
        // for reading.
        const auto writer = accessdb::Writer::create(argv[1]);
        // The script target gets only the writer, with a null first member; both statements run in
        // order from one string.
        const accessdb::ScriptOutcome outcome = accessdb::runSqlScript(
            {nullptr, writer.get()}, "CREATE TABLE Items (Id LONG, Name TEXT(20)); INSERT INTO Items VALUES (7, 'Pen');");
        if (outcome.failed) {
            std::cerr << outcome.error << '\n';
            return 1;
        }
        // Commit before the block ends so the table and row are in the file when it is reopened.
        writer->commit();
    }
    const auto database = accessdb::Database::open(argv[1]);
    accessdb::Cursor rows = database->cursor("Items");
    // A LONG column reads back as std::int64_t and a TEXT column as std::string.
    if (!rows.next() || std::get<std::int64_t>(rows.values()[0]) != 7 || std::get<std::string>(rows.values()[1]) != "Pen") {
        std::cerr << "the row did not read back\n";
        return 1;
    }
    std::cout << "read back Items: 7, Pen\n";
    return 0;
}
