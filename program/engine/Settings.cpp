/*
 * Reads IsAdmin from config.ini in ProgramFolder, and FullScreen and ScrollBar from config.ini in
 * UserDataFolder, all in section Config. Only the two user values are written back.
 */
#include "engine/Settings.h"

#include "engine/EngineGlobals.h"
#include "engine/StorageMessages.h"
#include "platform/IniProfile.h"

namespace {
const QString kSection = QStringLiteral("Config");
QString ConfigFile(const QString& AFolder) {
    // The file name is appended directly, so AFolder is expected to end with a separator.
    return AFolder + QStringLiteral("config.ini");
}
} // namespace

void ReadProgramSettings() {
    IsAdmin = ReadProfileInt(ConfigFile(ProgramFolder), kSection, QStringLiteral("IsAdmin"), 0);
}

void ReadUserSettings() {
    const QString file = ConfigFile(UserDataFolder);
    FullScreen = ReadProfileInt(file, kSection, QStringLiteral("FullScreen"), 0);
    ScrollBar = ReadProfileInt(file, kSection, QStringLiteral("ScrollBar"), 0);
}

bool WriteUserSettings() {
    const QString file = ConfigFile(UserDataFolder);
    const QString what = QStringLiteral("The settings");
    if (!PrepareFolderOfFile(file, what))
        return false;
    QString error;
    // The && stops at the first failed write, so ScrollBar is not tried after FullScreen fails and
    // error holds that first failure.
    if (WriteProfileString(file, kSection, QStringLiteral("FullScreen"),
                           QString::number(FullScreen), &error) &&
        WriteProfileString(file, kSection, QStringLiteral("ScrollBar"), QString::number(ScrollBar),
                           &error))
        return true;
    ReportStorageFailure(file,
                         QStringLiteral("%1 could not be saved to %2: %3.").arg(what, file, error));
    return false;
}
