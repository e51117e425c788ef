/*
 * Finds the folders the program uses. It reads the executable's own folder through the Linux
 * /proc/self/exe link, takes XDG base folders from the environment with a default under home,
 * creates folder paths and splits a folder off a file name. XdgFolder and EnvironmentFolder return
 * folders without a trailing slash, while ExecutableFolder and FolderOfFile return them ending in
 * one.
 */
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

QString ExecutableFolder() {
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    QString folder = QFileInfo(self.symLinkTarget()).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

namespace {
QString WithoutTrailingSlash(QString AFolder) {
    // The size check keeps the root "/" from being cut to nothing.
    while (AFolder.size() > 1 && AFolder.endsWith(QLatin1Char('/')))
        AFolder.chop(1);
    return AFolder;
}
} // namespace

QString XdgFolder(const char* AXdgVariable, const char* AXdgDefault) {
    const QString value = qEnvironmentVariable(AXdgVariable);
    // A relative value in the XDG variable is ignored, and the default under the home folder is
    // used instead.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return WithoutTrailingSlash(value);
    return WithoutTrailingSlash(QDir::homePath() + QLatin1Char('/') +
                                QString::fromLatin1(AXdgDefault));
}

QString EnvironmentFolder(const char* AVariable, const char* AXdgVariable,
                          const char* AXdgDefault) {
    const QString value = qEnvironmentVariable(AVariable);
    // A set AVariable wins over the XDG lookup and is taken as it is, even when relative.
    return value.isEmpty() ? XdgFolder(AXdgVariable, AXdgDefault) : WithoutTrailingSlash(value);
}

bool CreateFolderPath(const QString& AFolder, QString* AError) {
    std::error_code error;
    const std::filesystem::path path(AFolder.toStdString());
    std::filesystem::create_directories(path, error);
    // The is_directory check turns a path that exists as something other than a folder, without an
    // error from create_directories, into the "a file is in the way" message.
    if (!error && std::filesystem::is_directory(path, error))
        return true;
    if (AError)
        *AError = error ? QString::fromLocal8Bit(error.message().c_str())
                        : QStringLiteral("a file is in the way");
    return false;
}

QString FolderOfFile(const QString& AFile) {
    const qsizetype slash = AFile.lastIndexOf(QLatin1Char('/'));
    // The result keeps its slash, so a file name can be appended directly; it is empty when AFile
    // has no slash.
    return slash < 0 ? QString() : AFile.left(slash + 1);
}
