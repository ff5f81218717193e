#pragma once
// The ordinary enemy kinds: one rule over a table of kinds. An update removes the enemy at its
// removal age (the rest still runs, with age 0), then applies the kind's steps in their order,
// draws it and adds 1 to its age.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "sound_bank.h"

namespace telvo {

struct RunState;

inline constexpr std::int32_t kNoAgeLimit = std::numeric_limits<std::int32_t>::max();

// One step of a kind. It applies when first_age <= age <= last_age, the age is `at` (when at is
// 0 or more) and a multiple of `every` (when every is above 0). It moves by (dx, dy) or, when it
// names patterns, fires them (after setting the pattern origin to the enemy's position, when
// asked) with its sound.
struct KindStep {
    std::int32_t first_age = 0;
    std::int32_t last_age = kNoAgeLimit;
    std::int32_t at = -1;
    std::int32_t every = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::array<std::int8_t, 4> patterns{};  // 0 ends the list
    std::optional<SoundId> sound;
    bool sets_origin = false;
};

struct OrdinaryKind {
    std::int32_t type = 0;
    std::int32_t removal_age = 0;
    std::int32_t draw_dx = 0;
    std::int32_t draw_dy = 0;
    std::int32_t row = 0;
    std::array<KindStep, 8> steps{};
    std::int32_t step_count = 0;
};

// Builders for readable tables.
constexpr KindStep Move(std::int32_t dx, std::int32_t dy, std::int32_t first_age,
                        std::int32_t last_age) {
    KindStep s;
    s.first_age = first_age;
    s.last_age = last_age;
    s.dx = dx;
    s.dy = dy;
    return s;
}
constexpr KindStep FireAt(std::int32_t age, std::array<std::int8_t, 4> patterns,
                          SoundId sound = SoundId::Bullet) {
    KindStep s;
    s.at = age;
    s.patterns = patterns;
    s.sound = sound;
    return s;
}
constexpr KindStep FireEvery(std::int32_t every, std::array<std::int8_t, 4> patterns,
                             std::int32_t first_age = 0, std::int32_t last_age = kNoAgeLimit,
                             SoundId sound = SoundId::Bullet) {
    KindStep s;
    s.every = every;
    s.first_age = first_age;
    s.last_age = last_age;
    s.patterns = patterns;
    s.sound = sound;
    return s;
}
constexpr KindStep FromOrigin(KindStep s) {
    s.sets_origin = true;
    return s;
}

template <typename... Steps>
constexpr OrdinaryKind Kind(std::int32_t type, std::int32_t removal_age, std::int32_t draw_dx,
                            std::int32_t draw_dy, std::int32_t row, Steps... steps) {
    static_assert(sizeof...(Steps) <= 8);
    return {type,
            removal_age,
            draw_dx,
            draw_dy,
            row,
            {steps...},
            static_cast<std::int32_t>(sizeof...(Steps))};
}

// The kind of this type in the table, if any.
const OrdinaryKind* FindKind(std::span<const OrdinaryKind> kinds, std::int32_t type);
void StepOrdinaryEnemy(RunState& run, int slot, const OrdinaryKind& kind);

}  // namespace telvo
