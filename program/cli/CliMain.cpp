// tabulon-cli: the Tabulon data engine for scripts and terminals.
#include "cli/CliCommands.h"
#include "windows/logic/SearchIndexes.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // One run searches once: scanning the categories is quicker than building an index first.
    UseSearchIndexes(false);
    QTextStream out(stdout);
    QTextStream err(stderr);
    int status = RunCliCommand(app.arguments().mid(1), out, err);
    out.flush();
    // Output that could not be written (a full disk, a closed pipe) is no success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        err << "tabulon-cli: the output could not be written: "
            << (error ? std::strerror(error) : "write error") << '\n';
        if (status == 0)
            status = 1;
    }
    err.flush();
    // Loader threads may still be reading; the process ends them without tearing anything down.
    std::fflush(nullptr);
    std::_Exit(status);
}
