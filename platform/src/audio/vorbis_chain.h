#pragma once
// The pages of an Ogg Vorbis file in the order libvorbisfile is to read them, found in one pass
// over the file: the Vorbis stream of each link of a chain, its headers checked by our own code
// (vorbis_setup.h) before any of its pages is handed on, and the decoding work of each audio
// packet counted (vorbis_work.h) before the page that holds it is handed on. A link follows the
// first when its headers pass, counted together with the links before it, and its channels and
// rate are the first's; the sound ends at a link that does not.
#include <cstddef>
#include <cstdint>
#include <span>

#include "audio/decoded.h"
#include "audio/ogg_pages.h"
#include "audio/vorbis_setup.h"
#include "audio/vorbis_work.h"

namespace platform::audio {

// Links one file may chain: internet-radio captures and joined files hold a few to tens.
inline constexpr int kMaxVorbisLinks = 64;

class VorbisChain {
  public:
    VorbisChain(std::span<const std::uint8_t> file, std::uint64_t work_budget);

    // The first link: the first of the initial logical streams (each opened by a page of its own)
    // whose first packet is a Vorbis identification header, and its three headers, checked.
    Decoded Open();
    // The first link's set-up, once opened.
    const VorbisSetup& Setup() const { return first_; }
    // The next page to hand the library, whole; false at the end of the sound.
    bool NextPage(std::span<const std::uint8_t>* page);
    // Why the pages ended before the file did: a bound (too large), or loaded.
    const Decoded& Stopped() const { return stopped_; }
    // The work units of the packets handed on, and of the page held back at the budget.
    std::uint64_t Work() const { return work_; }
    int Links() const { return links_; }
    std::uint64_t Checksummed() const { return search_.Checksummed(); }

  private:
    struct Link {
        std::size_t first_page = 0;
        std::uint32_t serial = 0;
        VorbisSetup setup;
    };
    // The link whose pages begin at `from`, its headers checked against the links' before it.
    Decoded ReadLink(std::size_t from, Link* link);
    // Takes the link beginning at `from` on; false when the sound ends before it.
    bool FollowWith(std::size_t from);
    void Begin(const Link& link);
    // The work of the page's packets of this link, and where its last packet is left.
    std::uint64_t PageWork(const OggPage& page, bool* open, int* packets) const;

    OggPageSearch search_;
    std::uint64_t budget_;
    VorbisSetup first_;
    VorbisTables tables_;  // every link's so far
    VorbisPacketWork packet_work_;
    int links_ = 0;
    std::uint32_t serial_ = 0;
    std::size_t at_ = 0;
    bool opening_group_ = true;  // the link's opening pages: every one a first page
    bool ended_ = false;         // its stream's last page is handed on
    bool open_packet_ = false;   // its last page handed on ends inside a packet
    int packets_ = 0;            // packets begun in this link, its three headers first
    bool done_ = false;
    std::uint64_t work_ = 0;
    Decoded stopped_ = kLoaded;
};

}  // namespace platform::audio
