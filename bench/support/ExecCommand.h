#pragma once

#include <string>
#include <unistd.h>
#include <vector>

namespace examtrainer::bench {

// In a forked child: becomes the command (its first word a path), or ends with 127 as a shell
// does when it cannot.
[[noreturn]] inline void execCommand(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

} // namespace examtrainer::bench
