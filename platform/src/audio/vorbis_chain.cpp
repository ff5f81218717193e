#include "audio/vorbis_chain.h"

#include <array>
#include <limits>
#include <string_view>
#include <vector>

#include "audio/bytes.h"

namespace platform::audio {
namespace {

bool IsVorbisIdentification(std::span<const std::uint8_t> packet) {
    return StartsWith(packet, std::string_view("\x01vorbis", 7));
}

}  // namespace

VorbisChain::VorbisChain(std::span<const std::uint8_t> file, std::uint64_t work_budget)
    : search_(file), budget_(work_budget) {}

Decoded VorbisChain::ReadLink(std::size_t from, Link* link) {
    // The link's opening pages open its logical streams; the first whose first packet is a
    // Vorbis identification header is read.
    // The identification header ends on its stream's first page; the comment header is held to
    // the most the comment bounds allow while it is joined.
    const std::vector<std::size_t> header_limits = {std::numeric_limits<std::size_t>::max(),
                                                    kMaxCommentHeader};
    std::vector<std::vector<std::uint8_t>> packets;
    OggPacketJoiner joiner;
    std::size_t at = from;
    OggPage page;
    for (bool found = false; !found;) {
        const std::size_t page_at = at;
        if (!search_.Next(&at, &page)) {
            return kNotDecodable;
        }
        if (!page.version0) {
            continue;  // libogg takes no page of another version into a stream
        }
        if (!page.first) {
            return kNotDecodable;
        }
        packets.clear();
        joiner = OggPacketJoiner(header_limits);
        joiner.Add(page, &packets);
        found = !packets.empty() && IsVorbisIdentification(packets.front());
        link->first_page = page_at;
        link->serial = page.serial;
    }
    // Its three headers, from consecutive pages of its stream.
    while (packets.size() < 3 && !page.last && search_.Next(&at, &page)) {
        if (!page.version0 || page.serial != link->serial) {
            continue;
        }
        if (page.first) {
            return kNotDecodable;  // the stream opens again before its headers are whole
        }
        switch (joiner.Add(page, &packets)) {
            case OggPacketJoiner::Joined::kOk:
                break;
            case OggPacketJoiner::Joined::kGap:
                return kNotDecodable;
            case OggPacketJoiner::Joined::kTooLong:
                return CommentHeaderOverBound(joiner.Begun(), tables_);
        }
    }
    if (packets.size() < 3) {
        return kNotDecodable;
    }
    const std::array<std::vector<std::uint8_t>, 3> headers = {
        std::move(packets[0]), std::move(packets[1]), std::move(packets[2])};
    return CheckVorbisHeaders(headers, tables_, &link->setup);
}

void VorbisChain::Begin(const Link& link) {
    tables_ += link.setup.tables;
    packet_work_ = VorbisPacketWork(link.setup);
    ++links_;
    serial_ = link.serial;
    at_ = link.first_page;
    opening_group_ = true;
    ended_ = false;
    open_packet_ = false;
    packets_ = 0;
}

Decoded VorbisChain::Open() {
    Link link;
    const Decoded read = ReadLink(0, &link);
    if (read.ok()) {
        first_ = link.setup;
        Begin(link);
    }
    return read;
}

bool VorbisChain::FollowWith(std::size_t from) {
    if (links_ == kMaxVorbisLinks) {
        stopped_ = kLinksOverBound;
        return false;
    }
    Link link;
    const Decoded read = ReadLink(from, &link);
    if (read.status == LoadStatus::kTooLarge) {
        stopped_ = read;
    }
    if (!read.ok() || link.setup.channels != first_.channels || link.setup.rate != first_.rate) {
        return false;
    }
    Begin(link);
    return true;
}

std::uint64_t VorbisChain::PageWork(const OggPage& page, bool* open, int* packets) const {
    // A packet begins on every segment after one that ends a packet, and at the page's start
    // unless the page goes on with an open packet. The three headers cost nothing here: what
    // they build is bounded by the set-up's bounds.
    std::uint64_t work = 0;
    bool begins = !(page.continued && *open);
    std::size_t at = 0;
    for (const std::uint8_t size : page.lacing) {
        if (begins) {
            ++*packets;
        }
        if (*packets > 3) {
            if (begins) {
                work += packet_work_.Start(size > 0 ? page.body.data() + at : nullptr);
            }
            work += packet_work_.Bytes(size);
        }
        begins = size < 255;
        at += size;
    }
    *open = !page.lacing.empty() ? !begins : *open;
    return work;
}

bool VorbisChain::NextPage(std::span<const std::uint8_t>* out) {
    OggPage page;
    while (!done_) {
        const std::size_t page_at = at_;
        if (!search_.Next(&at_, &page)) {
            break;
        }
        if (!page.version0) {
            continue;
        }
        if (!page.first) {
            opening_group_ = false;
        } else if (!opening_group_) {
            // A stream opening after the link's opening pages: the next link, or the same
            // stream opening again, which the library would take as more of the link.
            if (page.serial == serial_ || !FollowWith(page_at)) {
                break;
            }
            continue;
        }
        if (page.serial != serial_ || ended_) {
            continue;  // another stream of the link, or its pages after its last
        }
        bool open = open_packet_;
        int packets = packets_;
        const std::uint64_t work = PageWork(page, &open, &packets);
        work_ += work;
        if (work_ > budget_) {
            stopped_ = kOverWorkBudget;
            break;
        }
        open_packet_ = open;
        packets_ = packets;
        ended_ = page.last;
        *out = page.bytes;
        return true;
    }
    done_ = true;
    return false;
}

}  // namespace platform::audio
