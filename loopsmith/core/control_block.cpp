#include "make_animation.h"

namespace loopsmith {

std::array<std::uint8_t, 8> MakeControlBlock(std::int16_t delay, std::uint8_t index, bool transparent)
{
    const auto ticks = static_cast<std::uint16_t>(delay);
    // 0x09: disposal method 2 (restore to background) and the transparent-colour flag
    const std::uint8_t flags = transparent ? 0x09 : 0x00;
    return {0x21,
            0xF9,
            0x04,
            flags,
            static_cast<std::uint8_t>(ticks & 0xFF),
            static_cast<std::uint8_t>(ticks >> 8),
            transparent ? index : std::uint8_t{0},
            0x00};
}

const std::array<std::uint8_t, 19>& LoopingBlock()
{
    // application extension "NETSCAPE2.0", sub-block 1 with loop count 0 (for ever)
    static constexpr std::array<std::uint8_t, 19> kBlock = {0x21, 0xFF, 0x0B, 'N',  'E', 'T', 'S',
                                                            'C',  'A',  'P',  'E',  '2', '.', '0',
                                                            0x03, 0x01, 0x00, 0x00, 0x00};
    return kBlock;
}

} // namespace loopsmith
