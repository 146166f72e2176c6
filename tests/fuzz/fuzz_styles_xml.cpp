// deps: vorsk_game_presentation_styles
// Reads arbitrary text as the visual styles file and checks that every style
// it made is found again by its name and holds only real elements.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/presentation/styles/VisualStyles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  VisualStyles_c styles;
  styles.LoadText(text.c_str(), "styles.xml");
  for (VisualStyle_c* style : styles.GetStyles()) {
    if (styles.Find(style->GetName().Hash()) != style) std::abort();
    for (const auto& element : style->GetElements()) {
      if (element == nullptr) std::abort();
    }
  }
  return 0;
}
