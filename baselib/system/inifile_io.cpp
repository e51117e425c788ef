// CIniFile: reading, writing and the text form of a whole file.
#include <gravik/inifile.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

bool IsBlank(char c)
{
    // '\r' counts as blank, so files with CRLF line ends parse like LF ones.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Returns text[from, to) without blanks at either end. For example, splitting " a = b " at '='
// gives "a" and "b".
std::string Trimmed(const std::string& text, std::size_t from, std::size_t to)
{
    while (from < to && IsBlank(text[from]))
        ++from;
    while (to > from && IsBlank(text[to - 1]))
        --to;
    return text.substr(from, to - from);
}

void AppendLine(std::string& out, const CIniFile::Record& r)
{
    // Comments come first and already end in line breaks. An empty Key marks a header.
    out += r.Comments;
    if (r.Key.empty()) {
        out += '[';
        out += r.Section;
        out += ']';
    } else {
        out += r.Key;
        out += '=';
        out += r.Value;
    }
    out += '\n';
}

}  // namespace

CIniFile::CIniFile() = default;
CIniFile::~CIniFile() = default;

// On any failure the caller's records stay as they were, because parsing fills `loaded`, which is
// swapped in only at the end.
bool CIniFile::Load(const std::string& file, Records& records)
{
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return false;
    // The whole file at once: one read instead of a stream call per line.
    std::string text;
    char chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
        text.append(chunk, n);
    const bool readOk = std::ferror(in) == 0;
    std::fclose(in);
    if (!readOk) return false;

    Records loaded;
    // Growing the vector record by record costs more than the parsing; the
    // guess is capped so that a file of blank lines cannot ask for much.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    // For example, a 100 KB text reserves at most 102400/32 + 16 = 3216 records, however many
    // lines it has.
    loaded.reserve(std::min(lines, text.size() / 32 + 16));
    std::string comments, section;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::size_t from = pos, to = end;
        pos = end + 1;
        while (from < to && IsBlank(text[from]))
            ++from;
        while (to > from && IsBlank(text[to - 1]))
            --to;
        // Blank lines are skipped and are not kept for Save.
        if (from == to) continue;
        const char first = text[from];
        // Comment lines collect until the next header or key, which takes them. Comments at the
        // end of the file belong to no record and are dropped.
        if (first == '#' || first == ';') {
            comments.append(text, from, to - from);
            comments += '\n';
        } else if (first == '[') {
            const std::size_t close = text.find(']', from);
            // A '[' line without ']' fails the whole load.
            if (close == std::string::npos || close >= to) return false;
            // The name runs between '[' and the first ']'. It is not trimmed, and text after the
            // ']' is ignored.
            section.assign(text, from + 1, close - from - 1);
            loaded.push_back({comments, section, std::string(), std::string()});
            comments.clear();
        } else if (const std::size_t eq = text.find('=', from); eq < to) {
            loaded.push_back(
                {comments, section, Trimmed(text, from, eq), Trimmed(text, eq + 1, to)});
            comments.clear();
        } else if (comments.empty()) {
            loaded.push_back(Record{});
        }
    }
    records.swap(loaded);
    return true;
}

bool CIniFile::Save(const std::string& file, Records& records)
{
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out) return false;
    std::string text;
    bool ok = true;
    for (std::size_t i = 0; i < records.size() && ok; ++i) {
        // A blank line goes before every header except a first-record one.
        if (i > 0 && records[i].Key.empty()) text += '\n';
        AppendLine(text, records[i]);
        // Written in pieces, so a large file never needs a second copy.
        if (text.size() >= 1 << 16) {
            ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
            text.clear();
        }
    }
    if (ok && !text.empty()) ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose is checked because the buffered data is flushed there, and a failure counts as a
    // failed save.
    const bool closed = std::fclose(out) == 0;
    return ok && closed;
}

// Writes an empty file, truncating an existing one.
bool CIniFile::Create(const std::string& file)
{
    Records none;
    return Save(file, none);
}

// Unlike Save, this adds no blank lines between sections.
std::string CIniFile::Content(Records& records)
{
    std::string text;
    for (const Record& r : records)
        AppendLine(text, r);
    return text;
}

std::string CIniFile::Content(const std::string& file)
{
    Records records;
    return Load(file, records) ? Content(records) : std::string();
}
