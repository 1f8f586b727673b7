// Finding and reading one of the installed help pages by the name the viewer is given.
//
// The name is a bare file name, and what it names must be a regular file inside the
// help folder once every link is followed: a folder ("."), a missing page, a device or
// FIFO, or a link that leads out of the folder is refused with its own reason, so the
// viewer can only ever show one of our own pages.
#pragma once

#include <string>
#include <string_view>

enum class PAGE_FILE_RESULT {
    Read,       // strText holds the page
    NotAName,   // the name is empty or holds a path ('/', "..")
    Missing,    // there is no such page
    Folder,     // the name is a folder
    Outside,    // the name leads out of the help folder
    NotAFile,   // a device, FIFO or socket
    TooLarge,   // more than any help page of ours could be
    Unreadable, // it exists but could not be read
};

struct PAGE_FILE {
    PAGE_FILE_RESULT eResult{PAGE_FILE_RESULT::Missing};
    std::string strPath; // the page's full path, every link followed, once found
    std::string strText; // its bytes, once read
};

PAGE_FILE ReadHelpPageFile(const std::string& strHelpDir, std::string_view svName);

// One line saying why svName could not be shown, for a result other than Read.
std::string DescribePageFileResult(const PAGE_FILE& page, const std::string& strHelpDir,
                                   std::string_view svName);
