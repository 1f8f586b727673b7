// What the program says about itself on the command line: the usage text that --help
// prints (and a refused option prints on stderr), and the version line.
#pragma once

#include <string>

// The whole usage text: what the program is, its keyboard, its options, where its help
// page is and what its exit statuses mean.
std::string UsageText();

// "tonquil 1.04", the version from the program's version record.
std::string VersionLine();
