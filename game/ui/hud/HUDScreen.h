// HUDScreen_c: the base of the in-match HUD screens. It invokes the movie's
// methods by name, on the root or on a named instance (skipped when the root
// has no such member), and plays the screens' sound effects.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/ui/QVLScaleformInterface.h"

class HUDScreen_c : public qvl::QVLScaleformInterface_c {
 public:
  // The HUD screens' input group.
  static constexpr int kHUDInputGroup = 2;

  HUDScreen_c() { SetInputGroup(kHUDInputGroup); }

  // The method on the root; false without a movie or method.
  bool Call(const char* method, std::initializer_list<uikit::Value> args = {},
            uikit::Value* result = nullptr);
  // The method on the instance path under the root ("ContainerInst.MessInst").
  bool CallOn(const char* instance, const char* method,
              std::initializer_list<uikit::Value> args = {});
  // Shown and hidden with OnShow / OnHide when the shown state changes.
  void SetShown(bool shown) {
    if (shown)
      Show();
    else
      Hide();
  }

 protected:
  static void PlayEffect(const char* name);
};
