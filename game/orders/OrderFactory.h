// Builds an order from its stored record: the class of the type code reads
// its payload from the reader (a class without data reads nothing).
#pragma once

#include <cstdint>

namespace qvl {
class BinaryReader_c;
}
class Order;

// Null for a code that names no order (38, 67, 68, negative or above 69): its
// payload length is unknown, so the record cannot be read further.
Order* readOrderOfType(std::int32_t typeCode, qvl::BinaryReader_c& reader);
