// The encounter test fixtures, made from the tables in Fixtures.cpp so that
// no binary is ever edited by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The fixture names, in the order make-fixture lists them.
std::vector<std::string> fixtureNames();

// The bytes of the named fixture; false for an unknown name. Needs the
// simulation and a registered match manager.
bool makeFixture(const std::string& name, std::vector<std::uint8_t>& bytes);
