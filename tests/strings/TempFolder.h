// A private temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class CTempFolder {
public:
    CTempFolder() {
        std::string strTemplate =
            (std::filesystem::temp_directory_path() / "tonquil-strings-XXXXXX").string();
        // mkdtemp overwrites the X's in this buffer with the name it chose; on failure m_path
        // stays empty, which callers can test.
        if (mkdtemp(strTemplate.data())) m_path = strTemplate;
    }
    ~CTempFolder() {
        // With an error code, a failed removal is not thrown from the destructor.
        std::error_code error;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, error);
    }
    // A copy would remove the folder while the other still uses it.
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
