// qz-probe render FILE.svg --scale S [--dark] OUT.png: runs qz-probe-render,
// built beside this program, with the same arguments. The rasteriser lives in
// that program so that the other commands start without loading its
// libraries.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "probe.h"

namespace {

int cmd_render(const std::vector<std::string>& args) {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        std::cerr << "render: cannot find this program's folder\n";
        return 2;
    }
    std::string path(self, static_cast<size_t>(n));
    path = path.substr(0, path.rfind('/') + 1) + "qz-probe-render";
    std::vector<char*> argv;
    argv.push_back(path.data());
    std::vector<std::string> copies(args);
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    std::cerr << "render: cannot run " << path << ": " << std::strerror(errno) << "\n";
    return 2;
}

}  // namespace

QZ_PROBE_COMMAND("render", "FILE.svg --scale S [--dark] OUT.png: rasterise one figure document", cmd_render);
