// Test helpers: one order of every type code with data that differs from the
// defaults, the record-class tree numbered before the tests run, and plan
// records in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/MemWriteStream.h"
#include "game/orders/Order.h"
#include "game/orders/Plan.h"

namespace plantest {

// Every type code that names an order, ascending.
std::vector<std::int32_t> allOrderCodes();
// A new order of the code with sample data (the caller owns it).
Order* makeSampleOrder(std::int32_t code);

// The bytes of a writer's output.
struct Bytes {
  qvl::MemWriteStream_c stream{nullptr, 256};
  qvl::BinaryWriter_c writer{&stream, qvl::kLittleEndian};
  std::vector<std::uint8_t> get();
};

std::vector<std::uint8_t> planBytes(const Plan& plan);
std::vector<std::uint8_t> orderBytes(const Order& order);
// Reads a plan record; the error text is kept when asked.
bool loadPlan(Plan& plan, const std::vector<std::uint8_t>& bytes, std::int32_t version,
              std::string* error = nullptr);

// A plan: waypoint (0,0) - path - waypoint (100,0) - path - waypoint (100,200),
// with one stack on the first waypoint edge and one on the first path edge.
std::unique_ptr<Plan> makeThreeWaypointPlan();

}  // namespace plantest
