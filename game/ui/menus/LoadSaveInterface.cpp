#include "game/ui/menus/LoadSaveInterface.h"

void LoadSaveInterface_c::Show(bool show) {
  m_shown = show;
  if (show)
    Show();
  else
    Hide();
}
