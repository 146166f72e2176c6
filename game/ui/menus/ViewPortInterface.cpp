/*
 * Hands the movie one localised string once it has loaded, and adds this screen's key mappings to
 * the base class's input setup.
 */
#include "game/ui/menus/ViewPortInterface.h"

#include <string>

#include "engine/system/Localisation.h"
#include "platform/uikit/Movie.h"

void ViewPortInterface_c::OnMovieLoaded() {
  const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  const qvl::TextString_c* text = texts ? texts->FindString(kTextId) : nullptr;
  // The string is copied by its stored length. If the text table or the entry is absent, the movie
  // still gets a call, with an empty line.
  const uikit::Value line(text ? std::string(text->Data(), static_cast<std::size_t>(text->Length()))
                               : std::string());
  if (uikit::Movie* movie = GetMovie()) movie->Invoke("root.SetText", &line, 1);
}

void ViewPortInterface_c::SetupInput() {
  HJMenuInterface::SetupInput();
  const std::uint32_t map[][2] = {{28, 1001}, {29, 1002}, {30, 1004}, {31, 1003}, {43, 1001},
                                  {44, 1002}, {45, 1004}, {46, 1003}, {9, 1025}};
  for (const auto& entry : map) SetInputMapping(4, entry[0], entry[1]);
}
