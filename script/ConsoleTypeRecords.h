// The type records of the console classes. Every console class of the
// program that has a record registers it with the engine's class registry
// at start-up (registerAll, before the tree is built), parents before
// children, under one root that
// stands for the console object itself; once the registry has numbered the
// tree, an is-a test on a console object is the registry's two-load test.
#pragma once

#include "engine/core/config/RttiManager.h"

class SimObject;

namespace ConsoleTypeRecords {

// Registers the records once; they are unregistered at exit.
void registerAll();

// The record of the root, the base of every console class.
const qvl::TypeRecord_s& root();
// The record of the named console class; null for a class without one.
const qvl::TypeRecord_s* find(const char* className);
// The record of the object's class, or of its nearest ancestor with one
// (a class without a record reports its parent's); the root's for null.
const qvl::TypeRecord_s& of(const SimObject* object);

}  // namespace ConsoleTypeRecords
