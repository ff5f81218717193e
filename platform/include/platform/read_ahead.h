#pragma once
// Decoding picture and sound files on low-priority background threads before a program loads
// them: a later decode of the same bytes (image::DecodeImage, audio::DecodeSound, and so every
// loader built on them) takes the finished result at once; one not finished yet is decoded by
// the caller as without the read-ahead. Loading is otherwise unchanged: the loader still reads
// the file itself, so a file that is missing, damaged or changed meanwhile gives what it always
// gives. Each result is handed out once.
#include <string>
#include <vector>

#include "platform/text/font.h"

namespace platform {

// Paths as the loaders take them (game paths). Sounds: 8- and 16-bit PCM WAV files only.
void ReadAhead(std::vector<std::string> pictures, std::vector<std::string> sounds);
// Opens the fonts (text::Font::Open keeps them for the process) after the files above.
void ReadAheadFonts(std::vector<text::FontRequest> fonts);

}  // namespace platform
