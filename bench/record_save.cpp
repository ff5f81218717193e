// The time and memory of saving a record file at its bound: record_save <folder> [saves].
// Writes <folder>/record.txt (1 MiB), then saves 1 MiB over it: the first save's growth of the
// process's peak resident memory, and the median wall time of the saves (each flushed to disk).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "own_memory.h"
#include "platform/fs.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: record_save <folder> [saves]\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/record.txt";
    const int saves = argc > 2 ? std::max(1, std::stoi(argv[2])) : 21;
    std::string contents(platform::kRecordFileMaxBytes, 'r');
    for (std::size_t i = 99; i < contents.size(); i += 100) {
        contents[i] = '\n';
    }
    std::ofstream(path, std::ios::binary) << contents;
    contents[0] = 's';

    const long peak_before = bench::OwnStatusKilobytes("VmHWM");
    std::vector<double> ms;
    for (int i = 0; i < saves; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!platform::ReplaceRecordFile(path, contents)) {
            return 1;
        }
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (i == 0) {
            std::printf("peak resident memory grew %ld kB in the first save\n",
                        bench::OwnStatusKilobytes("VmHWM") - peak_before);
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%d saves of %zu bytes: median %.3f ms, fastest %.3f ms, slowest %.3f ms\n", saves,
                contents.size(), ms[ms.size() / 2], ms.front(), ms.back());
    return 0;
}
