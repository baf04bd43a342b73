// The screenshot tool's registry: each window area adds its named shots from its own file.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

/// What a shot needs: where the pictures go and the real data to show. The sample databases are
/// made on first use inside a scratch folder, so every shot sees fresh files.
class TShotContext
{
public:
    TShotContext(const QString &OutputDir, const QString &WorkDir);

    /// The Northwind SQLite database, built from the shared fixture script on first call.
    QString NorthwindPath();
    /// A new, empty Access database named FileName (".mdb" or ".accdb") in the scratch folder.
    QString NewAccessFile(const QString &FileName);
    /// A fresh path in the scratch folder for files a shot makes itself.
    QString WorkFile(const QString &FileName) const;

    /// Lays Window out, lets it paint, and saves it as "<Name>.png" in the output folder.
    /// Throws when the picture cannot be written.
    void Save(QWidget *Window, const QString &Name);
    /// Saves the first visible top-level dialog other than Except (a modal dialog opened by a
    /// shot) as "<Name>.png" once it is on screen, then closes it with Reject. Call before the
    /// code that opens the dialog.
    void SaveNextDialog(const QString &Name, QWidget *Except = nullptr);

    const QString &OutputDir() const { return FOutputDir; }

private:
    QString FOutputDir;
    QString FWorkDir;
    QString FNorthwind;
};

using TShotFunction = std::function<void(TShotContext &)>;

struct TShot {
    QString name;
    TShotFunction run;
};

/// All registered shots in registration order.
std::vector<TShot> &ShotRegistry();

/// Adds a shot at start-up: `static const TShotRegistrar reg("main-logged-off", &Shot);` in a
/// shot file. The shot files are compiled into the tool itself (not an archive), so the linker
/// keeps every registrar.
struct TShotRegistrar {
    TShotRegistrar(const char *Name, TShotFunction Run);
};
