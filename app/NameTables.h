// The game's fixed name tables: the trophies the trophy manager is told of,
// and the names of the profiler's sample slots that start-up sets.
#pragma once

#include <span>

// The trophy names, by trophy id from 0.
std::span<const char* const> trophyNames();

// The profiler's slot of the first script interpreter operation: the slots
// from here on are named "runEntryScript - " and the operation's name, and
// the later sample names follow them (from slot 89 on).
constexpr int kFirstOperationSampleSlot = 8;
std::span<const char* const> operationNames();
std::span<const char* const> laterSampleNames();
