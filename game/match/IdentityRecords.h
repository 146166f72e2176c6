// Online user id records as the scripts carry them: the escaped text of the
// record's 40 bytes.
#pragma once

#include <string>

#include "engine/core/string/NetworkUserId.h"

// The record's 40 bytes escaped (NUL as "\0" and so on).
std::string escapeUserIdRecord(const qvl::NetworkUserId_s& id);

// Decodes at most 512 characters of an escaped record into out, writing at
// most its 40 bytes (the rest zero); false, out unchanged, for no text.
bool unescapeIntoBuffer40(const char* text, qvl::NetworkUserId_s& out);

// The text of a user id record: the id's own text for kinds 1 and 4 (up to
// its first NUL), a 64-bit store id as its decimal number, "Unknown" for any
// other kind.
std::string typedValueText(const qvl::NetworkUserId_s& id);
