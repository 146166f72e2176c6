#include "game/ui/menus/FrontEndScreens.h"

#include "engine/core/string/NameHash.h"
#include "game/ui/FrontEndScreenRenderer.h"
#include "game/ui/menus/ListMenuInterface.h"

namespace {

template <typename T>
void add(const char* interfaceName) {
  FrontEndScreenRenderer_c::RegisterScreen(qvl::hashString(interfaceName),
                                           FrontEndScreenRenderer_c::Factory<T>());
}

}  // namespace

void registerFrontEndScreens() {
  add<ListMenuInterface>(ListMenuInterface::kInterfaceName);
}
