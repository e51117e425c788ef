// The development set of Find: queries as coders type them, each with the code prefixes a coder
// would accept first, its kind, and its half (tuning, or the check half kept out of sight while
// tuning). Read from tests/find/find-development-set.tsv; shared by the relevance test and the
// find benchmark.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <vector>

struct TDevelopmentQuery {
    QString Half; // "tune" or "check"
    QString Kind; // abbreviation, shorthand, lay, brand, side, encounter, ...
    QString Query;
    QStringList Accepted; // code prefixes
    int Line = 0;
};

// The queries of the file at APath; bad lines (not four columns, an unknown half, nothing
// accepted) are listed in AProblems.
inline std::vector<TDevelopmentQuery> ReadDevelopmentSet(const QString& APath,
                                                         QStringList& AProblems) {
    std::vector<TDevelopmentQuery> queries;
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly)) {
        AProblems << QStringLiteral("%1: %2").arg(APath, file.errorString());
        return queries;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList columns = lines[i].split(QLatin1Char('\t'));
        TDevelopmentQuery query;
        query.Line = i + 1;
        if (columns.size() == 4) {
            query.Half = columns[0].trimmed();
            query.Kind = columns[1].trimmed();
            query.Query = columns[2].trimmed();
            for (const QString& code : columns[3].split(QLatin1Char(',')))
                if (!code.trimmed().isEmpty())
                    query.Accepted << code.trimmed();
        }
        if ((query.Half != QLatin1String("tune") && query.Half != QLatin1String("check")) ||
            query.Query.isEmpty() || query.Accepted.isEmpty()) {
            AProblems << QStringLiteral("line %1: %2").arg(i + 1).arg(line);
            continue;
        }
        queries.push_back(std::move(query));
    }
    return queries;
}

// True when ACode lies under one of the accepted prefixes.
inline bool IsAcceptedCode(const QStringList& AAccepted, const QString& ACode) {
    for (const QString& prefix : AAccepted)
        if (ACode.startsWith(prefix))
            return true;
    return false;
}
