// quillmoor_screenshots DIR [NAME...]: opens the program's windows with real data on the current
// display and saves one PNG per window into DIR. With names, only the shots whose names start
// with one of them are taken. Run it under a virtual display (scripts/screenshots does).
#include "ShotRegistry.h"

#include "app/UQuillmoor.h"
#include "app/UStartup.h"
#include "util/Exception.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

namespace {

bool Selected(const QString &Name, const QStringList &Filters)
{
    if (Filters.isEmpty())
        return true;
    for (const QString &filter : Filters)
        if (Name.startsWith(filter))
            return true;
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: quillmoor_screenshots DIR [NAME...]\n");
        return 2;
    }
    // The windows read and write the user's settings and data folder; a scratch home keeps the
    // pictures independent of whoever runs the tool and leaves their settings alone.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quillmoor-shots-XXXXXX"));
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("XDG_DOCUMENTS_DIR", root + "/Documents");

    QApplication application(argc, argv);
    const QString outputDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(outputDir)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    QStringList filters;
    for (int i = 2; i < argc; ++i)
        filters << QString::fromLocal8Bit(argv[i]);

    int failures = 0;
    try {
        TStartup::InitializeUnits();
        // The windows log on through the application object's factories.
        if (TQuillmoor::GetInstance() == nullptr)
            throw Exception(QStringLiteral("the application object could not be created"));
        QDir(home.path()).mkpath(QStringLiteral("work"));
        TShotContext context(outputDir, home.filePath(QStringLiteral("work")));
        for (const TShot &shot : ShotRegistry()) {
            if (!Selected(shot.name, filters))
                continue;
            try {
                shot.run(context);
                std::printf("%s\n", qPrintable(QDir(outputDir).filePath(shot.name + ".png")));
            } catch (const Exception &e) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(shot.name), qPrintable(e.message()));
                ++failures;
            } catch (const std::exception &e) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(shot.name), e.what());
                ++failures;
            }
        }
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    TStartup::FinalizeUnits();
    return failures == 0 ? 0 : 1;
}
