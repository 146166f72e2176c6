// The two factories of the world-object family, keyed by type code. Both give
// null for the codes they do not make (units, 10-12, unknown codes), and
// createWorldObject also for explosions, which are only made with their
// parameters. Classes of other areas add their codes to the factory file.
#pragma once

#include <cstdint>

class WorldObject;

// A new default-constructed object of the code's class, or null.
WorldObject* createWorldObject(std::int32_t type);
// A copy of the source made by the code's class, then the class's clone hook;
// null when the code is not made here or the source is not of that class.
WorldObject* cloneWorldObject(std::int32_t type, const WorldObject& source);
