// The build flags: "GDC_Build" of the namespace "Game", followed while the
// program runs.
#pragma once

#include <cstring>
#include <type_traits>

#include "engine/core/config/ConfigVar.h"
#include "engine/core/thread/EngineSystem.h"

namespace qvl {

// A value-change callback on a configuration variable: passes each new value
// to a function.
template <typename T>
class CallbackP1 : public ConfigVarListener_c {
 public:
  using Function_t = void (*)(T value);
  explicit CallbackP1(Function_t function) : m_function(function) {}
  void Notify(const void* value) override {
    if constexpr (std::is_same_v<T, bool>) {
      // The value may be any variable type's: its first byte is read as a
      // byte, never as a bool that might hold another bit pattern.
      unsigned char first;
      std::memcpy(&first, value, 1);
      Invoke(first != 0);
    } else {
      Invoke(*static_cast<const T*>(value));
    }
  }
  void Invoke(T value) { m_function(value); }

 private:
  Function_t m_function;
};

}  // namespace qvl

class BuildFlagSystem : public qvl::EngineSystem_c {
 public:
  // Makes the system, reads "GDC_Build" and follows it; registers without a
  // per-frame update.
  static BuildFlagSystem* Create();
  static BuildFlagSystem* GetInstance();
  ~BuildFlagSystem() override;

  // Detaches the callback from the variable (which deletes it).
  void Shutdown() override;

  bool IsGdcBuild() const { return m_gdcBuild; }

 private:
  BuildFlagSystem() = default;
  static void OnGdcBuildChanged(bool value);

  bool m_gdcBuild = false;
  qvl::ConfigVar_c* m_variable = nullptr;
};
