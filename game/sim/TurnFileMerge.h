// Merging two sides' turn files into one encounter: the match set-up of the
// first, each side's own splits and triggers, and the turn clock moved on
// when collating.
#pragma once

#include <cstdint>
#include <string>

namespace qvl {
class Stream_c;
}

// Reads encounter A from the first stream and B from the second (both as
// side encounters, so the live match is not touched) and writes the merged
// encounter M to the output: M's name is the info text; its seed, mirror
// flag, turn length, world objects, rooms and walls are A's; its turn start
// is A's, or when collating max(A's, B's) + A's turn length. Units, splits
// and triggers: A's of side 1 (triggers also of no side), then B's of side
// 2, with the side-unit and co-op rules of mergeUnits.
// False, with nothing written and the reason in error, when either input
// does not read or the output does not take the bytes.
bool mergeEncounters(qvl::Stream_c& first, qvl::Stream_c& second, qvl::Stream_c& output,
                     const char* infoText, bool collate, std::int32_t kind,
                     std::string* error = nullptr);

// The console functions' form: the files by path, the merged encounter into
// a "memory:" file of the output name, written only when the merge worked.
bool mergeTurnFiles(const char* firstPath, const char* secondPath, const char* outputPath,
                    const char* infoText, bool collate, std::int32_t kind, std::string* error);
