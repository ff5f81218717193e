#pragma once
// The packets of an Ogg file as libogg gives them: what our own reading of pages and packets is
// measured against.
#include <ogg/ogg.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace audio_test {

// The packets of the logical stream the file's first page belongs to, in order.
inline std::vector<std::vector<std::uint8_t>> LiboggPackets(const std::vector<std::uint8_t>& file) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::memcpy(buffer, file.data(), file.size());
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    ogg_stream_state stream;
    bool started = false;
    ogg_page page;
    ogg_packet packet;
    std::vector<std::vector<std::uint8_t>> packets;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!started) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            started = true;
        }
        ogg_stream_pagein(&stream, &page);  // refuses the pages of other streams
        while (ogg_stream_packetout(&stream, &packet) == 1) {
            packets.emplace_back(packet.packet, packet.packet + packet.bytes);
        }
    }
    if (started) {
        ogg_stream_clear(&stream);
    }
    ogg_sync_clear(&sync);
    return packets;
}

}  // namespace audio_test
