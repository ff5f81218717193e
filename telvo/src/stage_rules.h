#pragma once
// What makes one stage: the behaviour of its enemy types in the slot pass, its script of spawns
// by frame, and the start frame of its boss warning banner.
#include <cstdint>
#include <span>

namespace telvo {

struct RunState;

struct ScriptSpawn {
    std::int32_t frame;
    std::int32_t type;
    std::int32_t hp;
    std::int32_t x;
    std::int32_t y;
};

struct StageRules {
    // Runs the slot's type; empty slots and markers never reach it, unknown types do nothing.
    void (*step_slot)(RunState& run, int slot);
    std::span<const ScriptSpawn> script;
    // Extra script events after the spawns (stage 2's win at a frame); may be null.
    void (*script_events)(RunState& run);
    std::int32_t banner_start;  // -1: no boss
};

// Stages 1, 2, 3 and 5; null for any other number.
const StageRules* RulesOfStage(std::int32_t stage);

const StageRules& Stage1Rules();
const StageRules& Stage2Rules();
const StageRules& Stage3Rules();
const StageRules& Stage5Rules();

}  // namespace telvo
