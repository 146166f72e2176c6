// Base of every engine service. A system registers itself with the engine,
// which updates it every frame when it asked for that and shuts it down and
// deletes it at engine shutdown, newest first. The engine stands above the
// systems, so it hands them the registry while it exists.
#pragma once

namespace qvl {

class EngineSystem_c {
 public:
  EngineSystem_c() = default;
  EngineSystem_c(const EngineSystem_c&) = delete;
  EngineSystem_c& operator=(const EngineSystem_c&) = delete;

  virtual void Update(float dt) { (void)dt; }
  virtual void Shutdown() {}
  virtual ~EngineSystem_c() = default;

  // Registers this system with the engine (nothing when no engine exists).
  void Register(bool perFrame);

  // The engine's registry: set while an engine exists, null otherwise.
  using Registry_t = void (*)(EngineSystem_c* system, bool perFrame);
  static void SetRegistry(Registry_t registry);
};

// Keeps the one instance of the system class T: set by the constructor,
// cleared by the destructor.
template <typename T>
class TEngineSystem_c : public EngineSystem_c {
 public:
  static T* GetInstance() { return static_cast<T*>(s_instance); }

 protected:
  // Kept as the base pointer: T is not constructed yet when this runs.
  TEngineSystem_c() { s_instance = this; }
  ~TEngineSystem_c() override {
    if (s_instance == this) s_instance = nullptr;
  }

 private:
  static inline TEngineSystem_c* s_instance = nullptr;
};

}  // namespace qvl
