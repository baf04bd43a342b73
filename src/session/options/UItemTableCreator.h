// Creation of a destination table for a tables-to-tables item whose table does not exist yet.
#pragma once

#include <QString>

#include <memory>

class TSourceOptions;

// Builds a destination table from a source item. The table creators of the destination kind
// provide the implementation; the item map only asks for a table and uses the name it got.
class TItemTableCreator
{
public:
    virtual ~TItemTableCreator() = default;

    // Creates a table for Source named Name (or a name derived from it) in Schema of the
    // destination database, and returns the name it was created under. Raises on failure.
    virtual QString CreateTable(TSourceOptions *Source, const QString &Schema,
                                const QString &Name) = 0;
    // Forgets what the last creation left behind, before the next item.
    virtual void Reset() {}

    // The creator that new table map destination columns use; none until one is installed.
    static TItemTableCreator *Default();
    // Installs Creator (not owned) as the default; null removes it.
    static void SetDefault(TItemTableCreator *Creator);
};
