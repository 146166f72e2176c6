/*
 * Resolves a text in order: the literal, then "" for id 0 or without localisation, then a copy of
 * the table's answer.
 */
#include "game/ui/LocalisedTextRef.h"

#include "engine/system/Localisation.h"

std::string LocalisedTextRef::Resolve() const {
  if (!literal.empty()) return literal;
  if (id == 0) return {};
  const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  if (!texts) return {};
  const qvl::TextString_c& text = texts->GetString(id);
  return std::string(text.Data(), static_cast<std::size_t>(text.Length()));
}
