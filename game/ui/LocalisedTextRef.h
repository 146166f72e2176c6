// LocalisedTextRef: a text given by its localisation id (the hash of its
// tag, 0 for none) or literally; the literal wins when it is not empty.
#pragma once

#include <cstdint>
#include <string>

struct LocalisedTextRef {
  std::uint32_t id = 0;
  std::string literal;

  // The literal, else the localised text of the id (what the localisation
  // answers for an id without text); "" for neither.
  std::string Resolve() const;
  bool IsEmpty() const { return id == 0 && literal.empty(); }
};
