// TypedRecord: the root of the plan-side records (orders, order stacks, plans,
// plan edges, waypoints). Each record has a pick box, the list of weak
// references that designate it, and a class record in the engine's type
// records, so that an is-a test is one range comparison.
#pragma once

#include <cstdint>

#include "engine/core/memory/Ref.h"
#include "engine/core/config/RttiManager.h"

namespace qvl {
class Stream_c;
}

// Gives a record class its type record and the two class operations; the
// .cpp registers the record with IMPLEMENT_RECORD_CLASS.
#define DECLARE_RECORD_CLASS(Name)                           \
 public:                                                     \
  static qvl::TypeRecord_s s_classRecord;                    \
  std::uint16_t getClassId() const override {                \
    return s_classRecord.index;                              \
  }                                                          \
  const qvl::TypeRecord_s* getClassRecord() const override { \
    return &s_classRecord;                                   \
  }

#define IMPLEMENT_RECORD_CLASS(Name, Parent)                                                      \
  qvl::TypeRecord_s Name::s_classRecord;                                                          \
  namespace {                                                                                     \
  const qvl::TypeRegistration_c s_registration##Name(&Name::s_classRecord, recordClassKey(#Name), \
                                                     recordClassKey(#Parent));                    \
  }

// The registry key of a record class: the name hash of its class name.
qvl::ClassKey_s recordClassKey(const char* className);

class TypedRecord {
 public:
  static qvl::TypeRecord_s s_classRecord;
  virtual std::uint16_t getClassId() const { return s_classRecord.index; }
  virtual const qvl::TypeRecord_s* getClassRecord() const { return &s_classRecord; }

  TypedRecord() : m_refs(this) {}
  // A copy has a zero box and no references of its own.
  TypedRecord(const TypedRecord&) : m_refs(this) {}
  TypedRecord& operator=(const TypedRecord&) { return *this; }
  virtual ~TypedRecord() = default;

  // The record's stream form; the base writes and reads nothing.
  virtual bool saveTo(qvl::Stream_c* stream) const;
  virtual bool loadFrom(qvl::Stream_c* stream, std::int32_t version);

  qvl::RefList_c& refList() { return m_refs; }

  // The pick box {left, top, width, height}.
  float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};

 protected:
  // Derived destructors clear the list first, so that references empty while
  // the record is still whole.
  qvl::RefList_c m_refs;
};

// True when the record is of class C or of a class below it.
template <typename C>
bool isRecordOf(const TypedRecord* record) {
  return record != nullptr && qvl::isTypeOf(*record->getClassRecord(), C::s_classRecord);
}
