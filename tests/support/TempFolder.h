// A private temporary folder for one test, removed with everything in it afterwards.
// Whatever a test writes goes in here, never beside other programs' files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class CTempFolder {
public:
    CTempFolder() {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "tonquil-test-XXXXXX").string();
        if (mkdtemp(strTemplate.data()))
            m_path = strTemplate;
        else
            ADD_FAILURE() << "no temporary folder made from " << strTemplate;
    }
    ~CTempFolder() {
        std::error_code error;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, error);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // Empty when the folder could not be made (the test has failed then).
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
