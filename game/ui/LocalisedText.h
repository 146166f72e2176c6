// The screens' texts from the localisation tables: the text of an id, and
// the format text of an id filled in with arguments. Both give "" while no
// table is loaded or when it holds no such text, so a screen shows an empty
// line rather than a placeholder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/system/Localisation.h"

inline std::string localisedText(std::uint32_t id) {
  const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  const qvl::TextString_c* text = texts ? texts->FindString(id) : nullptr;
  return text ? std::string(text->Data(), static_cast<std::size_t>(text->Length())) : "";
}

template <typename... Args>
std::string formattedText(std::uint32_t id, const Args&... args) {
  const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  qvl::TextString_c out;
  if (!texts || !texts->FormatString(id, out, args...)) return {};
  return std::string(out.Data(), static_cast<std::size_t>(out.Length()));
}
