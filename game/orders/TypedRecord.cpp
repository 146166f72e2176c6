/*
 * Registers the root record class under a key without a parent key; derived classes then name this
 * root through the same hash of its class name.
 */
#include "game/orders/TypedRecord.h"

#include "engine/core/string/NameHash.h"

qvl::ClassKey_s recordClassKey(const char* className) {
  return qvl::ClassKey_s{0, qvl::hashString(className)};
}

qvl::TypeRecord_s TypedRecord::s_classRecord;

namespace {
const qvl::TypeRegistration_c s_registrationTypedRecord(&TypedRecord::s_classRecord,
                                                        recordClassKey("TypedRecord"));
}

bool TypedRecord::saveTo(qvl::Stream_c*) const {
  return true;
}

bool TypedRecord::loadFrom(qvl::Stream_c*, std::int32_t) {
  return true;
}
