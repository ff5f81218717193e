/*
 * Reads and writes the text form of a recorded mouse path, one line per run of identical frames.
 * ParseMousePath walks the text line by line, reads three integers per line with ReadInt, checks
 * them, and appends count copies of the step. FormatMousePath merges consecutive equal steps back
 * into single lines, so a path rebuilt from parsed text formats to that same canonical form.
 */
#include <charconv>
#include <sstream>

#include "mouse_path.h"

namespace quorvane::testing {

namespace {

constexpr int kMaxPathFrames = 100000;

// Leading blanks are skipped here because from_chars accepts none; the view advances past the
// number only when digits were read.
bool ReadInt(std::string_view* text, int* value) {
    while (!text->empty() && (text->front() == ' ' || text->front() == '\t')) {
        text->remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), *value);
    if (error != std::errc() || end == text->data()) {
        return false;
    }
    text->remove_prefix(static_cast<std::size_t>(end - text->data()));
    return true;
}

}  // namespace

std::optional<MousePath> ParseMousePath(std::string_view text) {
    MousePath path;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') {
            continue;
        }
        int count = 0;
        MouseStep step;
        if (!ReadInt(&line, &count) || !ReadInt(&line, &step.dx) || !ReadInt(&line, &step.dy) ||
            line.find_first_not_of(" \t") != std::string_view::npos) {
            return std::nullopt;
        }
        // The count is checked against the frames still free, so the sum never overflows: with
        // 99990 frames stored, 10 passes and 11 fails.
        if (count < 1 || count > kMaxPathFrames - static_cast<int>(path.size()) ||
            step.dx < -kMaxStepOffset || step.dx > kMaxStepOffset || step.dy < -kMaxStepOffset ||
            step.dy > kMaxStepOffset) {
            return std::nullopt;
        }
        path.insert(path.end(), static_cast<std::size_t>(count), step);
    }
    return path;
}

std::string FormatMousePath(const MousePath& path) {
    std::ostringstream out;
    for (std::size_t i = 0; i < path.size();) {
        std::size_t run = 1;
        // Steps A, A, B give the lines "2 A" and "1 B".
        while (i + run < path.size() && path[i + run] == path[i]) {
            ++run;
        }
        out << run << ' ' << path[i].dx << ' ' << path[i].dy << '\n';
        i += run;
    }
    return out.str();
}

}  // namespace quorvane::testing
