// A scratch folder for one test, removed with everything in it afterwards.
#ifndef GRAVIK_TESTS_TEMPDIR_H
#define GRAVIK_TESTS_TEMPDIR_H

#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

class TempDir {
public:
    TempDir()
    {
        // mkdtemp rewrites the X's in place, so the pattern must be a writable array. If it fails,
        // m_path stays empty and the destructor removes nothing.
        char pattern[] = "/tmp/gravik-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_path = made ? made : "";
    }
    ~TempDir()
    {
        // FTW_DEPTH visits a folder's contents before the folder itself, so remove() finds each
        // directory already empty. FTW_PHYS removes symbolic links themselves, not what they point
        // to.
        if (!m_path.empty())
            nftw(
                m_path.c_str(),
                [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16,
                FTW_DEPTH | FTW_PHYS);
    }
    // Copying is deleted so that exactly one object deletes the folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline void WriteText(const std::string& path, const std::string& text)
{
    // trunc replaces any earlier contents; binary mode writes the bytes unchanged.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    // Copies the whole file through its stream buffer in a single step.
    all << in.rdbuf();
    return all.str();
}

#endif  // GRAVIK_TESTS_TEMPDIR_H
