// CIniFile: queries and changes of the records, and their file forms.
#include <gravik/inifile.h>

#include <algorithm>
#include <string>

namespace {

using Record = CIniFile::Record;
using Records = CIniFile::Records;

// Either character counts, because Load splits lines at '\n' and trims '\r' from the ends of each
// line.
bool HasLineBreak(const std::string& s)
{
    return s.find_first_of("\r\n") != std::string::npos;
}

// Texts that would read back as something else once written.
bool SectionOk(const std::string& s)
{
    // An empty name passes. A ']' would end the header early, since Load takes the name only up to
    // the first ']'.
    return !HasLineBreak(s) && s.find(']') == std::string::npos;
}

bool KeyOk(const std::string& k)
{
    // An empty key marks a section header record. A '=' would move the split point on reading
    // back. A leading '#', ';' or '[' would make the line read as a comment or a header.
    return !k.empty() && !HasLineBreak(k) && k.find('=') == std::string::npos && k[0] != '#' &&
           k[0] != ';' && k[0] != '[';
}

// Returns the first record whose section and key both match, by a linear scan. With an empty key
// it finds that section's header.
Records::iterator FindRecord(Records& records, const std::string& key, const std::string& section)
{
    return std::find_if(records.begin(), records.end(),
                        [&](const Record& r) { return r.Section == section && r.Key == key; });
}

std::string WithLineEnd(const std::string& comments)
{
    // For example, "; note" becomes "; note\n". An empty text stays empty, so no comment line is
    // written.
    if (comments.size() >= 2 && comments.back() != '\n') return comments + '\n';
    return comments;
}

// Load, change, save. `change` returns false to skip saving (and fail).
template <typename Change>
bool Edit(const std::string& file, Change change)
{
    Records records;
    // A file that cannot be read is neither created nor changed, and the call fails.
    if (!CIniFile::Load(file, records)) return false;
    if (!change(records)) return false;
    // The whole file is rewritten from the records, so whatever Load leaves out, such as blank
    // lines, is gone afterwards.
    return CIniFile::Save(file, records);
}

}  // namespace

// A header is a record with an empty Key. Names come in file order, and a name repeats if the file
// has several headers of it.
std::vector<std::string> CIniFile::GetSectionNames(Records& records)
{
    std::vector<std::string> names;
    for (const Record& r : records)
        if (r.Key.empty()) names.push_back(r.Section);
    return names;
}

std::vector<std::string> CIniFile::GetSectionNames(const std::string& file)
{
    Records records;
    // An unreadable file gives an empty list, the same result as a file with no sections.
    return Load(file, records) ? GetSectionNames(records) : std::vector<std::string>();
}

Records CIniFile::GetSections(Records& records)
{
    Records headers;
    for (const Record& r : records)
        if (r.Key.empty()) headers.push_back(r);
    return headers;
}

Records CIniFile::GetSections(const std::string& file)
{
    Records records;
    return Load(file, records) ? GetSections(records) : Records();
}

// Only key records are returned, never the header. They keep file order, even across repeated
// headers of the name.
Records CIniFile::GetSection(const std::string& section, Records& records)
{
    Records keys;
    for (const Record& r : records)
        if (!r.Key.empty() && r.Section == section) keys.push_back(r);
    return keys;
}

Records CIniFile::GetSection(const std::string& section, const std::string& file)
{
    Records records;
    return Load(file, records) ? GetSection(section, records) : Records();
}

bool CIniFile::SectionExists(const std::string& section, Records& records)
{
    // Any record of the section counts, not only a header. Keys above the first header carry the
    // section "", so SectionExists("") is true for such a file even without a "[]" header.
    return std::any_of(records.begin(), records.end(),
                       [&](const Record& r) { return r.Section == section; });
}

bool CIniFile::SectionExists(const std::string& section, const std::string& file)
{
    Records records;
    return Load(file, records) && SectionExists(section, records);
}

bool CIniFile::RecordExists(const std::string& key, const std::string& section, Records& records)
{
    return FindRecord(records, key, section) != records.end();
}

bool CIniFile::RecordExists(const std::string& key, const std::string& section,
                            const std::string& file)
{
    Records records;
    return Load(file, records) && RecordExists(key, section, records);
}

Records CIniFile::GetRecord(const std::string& key, const std::string& section, Records& records)
{
    const auto it = FindRecord(records, key, section);
    // Holds at most one record, the first match.
    return it == records.end() ? Records() : Records{*it};
}

Records CIniFile::GetRecord(const std::string& key, const std::string& section,
                            const std::string& file)
{
    Records records;
    return Load(file, records) ? GetRecord(key, section, records) : Records();
}

std::string CIniFile::GetValue(const std::string& key, const std::string& section, Records& records,
                               const char* defaultValue)
{
    const auto it = FindRecord(records, key, section);
    if (it != records.end()) return it->Value;
    // A null default gives an empty string.
    return defaultValue ? defaultValue : "";
}

std::string CIniFile::GetValue(const std::string& key, const std::string& section,
                               const std::string& file, const char* defaultValue)
{
    Records records;
    // An unreadable file gives the default, just like a missing key.
    if (!Load(file, records)) return defaultValue ? defaultValue : "";
    return GetValue(key, section, records, defaultValue);
}

namespace {

bool SetValueIn(const std::string& key, const std::string& value, const std::string& section,
                Records& records)
{
    // Validation comes before any change, so on false the records are untouched.
    if (!KeyOk(key) || HasLineBreak(value) || !SectionOk(section)) return false;
    const auto first = std::find_if(records.begin(), records.end(),
                                    [&](const Record& r) { return r.Section == section; });
    // For an unknown section, a header is appended before the key, so Save writes "[section]"
    // above "key=value" at the end of the file.
    if (first == records.end()) {
        records.push_back({std::string(), section, std::string(), std::string()});
        records.push_back({std::string(), section, key, value});
        return true;
    }
    const auto existing = FindRecord(records, key, section);
    if (existing != records.end()) {
        // An existing key keeps its place and its comments; only the value changes.
        existing->Value = value;
        return true;
    }
    // Only the run of records that starts at the section's first record is extended. For [A], x,
    // [B], adding y to A inserts it before [B]; a later repeated [A] header is not used.
    auto end = first;
    while (end != records.end() && end->Section == section)
        ++end;
    records.insert(end, {std::string(), section, key, value});
    return true;
}

bool AddSectionIn(const std::string& section, Records& records)
{
    // An existing section leaves the records unchanged and still returns true, so no second header
    // is added.
    if (!SectionOk(section)) return false;
    if (!CIniFile::SectionExists(section, records))
        records.push_back({std::string(), section, std::string(), std::string()});
    return true;
}

bool RenameSectionIn(const std::string& oldName, const std::string& newName, Records& records)
{
    // Only the new name is checked. A missing old name still returns true. If the new name already
    // exists, both sets of records end up sharing it.
    if (!SectionOk(newName)) return false;
    for (Record& r : records)
        if (r.Section == oldName) r.Section = newName;
    return true;
}

}  // namespace

// Invalid input is silently ignored here; the file overload reports it.
void CIniFile::SetValue(const std::string& key, const std::string& value,
                        const std::string& section, Records& records)
{
    SetValueIn(key, value, section, records);
}

bool CIniFile::SetValue(const std::string& key, const std::string& value,
                        const std::string& section, const std::string& file)
{
    // Returns false when the file cannot be read, the input is invalid, or the write fails.
    return Edit(file, [&](Records& r) { return SetValueIn(key, value, section, r); });
}

void CIniFile::AddSection(const std::string& section, Records& records)
{
    AddSectionIn(section, records);
}

bool CIniFile::AddSection(const std::string& section, const std::string& file)
{
    return Edit(file, [&](Records& r) { return AddSectionIn(section, r); });
}

void CIniFile::RenameSection(const std::string& oldName, const std::string& newName,
                             Records& records)
{
    RenameSectionIn(oldName, newName, records);
}

bool CIniFile::RenameSection(const std::string& oldName, const std::string& newName,
                             const std::string& file)
{
    return Edit(file, [&](Records& r) { return RenameSectionIn(oldName, newName, r); });
}

// Removes only the first match. With an empty key it removes the section header and leaves its
// keys in place.
bool CIniFile::DeleteRecord(const std::string& key, const std::string& section, Records& records)
{
    const auto it = FindRecord(records, key, section);
    if (it == records.end()) return false;
    records.erase(it);
    return true;
}

bool CIniFile::DeleteRecord(const std::string& key, const std::string& section,
                            const std::string& file)
{
    return Edit(file, [&](Records& r) { return DeleteRecord(key, section, r); });
}

void CIniFile::DeleteSection(const std::string& section, Records& records)
{
    // Removes every header and key of the name and keeps the order of the rest.
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&](const Record& r) { return r.Section == section; }),
                  records.end());
}

bool CIniFile::DeleteSection(const std::string& section, const std::string& file)
{
    return Edit(file, [&](Records& r) {
        DeleteSection(section, r);
        // Always true, so the file is rewritten even when nothing matched.
        return true;
    });
}

bool CIniFile::SetSectionComments(const std::string& comments, const std::string& section,
                                  Records& records)
{
    // Applies to every header of the name and returns true even when there is none. Save writes
    // the text as it stands above the header, and Load keeps only lines that start with '#' or ';'
    // as comments.
    for (Record& r : records)
        if (r.Key.empty() && r.Section == section) r.Comments = WithLineEnd(comments);
    return true;
}

bool CIniFile::SetSectionComments(const std::string& comments, const std::string& section,
                                  const std::string& file)
{
    return Edit(file, [&](Records& r) { return SetSectionComments(comments, section, r); });
}

bool CIniFile::SetRecordComments(const std::string& comments, const std::string& key,
                                 const std::string& section, Records& records)
{
    const auto it = FindRecord(records, key, section);
    // A missing key returns false, so the file is not rewritten.
    if (it == records.end()) return false;
    it->Comments = WithLineEnd(comments);
    return true;
}

bool CIniFile::SetRecordComments(const std::string& comments, const std::string& key,
                                 const std::string& section, const std::string& file)
{
    return Edit(file, [&](Records& r) { return SetRecordComments(comments, key, section, r); });
}
