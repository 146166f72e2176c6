// Finds a name whose name hash is a given value: the prefix followed by the
// shortest string of [0-9A-Z_a-z] that reaches it, the first in ASCII order
// among those of that length. It meets in the middle: the states after the
// first half are tabled forward from the prefix's hash, and each second
// half is walked backward from the target through the inverse of the FNV
// prime (the prime is odd, so it has one modulo 2^32).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

std::optional<std::string> findNamePreimage(std::uint32_t hash, const std::string& prefix,
                                            unsigned maxLength);
