/*
 * Turns a stage file's bytes into StageMapData the way an fgets loop over a text-mode stream would
 * see them. CR LF pairs become LF, and lines come out in pieces of at most 99 bytes. The first two
 * pieces give the player magnet's start, and up to 100 more pieces give one row each. Magnet
 * letters become magnet entries and empty cells, and a large 'S' also sets the ball's start.
 */
#include "stage_map_file.h"

#include <algorithm>
#include <string>

#include "tile_kind.h"

namespace quorvane {
namespace {

constexpr std::size_t kLineBuffer = 100;  // 99 characters and the terminating zero
constexpr std::int32_t kMapPixels = kGridSize * kCellSize;

// Lines as fgets with a 100-byte buffer hands them out of a text-mode stream.
class LineReader {
  public:
    explicit LineReader(std::string_view bytes) {
        text_.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Only a CR directly before an LF is dropped; a lone CR stays in the text.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                continue;
            }
            text_.push_back(bytes[i]);
        }
    }
    // The next piece of at most 99 bytes, through its line feed; false at the end.
    bool Next(std::string_view* line) {
        if (pos_ >= text_.size()) {
            return false;
        }
        std::size_t end = pos_;
        // A piece stops after its line feed or at 99 bytes. For example, a 150-character line
        // gives a 99-byte row followed by a row holding the remaining 51 characters and the LF.
        while (end < text_.size() && end - pos_ < kLineBuffer - 1) {
            if (text_[end++] == '\n') {
                break;
            }
        }
        *line = std::string_view(text_).substr(pos_, end - pos_);
        pos_ = end;
        return true;
    }

  private:
    std::string text_;
    std::size_t pos_ = 0;
};

// atoi's reading (spaces, sign, digits) without its overflow, clamped to the map.
std::int32_t StartCoordinate(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) {
        negative = line[i++] == '-';
    }
    std::int64_t value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        // Clamping inside the loop keeps the value small however many digits follow. For example,
        // "99999" stops growing at 1600.
        value = std::min<std::int64_t>(value * 10 + (line[i] - '0'), kMapPixels);
    }
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(negative ? -value : value, 0, kMapPixels - 1));
}

}  // namespace

void ParseStageMap(std::string_view bytes, StageMapData* data) {
    *data = StageMapData{};
    LineReader reader(bytes);
    std::string_view line;
    if (reader.Next(&line)) {
        data->magnet_x = StartCoordinate(line);
    }
    if (reader.Next(&line)) {
        data->magnet_y = StartCoordinate(line);
    }
    for (int r = 0; r < kGridSize && reader.Next(&line); ++r) {
        data->last_row = r;
        const std::int32_t centre_y = 8 + kCellSize * r;
        for (std::size_t c = 0; c < line.size(); ++c) {
            const char ch = line[c];
            // A zero byte or a 0xFF byte ends the row just as the line feed does; the rest of that
            // piece is ignored.
            if (ch == '\n' || ch == '\0' || static_cast<unsigned char>(ch) == 0xFF) {
                break;
            }
            const std::int32_t centre_x = 8 + kCellSize * static_cast<std::int32_t>(c);
            char stored = ch;
            if (ch == 'N' || ch == 'S' || ch == 'n' || ch == 's') {
                const bool large = ch == 'N' || ch == 'S';
                const std::uint8_t pole = ch == 'N' || ch == 'n' ? 0 : 1;
                data->magnets.push_back({large, centre_x, centre_y, pole});
                if (ch == 'S') {
                    // The ball's top-left sits 7 pixels up and left of the cell centre. For
                    // example, an 'S' at column 2, row 1 has centre (40, 24), which gives the ball
                    // (33, 17).
                    data->ball_x = centre_x - 7;
                    data->ball_y = centre_y - 7;
                }
                stored = '0';
            }
            // The byte goes through signed char, so bytes above 127 give negative cells. For
            // example, '3' stores 3 and '#' stores -13.
            data->cells[c][r] = static_cast<std::int32_t>(static_cast<signed char>(stored)) - '0';
            data->widest_column = std::max(data->widest_column, static_cast<std::int32_t>(c));
        }
    }
}

}  // namespace quorvane
