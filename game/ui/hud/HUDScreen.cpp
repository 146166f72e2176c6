/*
 * Forwards calls by name to the screen's movie, either on the root or on an instance below it, and
 * reports false when there is no movie. Arguments pass through as an array and a count, and sound
 * names are hashed before they are played.
 */
#include "game/ui/hud/HUDScreen.h"

#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "game/ui/UISound.h"

bool HUDScreen_c::Call(const char* method, std::initializer_list<uikit::Value> args,
                       uikit::Value* result) {
  uikit::Movie* movie = GetMovie();
  if (!movie) return false;
  const std::vector<uikit::Value> values(args);
  return movie->Invoke(method, values.data(), static_cast<unsigned>(values.size()), result);
}

bool HUDScreen_c::CallOn(const char* instance, const char* method,
                         std::initializer_list<uikit::Value> args) {
  uikit::Movie* movie = GetMovie();
  if (!movie) return false;
  const std::string path = std::string("root.") + instance;
  uikit::Value target;
  // An undefined instance ends the call here, before Invoke is tried.
  if (!movie->GetVariable(path, target) || target.IsUndefined()) return false;
  const std::vector<uikit::Value> values(args);
  return movie->Invoke(path + "." + method, values.data(), static_cast<unsigned>(values.size()));
}

void HUDScreen_c::PlayEffect(const char* name) { playUIEffect(qvl::hashString(name)); }
