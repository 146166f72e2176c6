/*
 * Gives a plan its lifetime, its stored form, and its copying and shifting as a whole. Writing
 * puts out a header and then each edge as a kind number followed by the body the edge writes
 * itself; reading follows the same order and picks the edge class from the kind. Both loadFrom
 * forms end in read, which changes the plan only after every edge has come in.
 */
#include "game/orders/Plan.h"

#include <string>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "game/match/VorskManager.h"
#include "game/orders/PathEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanRecordReader.h"
#include "game/orders/RecordCounters.h"
#include "game/orders/WaypointEdge.h"

IMPLEMENT_RECORD_CLASS(Plan, TypedRecord)

Plan::Plan() : id(takePlanId()), name(StringTable::empty()) {}

Plan::~Plan() {
  m_refs.Clear();
  // The editor and the match are told while the edges still exist; either may be absent.
  if (PlanEditor* editor = VorskManager::getPlanEditor()) editor->forgetPlan(this);
  if (VorskManager* match = VorskManager::getInstance()) match->forgetPlan(this);
  turnBoundary.clear();
  for (PlanEdge* edge : edges) delete edge;
}

void Plan::release() {
  // The count starts at 1 for the creator, so a plan with one added reference survives the first
  // release and goes with the second. The caller must not use the pointer afterwards.
  if (--refCount <= 0) delete this;
}

bool Plan::saveTo(qvl::Stream_c* stream) const {
  if (stream == nullptr) return false;
  qvl::BinaryWriter_c writer(stream, qvl::kLittleEndian);
  write(writer);
  // Single writes are not checked; the writer's state is asked once at the end, so a false result
  // can leave a partial record in the stream.
  return writer.IsOk();
}

void Plan::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteShortString(name);
  writer.WriteU32(static_cast<std::uint32_t>(team));
  writer.WriteFloat(turnCreated);
  writer.WriteU32(static_cast<std::uint32_t>(edges.Count()));
  for (const PlanEdge* edge : edges) {
    writer.WriteU32(static_cast<std::uint32_t>(edge->kind));
    edge->writeBody(writer);
  }
}

bool Plan::loadFrom(qvl::Stream_c* stream, std::int32_t version) {
  return loadFrom(stream, version, nullptr);
}

bool Plan::loadFrom(qvl::Stream_c* stream, std::int32_t version, std::string* error) {
  if (stream == nullptr) {
    if (error != nullptr) *error = "plan record: no stream";
    return false;
  }
  qvl::BinaryReader_c binary(stream, qvl::kLittleEndian);
  PlanRecordReader reader(binary, version);
  const bool ok = read(reader);
  if (!ok && error != nullptr) *error = reader.error();
  return ok;
}

bool Plan::read(PlanRecordReader& reader) {
  qvl::BinaryReader_c& in = reader.reader();
  const StringTableEntry readName = reader.readName();
  const std::int32_t readTeam = static_cast<std::int32_t>(in.ReadU32());
  const float readTurnCreated = in.ReadFloat();
  const std::uint32_t edgeCount = in.ReadU32();
  // The edge count comes from the record, so it is checked before any edge is allocated for it.
  if (!reader.readsOk("plan header") ||
      !reader.countFits(edgeCount, reader.minEdgeSize(), "edge")) {
    return false;
  }
  // The edges are read aside and join the plan only when the whole record was read.
  qvl::Vector_c<PlanEdge*> loaded;
  bool ok = true;
  for (std::uint32_t e = 0; e < edgeCount && ok; ++e) {
    const std::uint32_t kind = in.ReadU32();
    reader.atEdge(e);
    if (!reader.readsOk("edge kind")) {
      ok = false;
      break;
    }
    PlanEdge* edge = nullptr;
    if (kind == PlanEdge::kWaypointKind) {
      edge = new WaypointEdge;
    } else if (kind == PlanEdge::kPathKind) {
      edge = new PathEdge;
    } else {
      reader.fail("kind " + std::to_string(kind) + " names no edge");
      ok = false;
      break;
    }
    // Joins the list before its body is read, so that an edge whose read fails is deleted with the
    // others below.
    loaded.PushBack(edge);
    ok = edge->readBody(reader);
  }
  if (!ok) {
    for (PlanEdge* edge : loaded) delete edge;
    return false;
  }
  name = readName;
  team = readTeam;
  turnCreated = readTurnCreated;
  // Ownership of the edges passes to the plan here. Edges already present stay in front: loading 3
  // edges into a plan of 5 gives 8.
  edges.InsertRange(edges.end(), loaded.begin(), loaded.end());
  overlayLoaded = 1;
  return true;
}

// The target keeps its own id and reference count, and any edges it already has stay before the
// clones.
void Plan::copyInto(Plan& target) const {
  target.ownerUnitId = ownerUnitId;
  target.team = team;
  target.name = name;
  target.isSplit = isSplit;
  target.edges.Reserve(target.edges.Count() + edges.Count());
  for (const PlanEdge* edge : edges) target.edges.PushBack(edge->clone());
}

void Plan::translate(float dx, float dy) {
  for (PlanEdge* edge : edges) {
    Waypoint& start = edge->getStartWaypoint();
    start.x += dx;
    start.y += dy;
    start.changed = 1;
    Waypoint& end = edge->getEndWaypoint();
    // An edge may return one waypoint for both ends. Without this test it would move twice: x = 5
    // with dx = 2 would end at 9 instead of 7.
    if (&end == &start) continue;
    end.x += dx;
    end.y += dy;
    end.changed = 1;
  }
}
